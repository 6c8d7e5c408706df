#include "dlna/AccessDlnaStack.h"

#include "dlna/AccessDlnaDevice.h"
#include "dlna/AccessDlnaMediaObject.h"
#include "dlna/DlnaProgressLock.h"
#include "dlna/DlnaFilesystem.h"
#include "dlna/DlnaRendererDescription.h"
#include "ivra/AnyDlnaVolumeControl.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "network/CurlEasyWrapper.h"
#include "network/CurlWrapper.h"
#include "platform/dlnakit/dlnakit.h"
#include "porting/system/zaz_settings.h"
#include "utilities/GrowableBuffer.h"
#include "utilities/QuoltString.h"
#include "utilities/QuoltTracer.h"
#include "utilities/ZidadSemaphore.h"

#include <cstdio>
#include <cstring>
#include <vector>
#include <strings.h>

namespace {

QuoltTracer s_tracer("dlna", 1, false);

const char kUdnPrefix[] = "uuid:518138e0-e6b0-11df-9492-";

int deviceCallback(void* player, int event, void* userData, void* object) {
    return static_cast<AccessDlnaStack*>(userData)->dmpEventHandler(player, event, object);
}

// The context of one follow-me, counted: the caller holds one share and the kit's play
// call-back another until the play handle is closed, so a report that comes after the caller
// stopped waiting is dropped without touching the ended call.
struct AccessPlaybackData {
    ZidadSemaphore semaphore;
    bool result = false;
    bool abandoned = false;
    int shares = 2;

    void release() {
        if (--shares == 0) delete this;
    }
};

int playCallback(void*, int event, void* context, void*) {
    AccessPlaybackData* data = static_cast<AccessPlaybackData*>(context);
    switch (event) {
    case DLNA_PLAY_OPENED:
    case DLNA_PLAY_PLAYING:
    case DLNA_PLAY_JUMPED:
        data->result = true;
        break;
    case DLNA_PLAY_OPEN_FAILED:
    case DLNA_PLAY_PLAY_FAILED:
    case DLNA_PLAY_JUMP_FAILED:
    case DLNA_PLAY_RENDERER_GONE:
        data->result = false;
        break;
    default:
        return 0;
    }
    if (!data->abandoned) data->semaphore.signal();
    return 0;
}

// Keeps at most AccessDlnaStack::MAX_DOWNLOAD_BYTES: one byte more refuses the write, which ends
// the transfer with an error.
class LimitedMemorySink : public AnyDataSink {
public:
    explicit LimitedMemorySink(GrowableBuffer& buffer) : m_buffer(buffer) {}
    void writeStart(unsigned, bool) override {}
    unsigned write(const void* bytes, unsigned n) override {
        if (n == 0) return 0;
        if (n > AccessDlnaStack::MAX_DOWNLOAD_BYTES - m_buffer.size()) {
            m_refused = true;
            return 0;
        }
        return m_buffer.append(bytes, n) ? n : 0;
    }
    bool refused() const { return m_refused; }

private:
    GrowableBuffer& m_buffer;
    bool m_refused = false;
};

}  // namespace

AnyDlnaStack* createDlnaStack(DlnaPublisher& publisher, AnyIPSettingsPublisher& ipSettings) {
    AccessDlnaStack* stack = new AccessDlnaStack(publisher, ipSettings);
    if (stack->initialise()) return stack;
    delete stack;
    return nullptr;
}

AccessDlnaStack::AccessDlnaStack(DlnaPublisher& publisher, AnyIPSettingsPublisher& ipSettings)
    : m_publisher(publisher), m_ipSettings(ipSettings), m_eventManager(nullptr), m_progress(nullptr), m_player(nullptr),
      m_renderer(nullptr), m_parameters{}, m_rendererRunning(false), m_ownsHttpInitialisation(false), m_controlTask(nullptr) {}

