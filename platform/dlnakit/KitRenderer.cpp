/*
 * Publishes a UPnP media renderer on the IPv4 addresses the host reports and turns controllers'
 * actions into calls on the host's player. start() copies the descriptions into a private folder,
 * opens the player, volume and interface handles, then starts the interface watch, whose events
 * add or remove one root device per address. The devices share one session, URI and transport
 * state, so a change made through one address is announced on all of them. Actions come in through
 * GUPnP signals; player events come back through onPlayer and setState, which notifies
 * subscribers. stop() undoes this in reverse, devices before session and player.
 */
#include "platform/dlnakit/KitRenderer.h"

#include "platform/dlnakit/KitLoop.h"

#include <glib/gstdio.h>
#include <libgupnp-av/gupnp-av.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace dlnakit {

namespace {

// writeFolder() copies these files and stop() deletes them, both by index. A file added here has
// to be added to both lists, or g_rmdir finds the folder not empty and leaves it behind.
const char* const kServiceFiles[] = {"dmr_avts.xml", "dmr_cms.xml", "dmr_rcs.xml"};

// UPnP errors of the renderer's actions.
enum { kInvalidArgs = 402, kActionFailed = 501, kOutOfRange = 601, kTransitionNotAvailable = 701, kNoContents = 716, kSpeedNotSupported = 717 };

// Fractions of a second are cut off, not rounded: 3723999 ms becomes 3723 s and gives "1:02:03".
// Hours are not padded and may grow past two digits.
std::string timeText(unsigned milliseconds) {
    unsigned seconds = milliseconds / 1000;
    char text[32];
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    return text;
}

// Seconds of an "H:MM:SS[.fff]" target; -1 when it is not one.
int targetSeconds(const char* text) {
    // sscanf stops after the third number, so a fraction is accepted and dropped: "0:01:30.500"
    // gives 90. Minutes or seconds above 59 are refused.
    unsigned h = 0, m = 0, s = 0;
    if (text == nullptr || std::sscanf(text, "%u:%u:%u", &h, &m, &s) != 3 || m > 59 || s > 59) return -1;
    // Hours as large as a controller likes must not wrap round to a target inside the item.
    const unsigned long long seconds = static_cast<unsigned long long>(h) * 3600 + m * 60 + s;
    // The largest target that fits is "596523:14:07", exactly 2147483647 seconds; one second more
    // gives -1, which Seek answers with an error.
    return seconds > static_cast<unsigned long long>(INT_MAX) ? -1 : static_cast<int>(seconds);
}

// URIs go into attribute values of the LastChange documents, where a bare ampersand or quote would
// make the XML unreadable. The GLib buffer is copied, then freed here.
std::string escaped(const std::string& text) {
    char* value = g_markup_escape_text(text.c_str(), -1);
    std::string result = value;
    g_free(value);
    return result;
}

}  // namespace

// Only stores the settings. Nothing is opened or published until start(), so creating a renderer
// cannot fail on the network.
KitRenderer::KitRenderer(void* progress, int port, const std::string& directory, const std::string& descriptionFile)
    : m_progress(progress), m_port(port), m_directory(directory), m_descriptionFile(descriptionFile), m_netif(nullptr),
      m_player(nullptr), m_volume(nullptr), m_session(nullptr), m_started(false), m_kind(0), m_state("NO_MEDIA_PRESENT"),
      m_status("OK") {}

// stop() checks each resource before releasing it, so this works for a renderer that was never
// started or is already stopped.
KitRenderer::~KitRenderer() { stop(); }

// Reads a whole file of the host's directory through the host's file calls. It returns true only
// when every byte arrived, so a short read never yields a cut-off description.
bool KitRenderer::readMemoryFile(const std::string& name, std::string& text) {
    std::string path = m_directory + "/" + name;
    dlna_stat_ status{};
    // The buffer is sized from the low word alone, so a file with anything in the high word is
    // refused.
    if (dlnaFileSystemStatPeer(path.c_str(), &status) != 0 || status.sizeHigh != 0) return false;
    int handle = dlnaFileOpenPeer(path.c_str(), 1);
    if (handle < 0) return false;
    text.assign(status.sizeLow, '\0');
    // An empty file skips the read and counts as success with empty text, since 0 bytes were
    // expected and 0 were got.
    int got = status.sizeLow > 0 ? dlnaFileReadPeer(handle, &text[0], static_cast<int>(status.sizeLow)) : 0;
    dlnaFileClosePeer(handle);
    return got == static_cast<int>(status.sizeLow);
}

