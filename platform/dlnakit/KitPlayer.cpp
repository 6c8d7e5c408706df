// The kit's player and controller: a GUPnP control point per address the host's interface
// manager reports, the devices they find, ContentDirectory browsing with DIDL-Lite read by
// GUPnP-AV's parser, and play requests to remote renderers (AVTransport).
#include "platform/dlnakit/KitPlayer.h"

#include <libgupnp-av/gupnp-av.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <cstdio>

#include <cstring>
#include <string>

namespace dlnakit {

namespace {

// Holds the host's progress lock for one scope. It suffices for methods that only read or change
// the player's own lists; those that call into GUPnP use Entered.
class ProgressLock {
public:
    explicit ProgressLock(void* progress) : m_progress(progress) { dlnaProgressLockPeer(m_progress); }
    ~ProgressLock() { dlnaProgressUnlockPeer(m_progress); }

private:
    void* m_progress;
};

// Holds the lock and owns the context for one entry point.
class Entered {
public:
    // m_lock is declared before m_loop, so the lock is held before enter() runs. On the way out,
    // leave() runs in the destructor's body and the lock is released after it, as arm() requires.
    explicit Entered(KitLoop& loop) : m_lock(loop.progress()), m_loop(loop) { m_loop.enter(); }
    ~Entered() { m_loop.leave(); }

private:
    ProgressLock m_lock;
    KitLoop& m_loop;
};

// The order of the tests matters: version 1 also matches the general MediaServer test, so it must
// be tried first. A type ending in ":device:MediaServer:3" falls through to
// DLNA_DEVICE_TYPE_MEDIA_SERVER_2.
int deviceTypeCode(const char* type) {
    if (type == nullptr) return DLNA_DEVICE_TYPE_OTHER;
    if (std::strstr(type, ":device:MediaServer:1") != nullptr) return DLNA_DEVICE_TYPE_MEDIA_SERVER;
    if (std::strstr(type, ":device:MediaServer:") != nullptr) return DLNA_DEVICE_TYPE_MEDIA_SERVER_2;
    if (std::strstr(type, ":device:MediaRenderer:") != nullptr) return DLNA_DEVICE_TYPE_MEDIA_RENDERER;
    if (std::strstr(type, ":device:Printer:") != nullptr) return DLNA_DEVICE_TYPE_PRINTER;
    return DLNA_DEVICE_TYPE_OTHER;
}

// Takes ownership of text and frees it. With null the property stays absent, so a lookup gives
// null and not an empty string.
void keep(std::map<std::string, std::string>& properties, const char* name, char* text) {
    if (text != nullptr) properties[name] = text;
    g_free(text);
}

// Gives the name with its prefix, such as "dc:title", or the bare name, such as "res". Object
// properties are stored and looked up under these names.
std::string nodeName(xmlNode* node) {
    std::string name;
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        name = reinterpret_cast<const char*>(node->ns->prefix);
        name += ":";
    }
    name += reinterpret_cast<const char*>(node->name);
    return name;
}

// A missing attribute gives an empty string, which the resource getters then report as absent.
std::string attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

std::string content(xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Writes H:MM:SS, the form a REL_TIME seek takes: 3725 seconds become "1:02:05".
std::string secondsText(int seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

}  // namespace

// The prefix carries no version number, so any version of the service matches. The proxy returned
// carries a reference that the caller must drop.
GUPnPServiceProxy* KitDevice::service(const char* typePrefix) const {
    for (GUPnPDeviceProxy* proxy : proxies) {
        GUPnPServiceInfo* info = gupnp_device_info_get_service(GUPNP_DEVICE_INFO(proxy), typePrefix);
        if (info != nullptr) return GUPNP_SERVICE_PROXY(info);
    }
    return nullptr;
}

// ---- Requests in flight ----

struct KitPlayer::Request {
    KitPlayer* player;  // null once the player has closed: the answer is dropped
    KitHandle* handle;  // the browsed handle or the played object (one share)
    dlnaBrowseCallback_ browseCallback = nullptr;
    void* userData = nullptr;
    // The play request this step belongs to, with one share of it; null for a browse.
    KitPlay* play = nullptr;
    // Which action was sent: 0 SetAVTransportURI, 1 Play, 2 Seek, 3 GetPositionInfo. onPlayStep
    // chooses what follows by it.
    int step = 0;
};

// One share belongs to the player's m_plays, one to each request in flight and one to each waiting
// probe timer. A closed play therefore lives on until the last of these has finished, and only
// then gives up its object and renderer.
struct KitPlay {
    int references = 1;
    KitPlayer* player;
    dlnaPlayCallback_ callback;
    void* context;
    KitObject* object;
    KitDevice* renderer;
    int resource;
    // Once set, late answers still free their requests but no longer reach the callback or send a
    // further step.
    bool closed = false;
    // The jump's target, sent once the renderer knows the track's length.
    std::string jumpTarget;
    // Position questions sent for the current jump, limited by MAX_PROBES.
    int probes = 0;
    void unref() {
        if (--references > 0) return;
        object->unref();
        renderer->unref();
        delete this;
    }
};

// A device whose description arrived after its goodbye, waiting for an idle callback to decide
// about it. Its source owns it: the source's destroy notification, dropStale, frees it.
struct KitPlayer::StaleDevice {
    KitPlayer* player;
    GUPnPControlPoint* point;
    GUPnPDeviceProxy* proxy;
    std::string udn;
    GSource* source;
};

// ---- The player ----

KitPlayer::KitPlayer(KitLoop* loop, void* parameters)
    : m_loop(loop), m_parameters(parameters), m_callback(nullptr), m_userData(nullptr), m_netif(nullptr) {}

KitPlayer::~KitPlayer() {
    // Comes first because it clears m_callback: the contexts dropped below then report no lost
    // devices to the host.
    close();
    m_loop->enter();
    for (Context& context : m_contexts) dropContext(context);
    m_contexts.clear();
    for (KitDevice* device : m_devices) device->unref();
    m_devices.clear();
    m_loop->leave();
    // Must stay last, since it may delete the loop that leave() has just used.
    KitLoop::release(m_loop);
}

// Succeeds even without interfaces; the device list then stays empty and a search finds nothing.
// Devices are reported only after an address event has created a context.
int KitPlayer::open(dlnaDmpCallback_ callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
    // Without the host's interfaces (no wired device to name the box by) the player runs but
    // sees no network.
    m_netif = dlnaNetIfAllocPeer(m_loop->progress(), &KitPlayer::onNetIf, this);
    if (m_netif == nullptr) {
        dlnaDebugPrintfPeer("dlnakit: no network interfaces\n");
        return 0;
    }
    dlnaNetIfStartPeer(m_netif);
    return 0;
}

// Ends the host's view of the player but keeps contexts and devices, which the destructor drops.
// Requests in flight are not cancelled: they are cut loose from the player, and their own
// completion callbacks free them later.
void KitPlayer::close() {
    if (m_netif != nullptr) {
        dlnaNetIfStopPeer(m_netif);
        dlnaNetIfFreePeer(m_netif);
        m_netif = nullptr;
    }
    for (Request* request : m_requests) request->player = nullptr;
    // Takes back the awaiting(1) of each listed request. It must come before clear(), which sets
    // the size to 0; the answers that follow find no player and so do not count down again.
    m_loop->awaiting(-static_cast<int>(m_requests.size()));
    m_requests.clear();
    for (KitPlay* play : m_plays) {
        play->closed = true;
        play->player = nullptr;
        // Drops the share of m_plays. A play with an answer still pending survives this, marked
        // closed.
        play->unref();
    }
    m_plays.clear();
    m_callback = nullptr;
}

int KitPlayer::onNetIf(int event, void* userData, void* record) {
    KitPlayer* player = static_cast<KitPlayer*>(userData);
    // The observer hears each event, including the kinds and records that are filtered out below.
    observeNetIf("player", event, record);
    if (event != DLNA_NETIF_ADDRESS_ADDED && event != DLNA_NETIF_ADDRESS_REMOVED) return 0;
    const dlna_prefix_* prefix = static_cast<const dlna_prefix_*>(record);
    if (prefix == nullptr || prefix->family != 0 || prefix->address == 0) return 0;
    Entered entered(*player->m_loop);
    if (event == DLNA_NETIF_ADDRESS_ADDED)
        player->addContext(prefix->address);
    else
        player->removeContext(prefix->address);
    return 0;
}

// Sets up a GUPnP context and control point for one local address. An address already served is
// ignored, so a repeated event does no harm; on failure the player goes on with its other
// contexts.
void KitPlayer::addContext(uint32_t address) {
    for (const Context& context : m_contexts)
        if (context.address == address) return;
    // The four bytes are taken in memory order, so the address must be in network byte order.
    GInetAddress* inet = g_inet_address_new_from_bytes(reinterpret_cast<const guint8*>(&address), G_SOCKET_FAMILY_IPV4);
    GError* error = nullptr;
    GUPnPContext* context = gupnp_context_new_full(nullptr, inet, 0, GSSDP_UDA_VERSION_1_0, &error);
    g_object_unref(inet);
    if (context == nullptr) {
        dlnaDebugPrintfPeer("dlnakit: no context: %s\n", error != nullptr ? error->message : "?");
        g_clear_error(&error);
        return;
    }
    const char* agent = userAgent();
    // Set before the browser is activated, so that the description requests it leads to already
    // carry this agent.
    if (agent != nullptr) soup_session_set_user_agent(gupnp_context_get_session(context), agent);
    GUPnPControlPoint* point = gupnp_control_point_new(context, "ssdp:all");
    // The handlers are connected before the browser is activated, so no announcement is missed.
    // The player is the data of each, which lets dropContext disconnect them in one call.
    g_signal_connect(point, "device-proxy-available", G_CALLBACK(&KitPlayer::onDeviceAvailable), this);
    g_signal_connect(point, "device-proxy-unavailable", G_CALLBACK(&KitPlayer::onDeviceUnavailable), this);
    g_signal_connect(point, "resource-available", G_CALLBACK(&KitPlayer::onResourceAvailable), this);
    g_signal_connect(point, "resource-unavailable", G_CALLBACK(&KitPlayer::onResourceUnavailable), this);
    gssdp_resource_browser_set_active(GSSDP_RESOURCE_BROWSER(point), TRUE);
    // The entry now owns the context and the control point; dropContext releases both.
    m_contexts.push_back(Context{address, context, point});
}

void KitPlayer::dropContext(Context& context) {
    // Done first, so that stopping the browser below cannot call back into the player while its
    // lists are being changed.
    g_signal_handlers_disconnect_by_data(context.point, this);
    for (size_t i = 0; i < m_stale.size();) {
        // cancelStale removes the element at i, so the index moves on only when nothing was
        // cancelled.
        if (m_stale[i]->point == context.point)
            cancelStale(m_stale[i]);
        else
            ++i;
    }
    // The goodbyes are keyed by the context's address in memory. Left behind, they could be taken
    // for those of a later context allocated at the same place.
    for (auto it = m_farewells.begin(); it != m_farewells.end();)
        it = it->first == context.context ? m_farewells.erase(it) : std::next(it);
    gssdp_resource_browser_set_active(GSSDP_RESOURCE_BROWSER(context.point), FALSE);
    // Devices seen only through this context are gone.
    for (size_t i = 0; i < m_devices.size();) {
        KitDevice* device = m_devices[i];
        for (size_t p = 0; p < device->proxies.size();) {
            if (gupnp_device_info_get_context(GUPNP_DEVICE_INFO(device->proxies[p])) == context.context) {
                g_object_unref(device->proxies[p]);
                device->proxies.erase(device->proxies.begin() + static_cast<long>(p));
            } else {
                ++p;
            }
        }
        if (device->proxies.empty()) {
            m_devices.erase(m_devices.begin() + static_cast<long>(i));
            // The device is already off the list, so a count made from the callback no longer
            // includes it, and it is still alive because the kit's share is dropped only
            // afterwards.
            if (m_callback != nullptr) m_callback(this, DLNA_DMP_DEVICE_GONE, m_userData, device);
            device->unref();
        } else {
            ++i;
        }
    }
    g_object_unref(context.point);
    g_object_unref(context.context);
}

void KitPlayer::removeContext(uint32_t address) {
    for (size_t i = 0; i < m_contexts.size(); ++i) {
        if (m_contexts[i].address != address) continue;
        // Copied because the erase invalidates the element. The context is off the list before its
        // devices are reported gone.
        Context context = m_contexts[i];
        m_contexts.erase(m_contexts.begin() + static_cast<long>(i));
        dropContext(context);
        return;
    }
}

// Asks the host for the length first and then for the text, and keeps the answer. When nothing is
// obtained the result is null and the host is asked again for the next context.
const char* KitPlayer::userAgent() {
    if (m_userAgent.empty()) {
        int length = dlnaSystemGetPropertyPeer(1, nullptr, 0);
        if (length > 0) {
            std::vector<char> buffer(static_cast<size_t>(length) + 1);
            if (dlnaSystemGetPropertyPeer(1, buffer.data(), static_cast<int>(buffer.size())) > 0) m_userAgent = buffer.data();
        }
    }
    return m_userAgent.empty() ? nullptr : m_userAgent.c_str();
}

namespace {

// The UDN an announcement names, and whether it names a device (not one of its services).
std::string udnOf(const char* usn, bool* device) {
    // "uuid:1::urn:schemas-upnp-org:service:AVTransport:1" gives "uuid:1" and false for device; a
    // bare "uuid:1" gives itself and true.
    const char* end = std::strstr(usn, "::");
    if (device != nullptr) *device = end == nullptr || std::strstr(end, ":service:") == nullptr;
    return end != nullptr ? std::string(usn, static_cast<size_t>(end - usn)) : std::string(usn);
}

// A GUPnP context is itself a GSSDP client, so this is the same pointer that
// gupnp_device_info_get_context returns for a proxy. The goodbye keys made in the two ways match
// only because of that.
void* clientOf(GSSDPResourceBrowser* browser) { return gssdp_resource_browser_get_client(browser); }

}  // namespace

void KitPlayer::onResourceAvailable(GSSDPResourceBrowser* browser, const char* usn, GList*, gpointer data) {
    if (usn == nullptr) return;
    // Any announcement under the UDN, even of a single service, shows the device is back and
    // cancels its goodbye.
    static_cast<KitPlayer*>(data)->m_farewells.erase(std::make_pair(clientOf(browser), udnOf(usn, nullptr)));
}

void KitPlayer::onResourceUnavailable(GSSDPResourceBrowser* browser, const char* usn, gpointer data) {
    bool device = false;
    if (usn == nullptr) return;
    std::string udn = udnOf(usn, &device);
    // A goodbye for one service says nothing about the device as a whole.
    if (!device) return;
    KitPlayer* player = static_cast<KitPlayer*>(data);
    // A goodbye matters only while a description asked for before it may still come; anyone on
    // the network can say goodbye under ever new names, so the list is bounded: when full, the
    // goodbyes heard so far are forgotten.
    if (player->m_farewells.size() >= kMaxFarewells) player->m_farewells.clear();
    player->m_farewells.insert(std::make_pair(clientOf(browser), udn));
}

// Called once the device's description has been fetched, some time after the announcement. If a
// goodbye came in between, the device is not listed at once but decided on by onStaleDue.
void KitPlayer::onDeviceAvailable(GUPnPControlPoint* point, GUPnPDeviceProxy* proxy, gpointer data) {
    KitPlayer* player = static_cast<KitPlayer*>(data);
    const char* udn = gupnp_device_info_get_udn(GUPNP_DEVICE_INFO(proxy));
    if (udn == nullptr) return;
    void* client = gupnp_device_info_get_context(GUPNP_DEVICE_INFO(proxy));
    if (player->m_farewells.count(std::make_pair(client, std::string(udn))) == 0) {
        player->addDevice(proxy);
        return;
    }
    // Not told to the control point from inside its own report.
    StaleDevice* stale = new StaleDevice{player, GUPNP_CONTROL_POINT(g_object_ref(point)),
                                         GUPNP_DEVICE_PROXY(g_object_ref(proxy)), udn, g_idle_source_new()};
    // dropStale runs when the source is removed, both after onStaleDue has returned and after
    // cancelStale, so there is one place that frees the record.
    g_source_set_callback(stale->source, &KitPlayer::onStaleDue, stale, &KitPlayer::dropStale);
    player->m_stale.push_back(stale);
    g_source_attach(stale->source, player->m_loop->context());
}

gboolean KitPlayer::onStaleDue(gpointer data) {
    StaleDevice* stale = static_cast<StaleDevice*>(data);
    KitPlayer* player = stale->player;
    // Taken off the list before anything else: the signal below can lead to onDeviceUnavailable
    // for the same proxy, which would otherwise find the record and cancel it while it is in use.
    player->m_stale.erase(std::find(player->m_stale.begin(), player->m_stale.end(), stale));
    void* client = gupnp_device_info_get_context(GUPNP_DEVICE_INFO(stale->proxy));
    // Asked again, because a new announcement may have erased the goodbye since. If it still
    // stands, the control point is told to forget the device, so that a later announcement counts
    // as a new one; otherwise the device is listed after all.
    if (player->m_farewells.count(std::make_pair(client, stale->udn)) != 0)
        g_signal_emit_by_name(stale->point, "resource-unavailable", stale->udn.c_str());
    else
        player->addDevice(stale->proxy);
    return G_SOURCE_REMOVE;
}

void KitPlayer::dropStale(gpointer data) {
    StaleDevice* stale = static_cast<StaleDevice*>(data);
    g_source_unref(stale->source);
    g_object_unref(stale->proxy);
    g_object_unref(stale->point);
    delete stale;
}

// Destroying the source runs dropStale at once, so stale is freed on return and must not be used
// by the caller. It also changes m_stale, which ends any iteration over it.
void KitPlayer::cancelStale(StaleDevice* stale) {
    m_stale.erase(std::find(m_stale.begin(), m_stale.end(), stale));
    g_source_destroy(stale->source);
}

// Devices are told apart by UDN, not by proxy. A server reached through two local addresses
// becomes one KitDevice with two proxies, and the host is told only the first time.
void KitPlayer::addDevice(GUPnPDeviceProxy* proxy) {
    GUPnPDeviceInfo* info = GUPNP_DEVICE_INFO(proxy);
    const char* udn = gupnp_device_info_get_udn(info);
    for (KitDevice* device : m_devices) {
        if (device->udn == udn) {
            device->proxies.push_back(GUPNP_DEVICE_PROXY(g_object_ref(proxy)));
            return;
        }
    }
    KitDevice* device = new KitDevice;
    device->udn = udn;
    device->proxies.push_back(GUPNP_DEVICE_PROXY(g_object_ref(proxy)));
    device->properties["UDN"] = udn;
    const char* type = gupnp_device_info_get_device_type(info);
    if (type != nullptr) device->properties["deviceType"] = type;
    device->type = deviceTypeCode(type);
    // These getters return newly allocated text, which keep() frees; the UDN and device type above
    // are only borrowed.
    keep(device->properties, "friendlyName", gupnp_device_info_get_friendly_name(info));
    keep(device->properties, "manufacturer", gupnp_device_info_get_manufacturer(info));
    keep(device->properties, "modelName", gupnp_device_info_get_model_name(info));
    m_devices.push_back(device);
    // Reported after the device is on the list, so the host can fetch it from within the callback.
    // No handle is passed: the host calls dlnaDmpDeviceList to obtain it.
    if (m_callback != nullptr) m_callback(this, DLNA_DMP_DEVICES_AVAILABLE, m_userData, nullptr);
}

void KitPlayer::onDeviceUnavailable(GUPnPControlPoint*, GUPnPDeviceProxy* proxy, gpointer data) {
    KitPlayer* player = static_cast<KitPlayer*>(data);
    const char* udn = gupnp_device_info_get_udn(GUPNP_DEVICE_INFO(proxy));
    GUPnPContext* context = gupnp_device_info_get_context(GUPNP_DEVICE_INFO(proxy));
    if (udn == nullptr) return;
    for (StaleDevice* stale : player->m_stale) {
        // A device still waiting was not listed through this proxy, so dropping the record is
        // enough and the host hears nothing.
        if (stale->proxy == proxy) {
            player->cancelStale(stale);
            return;
        }
    }
    for (size_t i = 0; i < player->m_devices.size(); ++i) {
        KitDevice* device = player->m_devices[i];
        if (device->udn != udn) continue;
        for (size_t p = 0; p < device->proxies.size(); ++p) {
            if (gupnp_device_info_get_context(GUPNP_DEVICE_INFO(device->proxies[p])) == context) {
                g_object_unref(device->proxies[p]);
                device->proxies.erase(device->proxies.begin() + static_cast<long>(p));
                break;
            }
        }
        // Another context still sees the device, so it stays listed and no loss is reported.
        if (!device->proxies.empty()) return;
        player->m_devices.erase(player->m_devices.begin() + static_cast<long>(i));
        if (player->m_callback != nullptr) player->m_callback(player, DLNA_DMP_DEVICE_GONE, player->m_userData, device);
        device->unref();
        return;
    }
}

// Only sends the question again on each context; answers come later through the signal handlers.
// It returns 0 even when there is no context to ask.
int KitPlayer::search() {
    Entered entered(*m_loop);
    for (Context& context : m_contexts) gssdp_resource_browser_rescan(GSSDP_RESOURCE_BROWSER(context.point));
    return 0;
}

int KitPlayer::deviceCount() {
    ProgressLock lock(m_loop->progress());
    return static_cast<int>(m_devices.size());
}

int KitPlayer::deviceList(void** handles, int first, int count) {
    ProgressLock lock(m_loop->progress());
    // The range must fit completely: with two devices, first 1 and count 2 give 1 + 2 = 3 > 2, so
    // -1 is returned and handles is not written.
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > m_devices.size()) return -1;
    for (int i = 0; i < count; ++i) {
        KitDevice* device = m_devices[static_cast<size_t>(first + i)];
        // The host's share is taken at the first listing only, so listing a device repeatedly
        // still needs a single dlnaDmpObjectClose. After that close, the next listing takes a new
        // share.
        if (!device->hostHolds) {
            device->hostHolds = true;
            device->ref();
        }
        handles[i] = device;
    }
    return 0;
}

// ---- Browsing ----

int KitPlayer::browse(KitHandle* handle, dlnaBrowseCallback_ callback, void* userData, int start, int count,
                      const char* sort, const char* filter) {
    Entered entered(*m_loop);
    KitDevice* device = handle->kind == KitHandle::Device ? static_cast<KitDevice*>(handle) : static_cast<KitObject*>(handle)->device;
    // "0" is the id of a ContentDirectory's root container, so browsing a device lists its top
    // level.
    std::string id = handle->kind == KitHandle::Device ? "0" : static_cast<KitObject*>(handle)->id;
    if (handle->kind == KitHandle::Object && !static_cast<KitObject*>(handle)->container) return -1;
    GUPnPServiceProxy* directory = device->service("urn:schemas-upnp-org:service:ContentDirectory");
    if (directory == nullptr) return -1;
    GUPnPServiceProxyAction* action = gupnp_service_proxy_action_new(
        "Browse", "ObjectID", G_TYPE_STRING, id.c_str(), "BrowseFlag", G_TYPE_STRING, "BrowseDirectChildren", "Filter",
        G_TYPE_STRING, filter != nullptr ? filter : "*", "StartingIndex", G_TYPE_UINT, static_cast<guint>(start),
        "RequestedCount", G_TYPE_UINT, static_cast<guint>(count), "SortCriteria", G_TYPE_STRING, sort != nullptr ? sort : "",
        nullptr);
    Request* request = new Request{this, handle};
    // Keeps the handle alive until the answer arrives, even if the host closes it in the meantime.
    handle->ref();
    request->browseCallback = callback;
    request->userData = userData;
    m_requests.insert(request);
    // Goes together with the insert above; forget() or close() undoes both. While the count is
    // above zero the loop wakes at least every AWAIT_MS.
    m_loop->awaiting(1);
    // The call keeps its own references to the action and the proxy, so both can be released right
    // below.
    gupnp_service_proxy_call_action_async(directory, action, nullptr, &KitPlayer::onBrowsed, request);
    gupnp_service_proxy_action_unref(action);
    g_object_unref(directory);
    return 0;
}

namespace {

// Carries the results through the parser's signal. The objects are void pointers because their
// array is handed to the host as it stands.
struct ParsedBatch {
    KitDevice* device;
    std::vector<void*> objects;
};

// Called by the parser for each container and item while parse_didl runs. Each new object starts
// with one share, which goes to the host on success and is dropped by onBrowsed otherwise.
void onObject(GUPnPDIDLLiteParser*, GUPnPDIDLLiteObject* didl, gpointer data) {
    ParsedBatch* batch = static_cast<ParsedBatch*>(data);
    KitObject* object = new KitObject(batch->device);
    const char* id = gupnp_didl_lite_object_get_id(didl);
    object->id = id != nullptr ? id : "";
    const char* upnpClass = gupnp_didl_lite_object_get_upnp_class(didl);
    object->upnpClass = upnpClass != nullptr ? upnpClass : "";
    object->container = GUPNP_IS_DIDL_LITE_CONTAINER(didl);
    xmlNode* node = gupnp_didl_lite_object_get_xml_node(didl);
    for (xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        std::string name = nodeName(child);
        // Each res element becomes a resource of its own. Of other elements that repeat, the first
        // is kept: with two upnp:artist elements the second is ignored.
        if (name == "res") {
            KitResource resource;
            resource.protocolInfo = attribute(child, "protocolInfo");
            resource.resolution = attribute(child, "resolution");
            resource.duration = attribute(child, "duration");
            resource.size = attribute(child, "size");
            resource.uri = content(child);
            object->resources.push_back(resource);
        } else if (object->properties.find(name) == object->properties.end()) {
            object->properties[name] = content(child);
        }
    }
    xmlBufferPtr buffer = xmlBufferCreate();
    // The dump holds only this node, without the namespace declarations of the document's root.
    // The wrapper adds them again, so that a renderer receives a document that can be read alone.
    xmlNodeDump(buffer, node->doc, node, 0, 0);
    object->didl = "<DIDL-Lite xmlns=\"urn:schemas-upnp-org:metadata-1-0/DIDL-Lite/\" "
                   "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
                   "xmlns:upnp=\"urn:schemas-upnp-org:metadata-1-0/upnp/\">";
    object->didl += reinterpret_cast<const char*>(xmlBufferContent(buffer));
    object->didl += "</DIDL-Lite>";
    xmlBufferFree(buffer);
    batch->objects.push_back(object);
}

}  // namespace

// Runs while the loop dispatches the context. It turns one answer into a batch of objects, reports
// it if the player still exists, and frees the request on every path.
void KitPlayer::onBrowsed(GObject* source, GAsyncResult* result, gpointer data) {
    Request* request = static_cast<Request*>(data);
    GError* error = nullptr;
    // The finished action belongs to the call.
    GUPnPServiceProxyAction* action = gupnp_service_proxy_call_action_finish(GUPNP_SERVICE_PROXY(source), result, &error);
    char* didl = nullptr;
    guint returned = 0;
    guint total = 0;
    // The results are read only after the call itself has succeeded. A missing result, or a parse
    // failure below, turns into DLNA_BROWSE_FAILED.
    bool ok = action != nullptr && error == nullptr &&
              gupnp_service_proxy_action_get_result(action, &error, "Result", G_TYPE_STRING, &didl, "NumberReturned",
                                                    G_TYPE_UINT, &returned, "TotalMatches", G_TYPE_UINT, &total, nullptr);
    KitPlayer* player = request->player;
    KitDevice* device = request->handle->kind == KitHandle::Device ? static_cast<KitDevice*>(request->handle)
                                                                   : static_cast<KitObject*>(request->handle)->device;
    ParsedBatch batch{device, {}};
    if (ok && didl != nullptr && didl[0] != '\0') {
        GUPnPDIDLLiteParser* parser = gupnp_didl_lite_parser_new();
        g_signal_connect(parser, "object-available", G_CALLBACK(&onObject), &batch);
        GError* parseError = nullptr;
        if (!gupnp_didl_lite_parser_parse_didl(parser, didl, &parseError)) ok = false;
        g_clear_error(&parseError);
        g_object_unref(parser);
    }
    g_free(didl);
    g_clear_error(&error);
    if (player != nullptr) {
        // Before the callback, so that a host closing the player from there no longer finds this
        // request in m_requests.
        player->forget(request);
        // The array lives in batch and is gone when this method returns, so the host must copy the
        // handles during the callback. The objects themselves remain, each with the share the host
        // now holds.
        dlnaBrowseReport_ report{static_cast<int32_t>(batch.objects.size()), static_cast<int32_t>(total), batch.objects.data()};
        if (ok) {
            request->browseCallback(request->handle, DLNA_BROWSE_RESULT, request->userData, &report);
        } else {
            // A document that breaks off halfway may already have produced objects; they are
            // dropped, so the host gets either the whole batch or none of it.
            for (void* object : batch.objects) static_cast<KitObject*>(object)->unref();
            request->browseCallback(request->handle, DLNA_BROWSE_FAILED, request->userData, nullptr);
        }
    } else {
        for (void* object : batch.objects) static_cast<KitObject*>(object)->unref();
    }
    // Last, because the callback was given this handle and the batch borrows its device.
    request->handle->unref();
    delete request;
}

void KitPlayer::forget(Request* request) {
    // Counts down only if the request was still listed, so the number awaited stays equal to the
    // size of m_requests.
    if (m_requests.erase(request) != 0) m_loop->awaiting(-1);
}

// ---- Playing on a remote renderer ----

KitPlay* KitPlayer::playOpen(KitObject* object, dlnaPlayCallback_ callback, void* context, KitDevice* renderer, int resource) {
    Entered entered(*m_loop);
    // Unlike the property getters, this does not take -1 for the first resource.
    if (resource < 0 || static_cast<size_t>(resource) >= object->resources.size()) return nullptr;
    GUPnPServiceProxy* transport = renderer->service("urn:schemas-upnp-org:service:AVTransport");
    if (transport == nullptr) return nullptr;
    // The first share belongs to m_plays, and playClose or close() drops it. The values follow the
    // order of KitPlay's fields, so a new field must be added in both places.
    KitPlay* play = new KitPlay{1, this, callback, context, object, renderer, resource, false, std::string(), 0};
    object->ref();
    renderer->ref();
    m_plays.insert(play);
    const std::string& uri = object->resources[static_cast<size_t>(resource)].uri;
    GUPnPServiceProxyAction* action = gupnp_service_proxy_action_new(
        "SetAVTransportURI", "InstanceID", G_TYPE_UINT, 0u, "CurrentURI", G_TYPE_STRING, uri.c_str(), "CurrentURIMetaData",
        G_TYPE_STRING, object->didl.c_str(), nullptr);
    // Opening takes two steps: when the renderer has accepted the address, onPlayStep sends Play,
    // and the callback hears the outcome after that. The handle returned here does not yet mean
    // success.
    sendPlayStep(play, transport, action, 0);
    g_object_unref(transport);
    return play;
}

// Sends one action and takes a share of the object and of the play for it, both given back in
// onPlayStep. It consumes the caller's reference to the action but not the one to the transport.
void KitPlayer::sendPlayStep(KitPlay* play, GUPnPServiceProxy* transport, GUPnPServiceProxyAction* action, int step) {
    Request* request = new Request{this, play->object};
    play->object->ref();
    request->play = play;
    ++play->references;
    request->step = step;
    m_requests.insert(request);
    m_loop->awaiting(1);
    gupnp_service_proxy_call_action_async(transport, action, nullptr, &KitPlayer::onPlayStep, request);
    gupnp_service_proxy_action_unref(action);
}

// A renderer that has just been told to play may still be opening the stream, and a seek made
// then is lost (the renderer answers it and plays from the start). So the jump first asks the
// renderer's position until it gives the track's duration, every PROBE_MS up to MAX_PROBES
// times, and then seeks.
namespace {
constexpr int PROBE_MS = 250;
constexpr int MAX_PROBES = 20;

// "0:03:20" gives 200 seconds and is true; "0:00:00" and text such as "NOT_IMPLEMENTED" are false.
// Null is false too, which covers the steps that read no duration.
bool knowsDuration(const char* text) {
    unsigned h = 0, m = 0, s = 0;
    return text != nullptr && std::sscanf(text, "%u:%u:%u", &h, &m, &s) == 3 && h * 3600 + m * 60 + s > 0;
}

// Belongs to a probe timer and holds one share of the play and one reference to the transport
// while it waits.
struct ProbeWait {
    KitPlay* play;
    GUPnPServiceProxy* transport;
};

// Runs when the timer is removed, whether or not it fired, for instance when the context is
// destroyed during the wait.
void dropProbeWait(gpointer data) {
    ProbeWait* wait = static_cast<ProbeWait*>(data);
    wait->play->unref();
    g_object_unref(wait->transport);
    delete wait;
}
}  // namespace

int KitPlayer::playJump(KitPlay* play, const dlnaSeek_* seek) {
    Entered entered(*m_loop);
    if (play->closed || seek == nullptr || seek->mode != 1) return -1;
    GUPnPServiceProxy* transport = play->renderer->service("urn:schemas-upnp-org:service:AVTransport");
    if (transport == nullptr) return -1;
    // The parts are added up and split again, which brings large values into range: 75 minutes 5
    // seconds are 4505 seconds, written as "1:15:05".
    play->jumpTarget = secondsText(seek->hours * 3600 + seek->minutes * 60 + seek->seconds);
    play->probes = 0;
    sendPositionProbe(play, transport);
    g_object_unref(transport);
    return 0;
}

void KitPlayer::sendPositionProbe(KitPlay* play, GUPnPServiceProxy* transport) {
    // Counted when sent. At most 20 questions go out with 19 waits of 250 ms between them, so the
    // waits alone delay the seek by up to 4.75 s.
    ++play->probes;
    GUPnPServiceProxyAction* action = gupnp_service_proxy_action_new("GetPositionInfo", "InstanceID", G_TYPE_UINT, 0u, nullptr);
    sendPlayStep(play, transport, action, 3);
}

gboolean KitPlayer::onProbeDue(gpointer data) {
    ProbeWait* wait = static_cast<ProbeWait*>(data);
    // The play may have been closed during the wait. Then nothing more is sent, and dropProbeWait
    // gives up the share.
    if (!wait->play->closed && wait->play->player != nullptr) wait->play->player->sendPositionProbe(wait->play, wait->transport);
    return G_SOURCE_REMOVE;
}

int KitPlayer::playClose(KitPlay* play) {
    ProgressLock lock(m_loop->progress());
    // Looks the pointer up before using it, so a play that is already closed gives -1 without
    // being read.
    if (m_plays.erase(play) == 0) return -1;
    play->closed = true;
    play->unref();
    return 0;
}

// Moves a play through its steps. Opening goes 0, 1, then a report; a jump goes 3, repeated while
// the duration is unknown, then 2, then a report. A closed play or player ends the chain silently.
void KitPlayer::onPlayStep(GObject* source, GAsyncResult* result, gpointer data) {
    Request* request = static_cast<Request*>(data);
    KitPlay* play = request->play;
    GError* error = nullptr;
    // The finished action belongs to the call.
    GUPnPServiceProxyAction* action = gupnp_service_proxy_call_action_finish(GUPNP_SERVICE_PROXY(source), result, &error);
    char* duration = nullptr;
    bool ok = action != nullptr && error == nullptr &&
              (request->step == 3 ? gupnp_service_proxy_action_get_result(action, &error, "TrackDuration", G_TYPE_STRING, &duration, nullptr)
                                  : gupnp_service_proxy_action_get_result(action, &error, nullptr));
    g_clear_error(&error);
    bool known = knowsDuration(duration);
    g_free(duration);
    KitPlayer* player = request->player;
    if (player != nullptr) player->forget(request);
    if (player != nullptr && !play->closed) {
        // Only an answer without a usable duration leads to another question. A failed question
        // goes straight to the seek, as does the answer to the last one allowed.
        if (request->step == 3 && ok && !known && play->probes < MAX_PROBES) {
            // Not yet: ask again a little later, on the kit's context.
            ++play->references;
            ProbeWait* wait = new ProbeWait{play, GUPNP_SERVICE_PROXY(g_object_ref(source))};
            GSource* timer = g_timeout_source_new(PROBE_MS);
            g_source_set_callback(timer, &KitPlayer::onProbeDue, wait, &dropProbeWait);
            g_source_attach(timer, player->m_loop->context());
            // The context holds the timer from the attach on, so the creation reference can go.
            g_source_unref(timer);
        } else if (request->step == 3) {
            // The renderer knows the track, cannot tell, or did not answer the question: seek.
            GUPnPServiceProxyAction* next = gupnp_service_proxy_action_new(
                "Seek", "InstanceID", G_TYPE_UINT, 0u, "Unit", G_TYPE_STRING, "REL_TIME", "Target", G_TYPE_STRING,
                play->jumpTarget.c_str(), nullptr);
            // Sent as step 2, so that its answer is reported as the outcome of the jump.
            player->sendPlayStep(play, GUPNP_SERVICE_PROXY(source), next, 2);
        } else if (request->step == 0 && ok) {
            // The address is set: play it.
            GUPnPServiceProxyAction* next =
                gupnp_service_proxy_action_new("Play", "InstanceID", G_TYPE_UINT, 0u, "Speed", G_TYPE_STRING, "1", nullptr);
            player->sendPlayStep(play, GUPNP_SERVICE_PROXY(source), next, 1);
        } else if (request->step <= 1) {
            // Reached by the answer to Play and by a refused address; in the second case Play is
            // not sent and the host hears DLNA_PLAY_OPEN_FAILED.
            play->callback(play, ok ? DLNA_PLAY_OPENED : DLNA_PLAY_OPEN_FAILED, play->context, nullptr);
        } else {
            play->callback(play, ok ? DLNA_PLAY_JUMPED : DLNA_PLAY_JUMP_FAILED, play->context, nullptr);
        }
    }
    request->handle->unref();
    // The request's share has kept the play alive until now, even if the callback closed it.
    play->unref();
    delete request;
}

}  // namespace dlnakit