AccessDlnaStack::~AccessDlnaStack() {
    // First, with no DLNA lock held: the publisher's lock is always taken before the progress lock.
    if (m_relayRegistered) m_ipSettings.deregisterListener(&m_relay);
    {
        DlnaProgressLock lock(m_progress);
        m_servers.clear();
        m_renderers.clear();
        m_printers.clear();
    }
    if (m_eventManager != nullptr) {
        stopServer();
        if (m_player != nullptr) {
            dlnaDmpClose(m_player);
            dlnaDmpDelete(m_player);
            m_player = nullptr;
        }
        m_eventManager->stop();
        delete m_eventManager;
        m_eventManager = nullptr;
        m_progress = nullptr;
    }
    if (m_ownsHttpInitialisation) Curl::Wrapper::instance().destroy();
}

bool AccessDlnaStack::initialise() {
    if (!Curl::Wrapper::instance().initialised()) {
        if (!Curl::Wrapper::instance().initialise()) return false;
        m_ownsHttpInitialisation = true;
    }
    DlnaEventManager* manager = new DlnaEventManager(this);
    if (!manager->initialise() || !manager->start()) {
        delete manager;
        return false;
    }
    m_eventManager = manager;
    m_progress = manager;
    m_relay.setProgress(manager);
    m_relayRegistered = m_ipSettings.registerListener(&m_relay);
    m_parameters[0] = 0;  // the block's first word names the stack; it is read by no one here
    dlnaDmpParams_ params{m_progress, m_parameters, 1};
    m_player = dlnaDmpNew(&params, nullptr);
    if (m_player == nullptr) return false;
    if (dlnaDmpOpen(m_player, &deviceCallback, this) != 0) return false;
    dlnaDmpDeviceSearch(m_player);
    return true;
}

AnyDlnaVolumeControl* AccessDlnaStack::uiControlTask() const { return m_controlTask; }

void AccessDlnaStack::setUIControlTask(AnyDlnaVolumeControl* task) {
    DlnaProgressLock lock(m_progress);
    m_controlTask = task;
}

void AccessDlnaStack::getMediaServers(VectorOfIVRADlnaDevicePtr& out) {
    DlnaProgressLock lock(m_progress);
    out = m_servers;
}

void AccessDlnaStack::getMediaRenderers(VectorOfIVRADlnaDevicePtr& out) {
    DlnaProgressLock lock(m_progress);
    out = m_renderers;
    if (!m_rendererRunning) return;
    for (auto it = out.begin(); it != out.end();) {
        const char* udn = static_cast<AccessDlnaDevice*>(it->get())->getUuid();
        if (udn != nullptr && m_udn == UString(udn))
            it = out.erase(it);
        else
            ++it;
    }
}

void AccessDlnaStack::getMediaPrinters(VectorOfIVRADlnaDevicePtr& out) {
    DlnaProgressLock lock(m_progress);
    out = m_printers;
}

int AccessDlnaStack::dmpEventHandler(void* player, int event, void* object) {
    if (event == DLNA_DMP_DEVICES_AVAILABLE) {
        int count = dlnaDmpDeviceCount(player);
        bool added = false;
        for (int i = 0; i < count; ++i) {
            void* handle = nullptr;
            if (dlnaDmpDeviceList(player, &handle, i, 1) != 0) return 0;
            int type = dlnaDmpDeviceType(handle);
            if (type == DLNA_DEVICE_TYPE_MEDIA_SERVER || type == DLNA_DEVICE_TYPE_MEDIA_SERVER_2)
                added = addDeviceIfNotExist(m_servers, handle) || added;
            else if (type == DLNA_DEVICE_TYPE_PRINTER)
                added = addDeviceIfNotExist(m_printers, handle) || added;
            else if (type == DLNA_DEVICE_TYPE_MEDIA_RENDERER)
                added = addDeviceIfNotExist(m_renderers, handle) || added;
            else
                dlnaDmpObjectClose(handle);
        }
        if (added) m_publisher.dlnaDeviceDetected();
    } else if (event == DLNA_DMP_DEVICE_GONE || event == DLNA_DMP_DEVICE_BYEBYE) {
        int type = dlnaDmpDeviceType(object);
        VectorOfIVRADlnaDevicePtr* list = nullptr;
        if (type == DLNA_DEVICE_TYPE_MEDIA_SERVER || type == DLNA_DEVICE_TYPE_MEDIA_SERVER_2)
            list = &m_servers;
        else if (type == DLNA_DEVICE_TYPE_MEDIA_RENDERER)
            list = &m_renderers;
        else if (type == DLNA_DEVICE_TYPE_PRINTER)
            list = &m_printers;
        if (list == nullptr) {
            dlnaDmpObjectClose(object);
            return 0;
        }
        if (removeDevice(*list, object)) m_publisher.dlnaDeviceRemoved();
    }
    return 0;
}