// GUPnP reads the descriptions from a folder: a private one in memory (/dev/shm where there is
// one), filled from the host's memory files and removed when the renderer stops.
bool KitRenderer::writeFolder() {
    std::string base = g_file_test("/dev/shm", G_FILE_TEST_IS_DIR) ? "/dev/shm" : g_get_tmp_dir();
    std::string pattern = base + "/dlnakit-XXXXXX";
    // g_mkdtemp_full writes the final name over the X characters, so it needs a writable,
    // zero-terminated buffer rather than the string's own text.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (g_mkdtemp_full(name.data(), 0700) == nullptr) return false;
    // Remembered before any file is written, so that after a failure further down stop() still
    // finds the folder and removes what was already copied.
    m_folder = name.data();
    std::vector<std::string> files{m_descriptionFile, kServiceFiles[0], kServiceFiles[1], kServiceFiles[2]};
    for (const std::string& file : files) {
        std::string text;
        if (!readMemoryFile(file, text)) return false;
        std::string path = m_folder + "/" + file;
        if (!g_file_set_contents(path.c_str(), text.data(), static_cast<gssize>(text.size()), nullptr)) return false;
    }
    return true;
}

// Returns 0 when the renderer runs, also when it already did, and -1 on failure. Each failure
// after the loop check goes through stop(), so a later start() begins from nothing.
int KitRenderer::start() {
    if (m_started) return 0;
    // Only a test that the progress handle can give a loop; the reference goes back at once. The
    // one that lasts is taken further down, when nothing can fail any more.
    KitLoop* loop = KitLoop::acquire(m_progress);
    if (loop == nullptr) return -1;
    KitLoop::release(loop);
    if (!writeFolder()) {
        // m_started is still false here, so stop() skips the loop part and does not release a
        // reference that was never taken.
        stop();
        return -1;
    }
    // The returned text belongs to the caller and is released with free. A null result becomes an
    // empty sink list and does not stop the start.
    char* sink = dlnaDMRSinkProtocolInfoPeer(m_directory.c_str());
    m_sink = sink != nullptr ? sink : "";
    std::free(sink);
    m_player = dlnaPlayerAllocPeer(m_progress, nullptr, &KitRenderer::onPlayer, this);
    m_volume = dlnaPlayerVolumeControlOpenPeer(m_progress, &KitRenderer::onVolume, this);
    m_netif = dlnaNetIfAllocPeer(m_progress, &KitRenderer::onNetIf, this);
    if (m_player == nullptr || m_volume == nullptr || m_netif == nullptr) {
        stop();
        return -1;
    }
    // Both the flag and the lasting loop reference are set before the watch starts, because
    // addresses may be reported from then on. stop() relies on the pair: the flag tells it that
    // there is one extra reference to release.
    m_started = true;
    KitLoop::acquire(m_progress);
    dlnaNetIfStartPeer(m_netif);
    return 0;
}

int KitRenderer::stop() {
    // The watch goes first, so that no new address can add a device while the existing ones are
    // being dropped.
    if (m_netif != nullptr) {
        dlnaNetIfStopPeer(m_netif);
        dlnaNetIfFreePeer(m_netif);
        m_netif = nullptr;
    }
    if (m_started) {
        KitLoop* loop = KitLoop::acquire(m_progress);
        // Devices are taken down with the loop entered, as in onNetIf, because m_devices and the
        // GUPnP objects are also used from there.
        loop->enter();
        for (Device& device : m_devices) dropDevice(device);
        m_devices.clear();
        loop->leave();
        // Two releases are meant: one for the reference taken just above, one for the reference
        // start() has held since the renderer started.
        KitLoop::release(loop);
        KitLoop::release(loop);
        m_started = false;
    }
    // The session was opened on m_player, so it has to be closed before the player is freed. By
    // now the devices are gone and no action can open another.
    closeSession();
    if (m_volume != nullptr) dlnaPlayerVolumeControlClosePeer(m_volume);
    m_volume = nullptr;
    if (m_player != nullptr) dlnaPlayerFreePeer(m_player);
    m_player = nullptr;
    // Clearing m_folder afterwards makes a second stop() skip this block. The files go first
    // because g_rmdir removes only an empty folder.
    if (!m_folder.empty()) {
        std::vector<std::string> files{m_descriptionFile, kServiceFiles[0], kServiceFiles[1], kServiceFiles[2]};
        for (const std::string& file : files) g_remove((m_folder + "/" + file).c_str());
        g_rmdir(m_folder.c_str());
        m_folder.clear();
    }
    return 0;
}

int KitRenderer::onNetIf(int event, void* userData, void* record) {
    KitRenderer* renderer = static_cast<KitRenderer*>(userData);
    observeNetIf("renderer", event, record);
    // Other events are still passed to observeNetIf above, but change no device.
    if (event != DLNA_NETIF_ADDRESS_ADDED && event != DLNA_NETIF_ADDRESS_REMOVED) return 0;
    const dlna_prefix_* prefix = static_cast<const dlna_prefix_*>(record);
    // addDevice builds an IPv4 address from the record, so other families are skipped, as is the
    // zero address, which names no interface.
    if (prefix == nullptr || prefix->family != 0 || prefix->address == 0) return 0;
    KitLoop* loop = KitLoop::acquire(renderer->m_progress);
    if (loop == nullptr) return 0;
    loop->enter();
    if (event == DLNA_NETIF_ADDRESS_ADDED)
        renderer->addDevice(prefix->address);
    else
        renderer->removeDevice(prefix->address);
    loop->leave();
    KitLoop::release(loop);
    return 0;
}

