// KitPlayer: the kit's player and controller object (dlnaDmp...): control points on the
// addresses the host reports, the devices they see, browsing and remote play.
#ifndef PLATFORM_DLNAKIT_KITPLAYER_H
#define PLATFORM_DLNAKIT_KITPLAYER_H

#include "platform/dlnakit/KitLoop.h"
#include "platform/dlnakit/KitObjects.h"
#include "platform/dlnakit/dlnakit.h"

#include <set>
#include <string>
#include <vector>

namespace dlnakit {

struct KitPlay;

class KitPlayer {
public:
    // null loop: the progress handle already drives another kit.
    KitPlayer(KitLoop* loop, void* parameters);
    ~KitPlayer();

    KitLoop& loop() { return *m_loop; }
    int open(dlnaDmpCallback_ callback, void* userData);
    // Stops the control points and drops every answer still to come.
    void close();
    int search();
    int deviceCount();
    int deviceList(void** handles, int first, int count);
    int browse(KitHandle* handle, dlnaBrowseCallback_ callback, void* userData, int start, int count, const char* sort,
               const char* filter);
    KitPlay* playOpen(KitObject* object, dlnaPlayCallback_ callback, void* context, KitDevice* renderer, int resource);
    int playJump(KitPlay* play, const dlnaSeek_* seek);
    int playClose(KitPlay* play);

private:
    struct Request;
    struct StaleDevice;
    struct Context {
        uint32_t address;
        GUPnPContext* context;
        GUPnPControlPoint* point;
    };

    static int onNetIf(int event, void* userData, void* record);
    static void onDeviceAvailable(GUPnPControlPoint* point, GUPnPDeviceProxy* proxy, gpointer data);
    static void onDeviceUnavailable(GUPnPControlPoint* point, GUPnPDeviceProxy* proxy, gpointer data);
    static void onResourceAvailable(GSSDPResourceBrowser* browser, const char* usn, GList* locations, gpointer data);
    static void onResourceUnavailable(GSSDPResourceBrowser* browser, const char* usn, gpointer data);
    static gboolean onStaleDue(gpointer data);
    static void dropStale(gpointer data);
    void addDevice(GUPnPDeviceProxy* proxy);
    void cancelStale(StaleDevice* stale);
    static void onBrowsed(GObject* source, GAsyncResult* result, gpointer data);
    static void onPlayStep(GObject* source, GAsyncResult* result, gpointer data);
    void addContext(uint32_t address);
    void removeContext(uint32_t address);
    void dropContext(Context& context);
    void sendPlayStep(KitPlay* play, GUPnPServiceProxy* transport, GUPnPServiceProxyAction* action, int step);
    // Asks the renderer where it is, before a jump (see playJump).
    void sendPositionProbe(KitPlay* play, GUPnPServiceProxy* transport);
    static gboolean onProbeDue(gpointer data);
    // An answer that came (or will not be waited for): no longer awaited.
    void forget(Request* request);
    const char* userAgent();

    KitPlayer(const KitPlayer&) = delete;
    KitPlayer& operator=(const KitPlayer&) = delete;

    KitLoop* m_loop;
    void* m_parameters;
    dlnaDmpCallback_ m_callback;
    void* m_userData;
    void* m_netif;
    std::string m_userAgent;
    std::vector<Context> m_contexts;
    std::vector<KitDevice*> m_devices;
    std::set<Request*> m_requests;
    std::set<KitPlay*> m_plays;
    // Devices that said goodbye on a context (its GSSDP client), until they announce themselves
    // again. The control point may still make a proxy for one of them afterwards, from a
    // description it began to fetch for one of the device's earlier announcements; such a proxy
    // is not listed, and on the next turn of the loop the control point is told the device is
    // gone (or, should it have come back meanwhile, the proxy is listed then).
    std::set<std::pair<void*, std::string>> m_farewells;
    static const size_t kMaxFarewells = 256;
    std::vector<StaleDevice*> m_stale;
};

}  // namespace dlnakit

#endif