bool AccessDlnaStack::addDeviceIfNotExist(VectorOfIVRADlnaDevicePtr& list, void* handle) {
    for (const IVRADlnaDevicePtr& device : list)
        if (static_cast<AccessDlnaDevice*>(device.get())->getAccessHandle() == handle) return false;
    list.push_back(IVRADlnaDevicePtr(new AccessDlnaDevice(handle, *this)));
    return true;
}

bool AccessDlnaStack::removeDevice(VectorOfIVRADlnaDevicePtr& list, void* handle) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        AccessDlnaDevice* device = static_cast<AccessDlnaDevice*>(it->get());
        if (device->getAccessHandle() != handle) continue;
        device->markRemoved();
        list.erase(it);
        return true;
    }
    return false;
}

bool AccessDlnaStack::startPlay(const IVRADlnaDevicePtr& renderer, const IVRADlnaMediaObjectPtr& object, int startSeconds) {
    if (renderer.isNull() || object.isNull()) return false;
    AccessPlaybackData* data = new AccessPlaybackData;
    if (!data->semaphore.initialise(0)) {
        delete data;
        return false;
    }
    void* objectHandle = static_cast<AccessDlnaMediaObject*>(object.get())->getAccessHandle();
    void* rendererHandle = static_cast<AccessDlnaDevice*>(renderer.get())->getAccessHandle();
    void* play = dlnaDmpPlayOpen(objectHandle, &playCallback, data, rendererHandle, 0);
    if (play == nullptr) {
        delete data;
        return false;
    }
    // Each answer is waited for at most START_PLAY_STEP_MS; a jump follows whatever the open
    // reported, and its answer decides.
    bool answered = data->semaphore.waitTimeout(START_PLAY_STEP_MS);
    bool result = false;
    if (answered) {
        DlnaProgressLock lock(m_progress);
        result = data->result;
    }
    if (answered && startSeconds != 0) {
        dlnaSeek_ seek{1, 0, startSeconds / 3600, static_cast<uint8_t>((startSeconds % 3600) / 60),
                       static_cast<uint8_t>(startSeconds % 60), 0};
        result = dlnaDmpPlayJump(play, &seek) == 0 && data->semaphore.waitTimeout(START_PLAY_STEP_MS);
        if (result) {
            DlnaProgressLock lock(m_progress);
            result = data->result;
        }
    }
    DlnaProgressLock lock(m_progress);
    data->abandoned = true;
    dlnaDmpPlayClose(play);
    // The kit's share goes with the closed play (no call-back reaches it any more), then ours.
    --data->shares;
    data->release();
    return result;
}

bool AccessDlnaStack::print(const IVRADlnaDevicePtr& printer, const IVRADlnaMediaObjectPtr& object) {
    if (object.isNull() || printer.isNull()) return false;
    return static_cast<AccessDlnaMediaObject*>(object.get())->getBestImageUri(1280, 1024) != nullptr;
}

bool AccessDlnaStack::getMediaPlaybackUrl(const IVRADlnaMediaObjectPtr& object, UString& url, UString& protocolInfo, int) {
    url.clear();
    protocolInfo.clear();
    if (object.isNull()) return false;
    dlnaResource_ record{};
    if (dlnaDmpObjectPropResList(static_cast<AccessDlnaMediaObject*>(object.get())->getAccessHandle(), &record, 1, 0) != 1) return false;
    url = record.uri != nullptr ? record.uri : "";
    protocolInfo = record.protocolInfo != nullptr ? record.protocolInfo : "";
    return true;
}