// Must run with the loop entered. An address that already has a device is ignored, so a repeated
// report does not publish the renderer twice. A failure is logged and leaves the other addresses
// working.
void KitRenderer::addDevice(uint32_t address) {
    for (const Device& device : m_devices)
        if (device.address == address) return;
    // GLib takes the four bytes as they lie in memory, so the address has to be in network byte
    // order.
    GInetAddress* inet = g_inet_address_new_from_bytes(reinterpret_cast<const guint8*>(&address), G_SOCKET_FAMILY_IPV4);
    GError* error = nullptr;
    // The same port is used on each address, which works because each context binds to its own
    // address. Port 0 lets the system choose one.
    GUPnPContext* context = gupnp_context_new_full(nullptr, inet, static_cast<guint16>(m_port), GSSDP_UDA_VERSION_1_0, &error);
    g_object_unref(inet);
    if (context == nullptr) {
        dlnaDebugPrintfPeer("dlnakit: renderer context: %s\n", error != nullptr ? error->message : "?");
        g_clear_error(&error);
        return;
    }
    GUPnPRootDevice* root = gupnp_root_device_new(context, m_descriptionFile.c_str(), m_folder.c_str(), &error);
    if (root == nullptr) {
        dlnaDebugPrintfPeer("dlnakit: renderer device: %s\n", error != nullptr ? error->message : "?");
        g_clear_error(&error);
        // The context was made for this device alone and nothing else will release it once the
        // root device has failed.
        g_object_unref(context);
        return;
    }
    GUPnPDeviceInfo* info = GUPNP_DEVICE_INFO(root);
    gupnp_root_device_set_available(root, TRUE);
    // Each service lookup returns a reference that dropDevice() gives back, or null when the
    // description does not have that service.
    Device device{address, context, root,
                  GUPNP_SERVICE(gupnp_device_info_get_service(info, "urn:schemas-upnp-org:service:AVTransport")),
                  GUPNP_SERVICE(gupnp_device_info_get_service(info, "urn:schemas-upnp-org:service:RenderingControl")),
                  GUPNP_SERVICE(gupnp_device_info_get_service(info, "urn:schemas-upnp-org:service:ConnectionManager"))};
    // GUPnP hands an action only to handlers connected for its name.
    static const char* const transportActions[] = {"SetAVTransportURI", "GetMediaInfo", "GetTransportInfo", "GetPositionInfo",
                                                   "GetDeviceCapabilities", "GetTransportSettings", "GetCurrentTransportActions",
                                                   "Stop", "Pause", "Next", "Previous", "Play", "Seek", "X_DLNA_GetBytePositionInfo"};
    static const char* const renderingActions[] = {"ListPresets", "SelectPreset", "GetMute", "SetMute", "GetVolume", "SetVolume"};
    static const char* const connectionActions[] = {"GetProtocolInfo", "GetCurrentConnectionIDs", "GetCurrentConnectionInfo"};
    // One row per service: the actions to connect and the handler that takes them all. An action
    // missing from its list never reaches the handler, even if the handler has a branch for it.
    struct Wiring {
        GUPnPService* service;
        const char* const* actions;
        size_t count;
        GCallback handler;
    };
    const Wiring wirings[] = {
        {device.transport, transportActions, G_N_ELEMENTS(transportActions), G_CALLBACK(&KitRenderer::onTransportAction)},
        {device.rendering, renderingActions, G_N_ELEMENTS(renderingActions), G_CALLBACK(&KitRenderer::onRenderingAction)},
        {device.connections, connectionActions, G_N_ELEMENTS(connectionActions), G_CALLBACK(&KitRenderer::onConnectionAction)},
    };
    for (const Wiring& w : wirings) {
        // A description without this service still gives a working device; its other services are
        // wired as usual.
        if (w.service == nullptr) continue;
        for (size_t i = 0; i < w.count; ++i) {
            // The action name is the signal's detail, for example "action-invoked::Play".
            std::string signal = std::string("action-invoked::") + w.actions[i];
            g_signal_connect(w.service, signal.c_str(), w.handler, this);
        }
        // Connected without a detail, so one handler answers for all variables of the service and
        // tells them apart by name.
        g_signal_connect(w.service, "query-variable", G_CALLBACK(&KitRenderer::onQueryVariable), this);
    }
    // Added last, so m_devices holds only complete devices and dropDevice() can rely on root and
    // context being set.
    m_devices.push_back(device);
}

// Withdraws the device from the network and gives up its references. It leaves m_devices alone:
// the caller removes the entry, or it would keep dangling pointers.
void KitRenderer::dropDevice(Device& device) {
    gupnp_root_device_set_available(device.root, FALSE);
    GUPnPService* services[] = {device.transport, device.rendering, device.connections};
    for (GUPnPService* service : services) {
        if (service == nullptr) continue;
        // The handlers carry this renderer as their data. They are cut before the reference goes,
        // since GUPnP may keep the service alive longer than the renderer.
        g_signal_handlers_disconnect_by_data(service, this);
        g_object_unref(service);
    }
    g_object_unref(device.root);
    g_object_unref(device.context);
}

