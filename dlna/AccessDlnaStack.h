// AccessDlnaStack: the receiver's one DLNA stack on top of the DLNA kit. It keeps the lists of
// media servers, renderers and printers the kit's player finds, answers the media side's
// questions about objects, plays objects on remote renderers (follow-me) and runs the box's own
// media renderer. Everything the kit does runs on the stack's event thread.
#ifndef DLNA_ACCESSDLNASTACK_H
#define DLNA_ACCESSDLNASTACK_H

#include "dlna/DlnaIpSettingsRelay.h"
#include "ivra/AnyDlnaStack.h"
#include "ivra/publishers/DlnaPublisher.h"

#include <cstdint>

class AnyIPSettingsPublisher;
class DlnaEventManager;

class AccessDlnaStack : public AnyDlnaStack {
public:
    // How long follow-me waits for each answer of a renderer, and a synchronous browse for the
    // server's answers; a silent peer must not freeze the menus.
    enum { START_PLAY_STEP_MS = 10000, SYNC_BROWSE_MS = 30000 };

    AccessDlnaStack(DlnaPublisher& publisher, AnyIPSettingsPublisher& ipSettings);
    ~AccessDlnaStack() override;

    bool initialise();

    bool supportsDigitalMediaPlayer() override { return true; }
    bool supportsDigitalMediaRenderer() override { return true; }
    bool supportsDigitalMediaController() override { return true; }
    void getMediaServers(VectorOfIVRADlnaDevicePtr& out) override;
    void getMediaRenderers(VectorOfIVRADlnaDevicePtr& out) override;
    void getMediaPrinters(VectorOfIVRADlnaDevicePtr& out) override;
    bool startPlay(const IVRADlnaDevicePtr& renderer, const IVRADlnaMediaObjectPtr& object, int startSeconds) override;
    bool print(const IVRADlnaDevicePtr& printer, const IVRADlnaMediaObjectPtr& object) override;
    bool startServer(const IVRADlnaDeviceIdentification& id) override;
    void stopServer() override;
    UString generateDefaultDeviceName(const UString& alphabet, int length) override;
    DlnaPublisher* getDlnaPublisher() override { return &m_publisher; }
    bool getMediaPlaybackUrl(const IVRADlnaMediaObjectPtr& object, UString& url, UString& protocolInfo, int) override;
    bool getDuration(const IVRADlnaMediaObjectPtr& object, unsigned* seconds) override;
    bool getFileDetails(const IVRADlnaMediaObjectPtr& object, MediaFileDetails& details) override;
    bool downloadImage(const IVRADlnaMediaObjectPtr& object, unsigned width, unsigned height, char** data, unsigned* length) override;
    bool downloadDmrImage(const IVRADlnaDmrSessionPtr& session, unsigned width, unsigned height, char** data, unsigned* length) override;
    void setUIControlTask(AnyDlnaVolumeControl* task) override;
    UString getDlnaUserAgent() override;
    // The user-agent text in the one process-wide buffer, or null.
    static const char* userAgentText();

    DlnaPublisher& getDlnaPublisherInternal() { return m_publisher; }
    DlnaEventManager* getProgress() const { return m_progress; }
    // The settings as the interface managers hear them (the relay, not the receiver's publisher).
    AnyIPSettingsPublisher& getIPSettingsPublisher() { return m_relay; }
    AnyDlnaVolumeControl* uiControlTask() const;
    bool generateUuid();
    // The UDN and the default name of a box of this MAC address.
    static UString udnFor(const uint8_t mac[6]);
    static UString defaultDeviceName(const uint8_t mac[6], const UString& alphabet, int length);
    const UString& udn() const { return m_udn; }
    bool rendererRunning() const { return m_rendererRunning; }
    int dmpEventHandler(void* player, int event, void* object);
    // The kit's player handle (null until the stack runs), for reports made by hand.
    void* kitPlayer() const { return m_player; }
    bool addDeviceIfNotExist(VectorOfIVRADlnaDevicePtr& list, void* handle);
    bool removeDevice(VectorOfIVRADlnaDevicePtr& list, void* handle);

    // The download into memory: http and https only, at most this many bytes.
    enum : unsigned { MAX_DOWNLOAD_BYTES = 32u * 1024u * 1024u };
    static bool downloadToMemory(const char* uri, char** data, unsigned* length);

private:
    AccessDlnaStack(const AccessDlnaStack&) = delete;
    AccessDlnaStack& operator=(const AccessDlnaStack&) = delete;

    DlnaPublisher& m_publisher;
    AnyIPSettingsPublisher& m_ipSettings;
    DlnaIpSettingsRelay m_relay;
    bool m_relayRegistered = false;
    DlnaEventManager* m_eventManager;
    DlnaEventManager* m_progress;
    VectorOfIVRADlnaDevicePtr m_servers;
    VectorOfIVRADlnaDevicePtr m_renderers;
    VectorOfIVRADlnaDevicePtr m_printers;
    void* m_player;
    void* m_renderer;
    uint32_t m_parameters[6];
    bool m_rendererRunning;
    UString m_udn;
    bool m_ownsHttpInitialisation;
    AnyDlnaVolumeControl* m_controlTask;
};

// Makes and initialises the stack; null (the object deleted) when it cannot start.
AnyDlnaStack* createDlnaStack(DlnaPublisher& publisher, AnyIPSettingsPublisher& ipSettings);

#endif