bool AccessDlnaStack::getDuration(const IVRADlnaMediaObjectPtr& object, unsigned* seconds) {
    if (object.isNull()) {
        if (seconds != nullptr) *seconds = 0;
        return false;
    }
    return static_cast<AccessDlnaMediaObject*>(object.get())->getDuration(seconds);
}

bool AccessDlnaStack::getFileDetails(const IVRADlnaMediaObjectPtr& object, MediaFileDetails& details) {
    if (object.isNull()) return false;
    AccessDlnaMediaObject* o = static_cast<AccessDlnaMediaObject*>(object.get());
    void* handle = o->getAccessHandle();
    if (handle == nullptr) return false;
    struct Property {
        const char* name;
        MediaFileDetails::Text text;
    };
    const Property properties[] = {
        {"upnp:artist", MediaFileDetails::ARTIST}, {"dc:title", MediaFileDetails::TITLE},  {"upnp:description", MediaFileDetails::DESCRIPTION},
        {"upnp:album", MediaFileDetails::ALBUM},   {"dc:date", MediaFileDetails::DATE},    {"upnp:genre", MediaFileDetails::GENRE},
    };
    for (const Property& p : properties) {
        const char* value = dlnaDmpObjectPropGet(handle, p.name);
        if (value != nullptr) details.setText(p.text, UString(value));
    }
    unsigned seconds = 0;
    if (o->getDuration(&seconds)) details.setDuration(seconds);
    return true;
}

bool AccessDlnaStack::downloadToMemory(const char* uri, char** data, unsigned* length) {
    if (uri == nullptr) return false;
    // Pictures come from addresses a server or a controller names: plain web addresses only.
    if (strncasecmp(uri, "http://", 7) != 0 && strncasecmp(uri, "https://", 8) != 0) return false;
    GrowableBuffer buffer;
    LimitedMemorySink sink(buffer);
    Curl::EasyWrapper easy;
    if (!easy.create()) return false;
    long responseCode = 0;
    Curl::Status status = easy.get(uri, nullptr, &responseCode, nullptr, &sink);
    if (status != Curl::STATUS_OK || responseCode != 200 || sink.refused()) return false;
    buffer.stealBuffer(data, length);
    return true;
}

bool AccessDlnaStack::downloadImage(const IVRADlnaMediaObjectPtr& object, unsigned width, unsigned height, char** data,
                                    unsigned* length) {
    if (data == nullptr || length == nullptr) return false;
    *data = nullptr;
    *length = 0;
    if (object.isNull()) return false;
    const char* uri = static_cast<AccessDlnaMediaObject*>(object.get())->getBestImageUri(width, height);
    if (uri == nullptr) return false;
    std::string copy = uri;
    return downloadToMemory(copy.c_str(), data, length);
}

bool AccessDlnaStack::downloadDmrImage(const IVRADlnaDmrSessionPtr& session, unsigned, unsigned, char** data, unsigned* length) {
    if (data == nullptr || length == nullptr) return false;
    *data = nullptr;
    *length = 0;
    if (session.isNull()) return false;
    UString uri = session->getUrl();
    if (uri.isEmpty()) return false;
    return downloadToMemory(uri.charArray(), data, length);
}

const char* AccessDlnaStack::userAgentText() {
    static char buffer[50];
    return dlnaSystemGetPropertyPeer(1, buffer, sizeof buffer) == -1 ? nullptr : buffer;
}

UString AccessDlnaStack::getDlnaUserAgent() {
    const char* text = userAgentText();
    return text != nullptr ? UString(text) : UString();
}

// ---- The box's renderer ----

UString AccessDlnaStack::udnFor(const uint8_t mac[6]) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%02x%02x%02x%02x%02x%02x", kUdnPrefix, mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]);
    return UString(text);
}

bool AccessDlnaStack::generateUuid() {
    uint8_t node[6];
    if (ZAZ_GetNodeIdForUUID(node) != 1) return false;
    m_udn = udnFor(node);
    return true;
}