void KitRenderer::removeDevice(uint32_t address) {
    for (size_t i = 0; i < m_devices.size(); ++i) {
        if (m_devices[i].address != address) continue;
        // A copy, because erase() moves the later entries down and a reference would then mean
        // another device or none.
        Device device = m_devices[i];
        m_devices.erase(m_devices.begin() + static_cast<long>(i));
        dropDevice(device);
        return;
    }
}

// ---- Sessions on the host's player ----

void KitRenderer::closeSession() {
    if (m_session == nullptr) return;
    void* session = m_session;
    // Cleared before the close, so that events the player still sends for the old session no
    // longer match in onPlayer and cannot change the state.
    m_session = nullptr;
    dlnaPlayerClosePeer(session);
}

// Replaces any open session with one for the current item, described by the fields
// SetAVTransportURI filled in. The kind bits are passed as the flags.
bool KitRenderer::openSession() {
    closeSession();
    int flags = m_kind;
    int outFlags = 0;
    // The host may send events before the open call returns, when m_session is not yet known. This
    // flag makes onPlayer accept them in the meantime.
    m_opening = true;
    m_session = dlnaPlayerOpenPeer(m_player, m_uri.c_str(), m_mime.c_str(), m_protocolInfo.c_str(), m_title.c_str(), flags, &outFlags);
    m_opening = false;
    return m_session != nullptr;
}

// Translates player events into UPnP transport states. The first word of the parameters is the
// session; an event for another session is answered with -1 and ignored, unless a session is just
// being opened.
int KitRenderer::onPlayer(int event, void* userData, void* parameters) {
    KitRenderer* renderer = static_cast<KitRenderer*>(userData);
    void* const* words = static_cast<void* const*>(parameters);
    if (words == nullptr || (words[0] != renderer->m_session && !renderer->m_opening)) return -1;
    // Events not listed leave the state as it is and are still answered with 0.
    switch (event) {
    case 0:
    case 2:
    case 10:
    case 11:
        renderer->setState("PLAYING", "OK");
        break;
    case 3:
        renderer->setState("PAUSED_PLAYBACK", "OK");
        break;
    case 4:
        renderer->setState("STOPPED", "OK");
        break;
    case 12:
        renderer->setState("STOPPED", "ERROR_OCCURRED");
        break;
    default:
        break;
    }
    return 0;
}

void KitRenderer::setState(const char* state, const char* status) {
    // Without this check, repeated player events would send subscribers the same LastChange again
    // and again.
    if (m_state == state && m_status == status) return;
    m_state = state;
    m_status = status;
    notifyTransport();
}

// Builds the LastChange text for AVTransport. The URI comes from a controller and is escaped;
// state and status are fixed words from this code and need no escaping. The track URI equals the
// transport URI because there is one item at a time.
std::string KitRenderer::transportChange() const {
    return "<Event xmlns=\"urn:schemas-upnp-org:metadata-1-0/AVT/\"><InstanceID val=\"0\"><TransportState val=\"" + m_state +
           "\"/><TransportStatus val=\"" + m_status + "\"/><AVTransportURI val=\"" + escaped(m_uri) +
           "\"/><CurrentTrackURI val=\"" + escaped(m_uri) + "\"/></InstanceID></Event>";
}

// A failed volume query, below 0, is reported as 0, and any mute answer other than 1 as not muted.
// An event cannot carry an error, unlike GetVolume and GetMute, which return one.
std::string KitRenderer::renderingChange() const {
    int volume = dlnaPlayerGetVolumePeer(m_volume, 0);
    int mute = dlnaPlayerGetMuteStatePeer(m_volume, 0);
    return "<Event xmlns=\"urn:schemas-upnp-org:metadata-1-0/RCS/\"><InstanceID val=\"0\"><Volume channel=\"Master\" val=\"" +
           std::to_string(volume < 0 ? 0 : volume) + "\"/><Mute channel=\"Master\" val=\"" + std::to_string(mute == 1 ? 1 : 0) +
           "\"/></InstanceID></Event>";
}

// The text is built once, so subscribers on all addresses get the same state.
void KitRenderer::notifyTransport() {
    std::string change = transportChange();
    for (Device& device : m_devices)
        if (device.transport != nullptr) gupnp_service_notify(device.transport, "LastChange", G_TYPE_STRING, change.c_str(), nullptr);
}

void KitRenderer::notifyRendering() {
    std::string change = renderingChange();
    for (Device& device : m_devices)
        if (device.rendering != nullptr) gupnp_service_notify(device.rendering, "LastChange", G_TYPE_STRING, change.c_str(), nullptr);
}

// Announces volume changes from any source. SetVolume relies on this callback and sends no event
// of its own.
int KitRenderer::onVolume(void*, int, void* userData) {
    static_cast<KitRenderer*>(userData)->notifyRendering();
    return 0;
}

