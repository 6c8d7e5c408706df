// KitRenderer: the kit's media renderer (dlnaDmr...): a GUPnP root device per address the host's
// interface manager reports, on one port, described by the host's memory files, whose
// AVTransport, RenderingControl and ConnectionManager actions become calls of the host's player
// and volume call-backs.
#ifndef PLATFORM_DLNAKIT_KITRENDERER_H
#define PLATFORM_DLNAKIT_KITRENDERER_H

#include "platform/dlnakit/dlnakit.h"

#include <libgupnp/gupnp.h>

#include <string>
#include <vector>

namespace dlnakit {

class KitRenderer {
public:
    KitRenderer(void* progress, int port, const std::string& directory, const std::string& descriptionFile);
    ~KitRenderer();

    int start();
    int stop();

private:
    struct Device {
        uint32_t address;
        GUPnPContext* context;
        GUPnPRootDevice* root;
        GUPnPService* transport;
        GUPnPService* rendering;
        GUPnPService* connections;
    };

    static int onNetIf(int event, void* userData, void* record);
    static int onPlayer(int event, void* userData, void* parameters);
    static int onVolume(void* volume, int event, void* userData);
    static void onTransportAction(GUPnPService* service, GUPnPServiceAction* action, gpointer data);
    static void onRenderingAction(GUPnPService* service, GUPnPServiceAction* action, gpointer data);
    static void onConnectionAction(GUPnPService* service, GUPnPServiceAction* action, gpointer data);
    static void onQueryVariable(GUPnPService* service, char* variable, GValue* value, gpointer data);

    bool readMemoryFile(const std::string& name, std::string& text);
    bool writeFolder();
    void addDevice(uint32_t address);
    void removeDevice(uint32_t address);
    void dropDevice(Device& device);
    void transportAction(GUPnPServiceAction* action);
    void renderingAction(GUPnPServiceAction* action);
    void connectionAction(GUPnPServiceAction* action);
    void closeSession();
    bool openSession();
    void setState(const char* state, const char* status);
    std::string transportChange() const;
    std::string renderingChange() const;
    void notifyTransport();
    void notifyRendering();

    KitRenderer(const KitRenderer&) = delete;
    KitRenderer& operator=(const KitRenderer&) = delete;

    void* m_progress;
    int m_port;
    std::string m_directory;
    std::string m_descriptionFile;
    std::string m_folder;  // the private folder GUPnP reads the descriptions from
    std::string m_sink;
    void* m_netif;
    void* m_player;
    void* m_volume;
    void* m_session;
    bool m_started;
    bool m_opening = false;  // a session is being opened: its first answer may come at once
    std::vector<Device> m_devices;
    // Transport state as control points read it.
    std::string m_uri, m_metadata, m_title, m_mime, m_protocolInfo;
    int m_kind;
    std::string m_state, m_status;
};

}  // namespace dlnakit

#endif