UString AccessDlnaStack::defaultDeviceName(const uint8_t mac[6], const UString& alphabet, int length) {
    unsigned base = alphabet.length();
    if (base < 2) return UString();
    uint64_t value = 0;
    for (int i = 0; i < 6; ++i) value = (value << 8) | mac[i];
    uint64_t limit = (uint64_t(1) << 48) - 1;
    std::vector<unsigned> digits;  // least significant first
    do {
        digits.push_back(static_cast<unsigned>(value % base));
        value /= base;
        limit /= base;
    } while (limit != 0);
    size_t kept = length > 0 && static_cast<size_t>(length) < digits.size() ? static_cast<size_t>(length) : digits.size();
    UString result;
    for (size_t i = kept; i-- > 0;) result += alphabet.mid(digits[i], 1);
    return result;
}

UString AccessDlnaStack::generateDefaultDeviceName(const UString& alphabet, int length) {
    uint8_t node[6];
    if (alphabet.length() < 2 || ZAZ_GetNodeIdForUUID(node) != 1) return UString();
    return defaultDeviceName(node, alphabet, length);
}

bool AccessDlnaStack::startServer(const IVRADlnaDeviceIdentification& id) {
    DlnaProgressLock lock(m_progress);
    if (m_renderer != nullptr) return false;
    if (id.friendlyName.isEmpty() || id.manufacturer.isEmpty() || id.modelName.isEmpty() || !generateUuid()) return false;
    namespace D = DlnaRendererDescription;
    quolt::String description(D::deviceDescription(id, m_udn.charArray()).c_str());
    DlnaFilesystem& files = DlnaFilesystem::instance();
    struct Registration {
        const char* path;
        DlnaMemoryFile* file;
    };
    Registration registrations[] = {
        {D::kDescriptionPath, new DlnaMemoryFile(D::kDescriptionPath, &description)},
        {D::kTransportPath, new DlnaMemoryFile(D::kTransportPath, D::transportDescription().data(), D::transportDescription().size())},
        {D::kConnectionManagerPath, new DlnaMemoryFile(D::kConnectionManagerPath, D::connectionManagerDescription().data(),
                                                       D::connectionManagerDescription().size())},
        {D::kRenderingControlPath, new DlnaMemoryFile(D::kRenderingControlPath, D::renderingControlDescription().data(),
                                                      D::renderingControlDescription().size())},
        {D::kSinkProtocolPath, new DlnaMemoryFile(D::kSinkProtocolPath, D::sinkProtocolList().data(), D::sinkProtocolList().size())},
    };
    size_t registered = 0;
    bool ok = true;
    for (Registration& r : registrations) {
        if (!ok || !files.addMemoryFile(r.file)) {
            ok = false;
            r.file->release();
            continue;
        }
        ++registered;
    }
    if (ok) {
        m_renderer = dlnaDmrAlloc(m_progress, 0, D::port(), D::kDirectory, D::kDescriptionFile);
        ok = m_renderer != nullptr && dlnaDmrStart(m_renderer) == 0;
    }
    if (ok) {
        m_rendererRunning = true;
        return true;
    }
    if (m_renderer != nullptr) {
        dlnaDmrFree(m_renderer);
        m_renderer = nullptr;
    }
    for (size_t i = 0; i < registered; ++i) files.removeMemoryFile(registrations[i].path);
    return false;
}

void AccessDlnaStack::stopServer() {
    DlnaProgressLock lock(m_progress);
    if (m_renderer != nullptr) {
        dlnaDmrStop(m_renderer);
        dlnaDmrFree(m_renderer);
        m_renderer = nullptr;
    }
    namespace D = DlnaRendererDescription;
    const char* paths[] = {D::kDescriptionPath, D::kTransportPath, D::kConnectionManagerPath, D::kRenderingControlPath, D::kSinkProtocolPath};
    for (const char* path : paths) DlnaFilesystem::instance().removeMemoryFile(path);
    m_rendererRunning = false;
}