// GUPnP asks here for current values, for instance to send a new subscriber its first event. A
// name not handled gets an empty string.
void KitRenderer::onQueryVariable(GUPnPService* service, char* variable, GValue* value, gpointer data) {
    KitRenderer* renderer = static_cast<KitRenderer*>(data);
    std::string text;
    std::string name = variable;
    const char* type = gupnp_service_info_get_service_type(GUPNP_SERVICE_INFO(service));
    // Two services have a LastChange variable with different contents, so the service type decides
    // which one is built.
    bool transport = type != nullptr && std::strstr(type, "AVTransport") != nullptr;
    if (name == "LastChange")
        text = transport ? renderer->transportChange() : renderer->renderingChange();
    else if (name == "SinkProtocolInfo")
        text = renderer->m_sink;
    else if (name == "CurrentConnectionIDs")
        text = "0";
    // GUPnP hands over an unset value; it must be given a type before a string can be stored.
    g_value_init(value, G_TYPE_STRING);
    g_value_set_string(value, text.c_str());
}

// ---- Actions ----

void KitRenderer::onTransportAction(GUPnPService*, GUPnPServiceAction* action, gpointer data) {
    static_cast<KitRenderer*>(data)->transportAction(action);
}

void KitRenderer::onRenderingAction(GUPnPService*, GUPnPServiceAction* action, gpointer data) {
    static_cast<KitRenderer*>(data)->renderingAction(action);
}

void KitRenderer::onConnectionAction(GUPnPService*, GUPnPServiceAction* action, gpointer data) {
    static_cast<KitRenderer*>(data)->connectionAction(action);
}

namespace {

// The kind bits (1 picture, 2 audio, 4 video) of an item by its class or MIME type.
int kindOf(const std::string& upnpClass, const std::string& mime) {
    // The first match wins, by class or by MIME type, so a picture MIME type under an audio class
    // gives 1. rfind with position 0 tests the start only: "video/mp4" matches "video/".
    if (upnpClass.find("imageItem") != std::string::npos || mime.rfind("image/", 0) == 0) return 1;
    if (upnpClass.find("audioItem") != std::string::npos || mime.rfind("audio/", 0) == 0) return 2;
    if (upnpClass.find("videoItem") != std::string::npos || mime.rfind("video/", 0) == 0) return 4;
    return 0;
}

// uri goes in, the address being played; the other fields are filled by onMetadataObject and stay
// empty when the metadata says nothing.
struct MetadataScan {
    std::string uri;
    std::string title, upnpClass, protocolInfo;
};

void onMetadataObject(GUPnPDIDLLiteParser*, GUPnPDIDLLiteObject* object, gpointer data) {
    MetadataScan* scan = static_cast<MetadataScan*>(data);
    // The first object that has a class settles the result. One without a class does not count,
    // and the next object overwrites it.
    if (!scan->upnpClass.empty()) return;
    const char* title = gupnp_didl_lite_object_get_title(object);
    const char* upnpClass = gupnp_didl_lite_object_get_upnp_class(object);
    scan->title = title != nullptr ? title : "";
    scan->upnpClass = upnpClass != nullptr ? upnpClass : "";
    GList* resources = gupnp_didl_lite_object_get_resources(object);
    for (GList* l = resources; l != nullptr; l = l->next) {
        GUPnPDIDLLiteResource* resource = GUPNP_DIDL_LITE_RESOURCE(l->data);
        const char* uri = gupnp_didl_lite_resource_get_uri(resource);
        GUPnPProtocolInfo* info = gupnp_didl_lite_resource_get_protocol_info(resource);
        // The first resource with protocol info is a fallback, replaced by the one whose URI is
        // being played. With three resources and a match on the second, the first is stored, the
        // second replaces it and the third is skipped.
        if (info != nullptr && (scan->protocolInfo.empty() || (uri != nullptr && scan->uri == uri))) {
            char* text = gupnp_protocol_info_to_string(info);
            scan->protocolInfo = text != nullptr ? text : "";
            g_free(text);
        }
    }
    // The list and each resource in it belong to the caller, so both are released.
    g_list_free_full(resources, g_object_unref);
}

}  // namespace

// Handles one AVTransport action, chosen by name. Each path must answer the action exactly once,
// with success or an error, and must not use it after that; this is why the error paths return at
// once.
void KitRenderer::transportAction(GUPnPServiceAction* action) {
    std::string name = gupnp_service_action_get_name(action);
    if (name == "SetAVTransportURI") {
        char* uri = nullptr;
        char* metadata = nullptr;
        gupnp_service_action_get(action, "CurrentURI", G_TYPE_STRING, &uri, "CurrentURIMetaData", G_TYPE_STRING, &metadata, nullptr);
        // Checked before anything is changed, so a request without a URI leaves the current item
        // playing.
        if (uri == nullptr || uri[0] == '\0') {
            g_free(uri);
            g_free(metadata);
            gupnp_service_action_return_error(action, kInvalidArgs, "Invalid Args");
            return;
        }
        // The old session belongs to the old URI. Closing it makes the next Play open a new
        // session for the new item.
        closeSession();
        m_uri = uri;
        m_metadata = metadata != nullptr ? metadata : "";
        g_free(uri);
        g_free(metadata);
        MetadataScan scan{m_uri, "", "", ""};
        // Metadata is optional and parsing errors are not reported: the item is accepted with
        // whatever was read. The parser calls back during the parse, so scan may live on the
        // stack.
        if (!m_metadata.empty()) {
            GUPnPDIDLLiteParser* parser = gupnp_didl_lite_parser_new();
            g_signal_connect(parser, "object-available", G_CALLBACK(&onMetadataObject), &scan);
            gupnp_didl_lite_parser_parse_didl(parser, m_metadata.c_str(), nullptr);
            g_object_unref(parser);
        }
        m_title = scan.title;
        m_protocolInfo = scan.protocolInfo;
        m_mime.clear();
        // "http-get:*:MIME:extras"
        size_t first = m_protocolInfo.find(':');
        // Each search runs only if the one before found a colon. For "http-get:*:video/mp4:*" the
        // colons are at 8, 10 and 20, so 9 characters from position 11 are taken: "video/mp4".
        // With fewer than three colons the MIME type stays empty.
        size_t second = first == std::string::npos ? first : m_protocolInfo.find(':', first + 1);
        size_t third = second == std::string::npos ? second : m_protocolInfo.find(':', second + 1);
        if (third != std::string::npos) m_mime = m_protocolInfo.substr(second + 1, third - second - 1);
        m_kind = kindOf(scan.upnpClass, m_mime);
        // An item that neither class nor MIME type identifies is opened as video, so the flags of
        // openSession() are never 0 after a URI is set.
        if (m_kind == 0) m_kind = 4;
        // Set directly and not through setState(), which would stay silent if the state was
        // already "STOPPED". Subscribers have to hear of the new URI in either case.
        m_state = "STOPPED";
        m_status = "OK";
        notifyTransport();
        gupnp_service_action_return_success(action);
    } else if (name == "Play") {
        if (m_uri.empty()) {
            gupnp_service_action_return_error(action, kNoContents, "No contents");
            return;
        }
        // "1" plays; a whole number of times faster ("2", "-4") winds the open session (and is
        // refused while none is open).
        char* speedText = nullptr;
        gupnp_service_action_get(action, "Speed", G_TYPE_STRING, &speedText, nullptr);
        std::string speedArgument = speedText != nullptr ? speedText : "1";
        g_free(speedText);
        char* end = nullptr;
        const long speed = std::strtol(speedArgument.c_str(), &end, 10);
        // The whole text must be a number from -64 to 64 other than 0. "1/2" fails because parsing
        // stops at the slash; "-4" passes and later rewinds at 4.
        if (speedArgument.empty() || end == nullptr || *end != '\0' || speed == 0 || speed > 64 || speed < -64) {
            gupnp_service_action_return_error(action, kSpeedNotSupported, "Play speed not supported");
            return;
        }
        if (m_session == nullptr && speed != 1) {
            // An item starts at normal speed only: a faster start is refused rather than started
            // at 1 and answered as if the speed had been taken.
            gupnp_service_action_return_error(action, kSpeedNotSupported, "Play speed not supported");
            return;
        }
        // The host may answer at once, while the session opens.
        std::string before = m_state + m_status;
        bool passed = false;
        // For play, fast forward, rewind and pause, -2 is the result that counts as accepted; seek
        // is checked against 0 instead.
        if (m_session == nullptr)
            passed = openSession();
        else if (speed == 1)
            passed = dlnaPlayerPlayPeer(m_session) == -2;
        else
            passed = (speed > 0 ? dlnaPlayerFastForwardPeer(m_session, int(speed)) : dlnaPlayerRewindPeer(m_session, int(-speed))) == -2;
        if (!passed) {
            // Subscribers learn of the failure through this event; the error below reaches only
            // the controller that sent Play.
            setState("STOPPED", "ERROR_OCCURRED");
            gupnp_service_action_return_error(action, kTransitionNotAvailable, "Transition not available");
            return;
        }
        // Only when the host reported nothing during the call is the state set here. A paused item
        // becomes "TRANSITIONING" until onPlayer hears more, while a state the host already sent
        // is kept, and a playing item that changes speed stays "PLAYING".
        if (m_state + m_status == before && m_state != "PLAYING") setState("TRANSITIONING", "OK");
        gupnp_service_action_return_success(action);
    } else if (name == "Pause") {
        // The state does not change here. "PAUSED_PLAYBACK" comes with the player's own event in
        // onPlayer.
        if (m_session == nullptr || dlnaPlayerPausePeer(m_session) != -2) {
            gupnp_service_action_return_error(action, kTransitionNotAvailable, "Transition not available");
            return;
        }
        gupnp_service_action_return_success(action);
    } else if (name == "Stop") {
        // The session stays open, so a later Play goes to dlnaPlayerPlayPeer and not to
        // openSession(). The "STOPPED" state then comes from the player's event.
        if (m_session != nullptr) dlnaPlayerStopPeer(m_session);
        // With no session there will be no event, so the state is set here. The old status is
        // passed on, so an error from a failed Play stays visible after Stop.
        if (m_session == nullptr) setState(m_uri.empty() ? "NO_MEDIA_PRESENT" : "STOPPED", m_status.c_str());
        gupnp_service_action_return_success(action);
    } else if (name == "Seek") {
        char* unit = nullptr;
        char* target = nullptr;
        gupnp_service_action_get(action, "Unit", G_TYPE_STRING, &unit, "Target", G_TYPE_STRING, &target, nullptr);
        std::string u = unit != nullptr ? unit : "";
        int seconds = targetSeconds(target);
        g_free(unit);
        g_free(target);
        // A unit other than the two time units and a target that is no time, which targetSeconds()
        // marks with -1, get the same error.
        if ((u != "REL_TIME" && u != "ABS_TIME") || seconds < 0) {
            gupnp_service_action_return_error(action, 710, "Seek mode not supported");
        } else if (m_session == nullptr || dlnaPlayerSeekTimePeer(m_session, seconds) != 0) {
            gupnp_service_action_return_error(action, kTransitionNotAvailable, "Transition not available");
        } else {
            gupnp_service_action_return_success(action);
        }
    } else if (name == "GetTransportInfo") {
        gupnp_service_action_set(action, "CurrentTransportState", G_TYPE_STRING, m_state.c_str(), "CurrentTransportStatus",
                                 G_TYPE_STRING, m_status.c_str(), "CurrentSpeed", G_TYPE_STRING, "1", nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "GetPositionInfo") {
        // Both stay 0 without a session, which reads as "0:00:00". The player gives milliseconds;
        // timeText() turns them into whole seconds.
        unsigned duration = 0, position = 0;
        if (m_session != nullptr) {
            dlnaPlayerGetDurationPeer(m_session, &duration);
            dlnaPlayerGetTimePosPeer(m_session, &position, nullptr);
        }
        std::string d = timeText(duration), p = timeText(position);
        // The values are variable arguments, so each must have the C type its GType names, hence
        // 0u and 1u for an unsigned. The null at the end closes the list. Track is 1 once a URI is
        // set, else 0.
        gupnp_service_action_set(action, "Track", G_TYPE_UINT, m_uri.empty() ? 0u : 1u, "TrackDuration", G_TYPE_STRING, d.c_str(),
                                 "TrackMetaData", G_TYPE_STRING, m_metadata.c_str(), "TrackURI", G_TYPE_STRING, m_uri.c_str(),
                                 "RelTime", G_TYPE_STRING, p.c_str(), "AbsTime", G_TYPE_STRING, p.c_str(), "RelCount", G_TYPE_INT,
                                 2147483647, "AbsCount", G_TYPE_INT, 2147483647, nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "GetMediaInfo") {
        unsigned duration = 0;
        if (m_session != nullptr) dlnaPlayerGetDurationPeer(m_session, &duration);
        std::string d = timeText(duration);
        gupnp_service_action_set(action, "NrTracks", G_TYPE_UINT, m_uri.empty() ? 0u : 1u, "MediaDuration", G_TYPE_STRING, d.c_str(),
                                 "CurrentURI", G_TYPE_STRING, m_uri.c_str(), "CurrentURIMetaData", G_TYPE_STRING, m_metadata.c_str(),
                                 "NextURI", G_TYPE_STRING, "", "NextURIMetaData", G_TYPE_STRING, "", "PlayMedium", G_TYPE_STRING,
                                 m_uri.empty() ? "NONE" : "NETWORK", "RecordMedium", G_TYPE_STRING, "NOT_IMPLEMENTED",
                                 "WriteStatus", G_TYPE_STRING, "NOT_IMPLEMENTED", nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "GetDeviceCapabilities") {
        gupnp_service_action_set(action, "PlayMedia", G_TYPE_STRING, "NETWORK", "RecMedia", G_TYPE_STRING, "NOT_IMPLEMENTED",
                                 "RecQualityModes", G_TYPE_STRING, "NOT_IMPLEMENTED", nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "GetTransportSettings") {
        gupnp_service_action_set(action, "PlayMode", G_TYPE_STRING, "NORMAL", "RecQualityMode", G_TYPE_STRING, "NOT_IMPLEMENTED", nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "GetCurrentTransportActions") {
        // Pause, Stop and Seek act on a session, so they are offered only while one is open; Play
        // can open one itself.
        gupnp_service_action_set(action, "Actions", G_TYPE_STRING, m_session != nullptr ? "Play,Pause,Stop,Seek" : "Play", nullptr);
        gupnp_service_action_return_success(action);
    } else {
        // Actions connected in addDevice that have no branch of their own, such as Next and
        // Previous, are refused here, so the controller still gets an answer.
        gupnp_service_action_return_error(action, kActionFailed, "Action failed");
    }
}

// m_volume is set whenever this runs: start() opens it before any device is published and stop()
// closes it after the devices are dropped.
void KitRenderer::renderingAction(GUPnPServiceAction* action) {
    std::string name = gupnp_service_action_get_name(action);
    if (name == "GetVolume") {
        int volume = dlnaPlayerGetVolumePeer(m_volume, 0);
        if (volume < 0) {
            gupnp_service_action_return_error(action, kActionFailed, "Action failed");
            return;
        }
        gupnp_service_action_set(action, "CurrentVolume", G_TYPE_UINT, static_cast<guint>(volume), nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "SetVolume") {
        guint volume = 0;
        gupnp_service_action_get(action, "DesiredVolume", G_TYPE_UINT, &volume, nullptr);
        // The value is unsigned, so one comparison covers the range: 100 is accepted, 101 is
        // refused with error 601.
        if (volume > 100) {
            gupnp_service_action_return_error(action, kOutOfRange, "Argument value out of range");
        } else if (dlnaPlayerSetVolumePeer(m_volume, 0, static_cast<int>(volume)) != 0) {
            gupnp_service_action_return_error(action, kActionFailed, "Action failed");
        } else {
            gupnp_service_action_return_success(action);
        }
    } else if (name == "GetMute") {
        int mute = dlnaPlayerGetMuteStatePeer(m_volume, 0);
        if (mute < 0) {
            gupnp_service_action_return_error(action, kActionFailed, "Action failed");
            return;
        }
        gupnp_service_action_set(action, "CurrentMute", G_TYPE_BOOLEAN, mute == 1, nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "SetMute") {
        gboolean mute = FALSE;
        gupnp_service_action_get(action, "DesiredMute", G_TYPE_BOOLEAN, &mute, nullptr);
        if (dlnaPlayerSetMuteStatePeer(m_volume, 0, mute ? 1 : 0) != 0) {
            gupnp_service_action_return_error(action, kActionFailed, "Action failed");
            return;
        }
        // Sent directly once the player has taken the new mute state, so subscribers hear of it
        // without waiting for the player's callback.
        notifyRendering();
        gupnp_service_action_return_success(action);
    } else if (name == "ListPresets") {
        gupnp_service_action_set(action, "CurrentPresetNameList", G_TYPE_STRING, "FactoryDefaults", nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "SelectPreset") {
        gupnp_service_action_return_success(action);
    } else {
        gupnp_service_action_return_error(action, kActionFailed, "Action failed");
    }
}

// Describes a single fixed connection with ID 0, the same ID that onQueryVariable reports for
// CurrentConnectionIDs.
void KitRenderer::connectionAction(GUPnPServiceAction* action) {
    std::string name = gupnp_service_action_get_name(action);
    if (name == "GetProtocolInfo") {
        // The source list is empty because a renderer receives media and offers none.
        gupnp_service_action_set(action, "Source", G_TYPE_STRING, "", "Sink", G_TYPE_STRING, m_sink.c_str(), nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "GetCurrentConnectionIDs") {
        gupnp_service_action_set(action, "ConnectionIDs", G_TYPE_STRING, "0", nullptr);
        gupnp_service_action_return_success(action);
    } else if (name == "GetCurrentConnectionInfo") {
        // The protocol info is that of the last URI set, and empty before the first one or when
        // its metadata named none.
        gupnp_service_action_set(action, "RcsID", G_TYPE_INT, 0, "AVTransportID", G_TYPE_INT, 0, "ProtocolInfo", G_TYPE_STRING,
                                 m_protocolInfo.c_str(), "PeerConnectionManager", G_TYPE_STRING, "", "PeerConnectionID", G_TYPE_INT,
                                 -1, "Direction", G_TYPE_STRING, "Input", "Status", G_TYPE_STRING, "OK", nullptr);
        gupnp_service_action_return_success(action);
    } else {
        gupnp_service_action_return_error(action, kActionFailed, "Action failed");
    }
}

}  // namespace dlnakit

// Returns a stopped renderer that the caller must give to dlnaDmrFree, or null for bad arguments.
// The port check matters because addDevice() cuts the number to 16 bits, where 65536 would turn
// into 0.
void* dlnaDmrAlloc(void* progress, int /*reserved*/, int port, const char* directory, const char* descriptionFile) {
    if (progress == nullptr || port < 0 || port > 65535 || directory == nullptr || descriptionFile == nullptr) return nullptr;
    // The name is joined to both the host's directory and the private folder, so it has to be a
    // plain file name that stays inside them.
    if (std::strchr(descriptionFile, '/') != nullptr) return nullptr;
    return new dlnakit::KitRenderer(progress, port, directory, descriptionFile);
}

// A null handle, as from a failed dlnaDmrAlloc, gives -1 like a failed start.
int dlnaDmrStart(void* renderer) { return renderer != nullptr ? static_cast<dlnakit::KitRenderer*>(renderer)->start() : -1; }

int dlnaDmrStop(void* renderer) { return renderer != nullptr ? static_cast<dlnakit::KitRenderer*>(renderer)->stop() : -1; }

int dlnaDmrFree(void* renderer) {
    // The destructor stops a running renderer, so a call to dlnaDmrStop beforehand is not
    // required. A null handle is accepted and does nothing.
    delete static_cast<dlnakit::KitRenderer*>(renderer);
    return 0;
}
