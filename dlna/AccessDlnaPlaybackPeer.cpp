#include "dlna/AccessDlnaPlaybackPeer.h"

#include "dlna/AccessDlnaStack.h"
#include "dlna/DlnaProgressLock.h"
#include "ivra/AnyDlnaPlaybackInformation.h"

#include <climits>

namespace {

const char* text(const char* value) { return value != nullptr ? value : ""; }

}  // namespace

AccessDlnaPlaybackPeer::AccessDlnaPlaybackPeer(DlnaEventManager* progress, dlnaPlayerCallback_ callback, void* userData,
                                               DlnaPublisher& publisher, const char* uri, const char* mimeType,
                                               const char* protocolInfo, const char* title, int kind)
    : m_handle(nullptr), m_progress(progress), m_callback(callback), m_userData(userData), m_publisher(publisher), m_uri(text(uri)),
      m_mimeType(text(mimeType)), m_protocolInfo(text(protocolInfo)), m_title(text(title)), m_kind(kind), m_info(nullptr) {}

void AccessDlnaPlaybackPeer::setPlaybackInformation(AnyDlnaPlaybackInformation* info) {
    DlnaProgressLock lock(m_progress);
    m_info = info;
}

bool AccessDlnaPlaybackPeer::initialise(IVRADlnaDmrSessionPtr* handle) {
    m_handle = handle;
    return publish(IVRADlnaDmrRequest::PLAY_ITEM, 0, 0, zidad_uint64s{0, 0});
}

void AccessDlnaPlaybackPeer::closedByAccess() {
    DlnaProgressLock lock(m_progress);
    m_handle = nullptr;
    m_callback = nullptr;
}

bool AccessDlnaPlaybackPeer::publish(IVRADlnaDmrRequest::RequestType type, int speed, int positionMillis, zidad_uint64s bytes) {
    if (m_handle == nullptr) return false;
    IVRADlnaDmrRequestPtr request(new AccessDlnaDmrRequest(type, *m_handle, speed, positionMillis, bytes));
    m_publisher.dmrRequest(request);
    return true;
}

bool AccessDlnaPlaybackPeer::setSpeed(int speed) { return publish(IVRADlnaDmrRequest::SET_SPEED, speed, 0, zidad_uint64s{0, 0}); }

bool AccessDlnaPlaybackPeer::stop() { return publish(IVRADlnaDmrRequest::STOP, 0, 0, zidad_uint64s{0, 0}); }

bool AccessDlnaPlaybackPeer::seekByTime(int seconds) {
    // The request carries milliseconds in an int: a target before the start or beyond it is refused.
    if (seconds < 0 || seconds > INT_MAX / 1000) return false;
    return publish(IVRADlnaDmrRequest::SEEK_TIME, 0, seconds * 1000, zidad_uint64s{0, 0});
}

bool AccessDlnaPlaybackPeer::seekByBytes(uint64_t bytes) {
    return publish(IVRADlnaDmrRequest::SEEK_BYTES, 0, 0,
                   zidad_uint64s{static_cast<uint32_t>(bytes >> 32), static_cast<uint32_t>(bytes & 0xFFFFFFFFu)});
}

bool AccessDlnaPlaybackPeer::getTimeSize(unsigned* value) {
    if (m_info != nullptr && m_info->getDuration(value)) return true;
    if (!isImage()) return false;
    *value = 0;
    return true;
}

bool AccessDlnaPlaybackPeer::getTimePos(unsigned* value) {
    if (m_info != nullptr && m_info->getPosition(value)) return true;
    if (!isImage()) return false;
    *value = 0;
    return true;
}

bool AccessDlnaPlaybackPeer::getByteSize(zidad_uint64s* bytes) { return m_info != nullptr && m_info->getSizeInBytes(bytes); }

bool AccessDlnaPlaybackPeer::getBytePos(zidad_uint64s* bytes) {
    if (m_info != nullptr && m_info->getPositionInBytes(bytes)) return true;
    if (!isImage()) return false;
    *bytes = zidad_uint64s{0, 0};
    return true;
}

bool AccessDlnaPlaybackPeer::getSupportedSeekModes(int* bits) {
    bool first = false;
    bool second = false;
    if (m_info == nullptr || !m_info->getSupportedSeekModes(&first, &second)) return false;
    *bits = (first ? 1 : 0) | (second ? 2 : 0);
    return true;
}

int AccessDlnaPlaybackPeer::doCallback(int event) {
    DlnaProgressLock lock(m_progress);
    if (m_callback == nullptr) return -1;
    void* parameters[6] = {m_handle, nullptr, nullptr, const_cast<char*>(m_uri.charArray()), nullptr, nullptr};
    return m_callback(event, m_userData, parameters);
}

AccessDlnaDmrRequest::AccessDlnaDmrRequest(RequestType type, const IVRADlnaDmrSessionPtr& session, int speed, int positionMillis,
                                           zidad_uint64s bytes)
    : m_type(type), m_session(session), m_speed(speed), m_positionMillis(positionMillis), m_bytes(bytes), m_answered(false) {}

int AccessDlnaDmrRequest::successEvent() const {
    switch (m_type) {
    case PLAY_ITEM:
        return 0;
    case STOP:
        return 4;
    case SET_SPEED:
        return m_speed == 1 ? 2 : m_speed == 0 ? 3 : m_speed > 1 ? 10 : 11;
    case SEEK_TIME:
        return 15;
    case SEEK_BYTES:
    default:
        return 16;
    }
}

void AccessDlnaDmrRequest::answer(int event) {
    if (m_answered) return;
    m_answered = true;
    static_cast<AccessDlnaPlaybackPeer*>(m_session.get())->doCallback(event);
}

void AccessDlnaDmrRequest::reportSuccess() { answer(successEvent()); }

void AccessDlnaDmrRequest::reportFailed() { answer(FAILURE_EVENT); }

AccessDlnaPlaybackManagerPeer::AccessDlnaPlaybackManagerPeer(DlnaEventManager* progress, dlnaPlayerCallback_ callback, void* userData)
    : m_progress(progress), m_callback(callback), m_userData(userData), m_stack(progress != nullptr ? progress->getDlnaStack() : nullptr) {}

IVRADlnaDmrSessionPtr* AccessDlnaPlaybackManagerPeer::openStream(const char* uri, const char* mimeType, const char* protocolInfo,
                                                                 const char* title, int flags, int* outFlags) {
    if (outFlags != nullptr) *outFlags = 0;
    if ((flags & 0x30) != 0 || (flags & 7) == 0 || m_stack == nullptr) return nullptr;
    AccessDlnaPlaybackPeer* session = new AccessDlnaPlaybackPeer(m_progress, m_callback, m_userData, m_stack->getDlnaPublisherInternal(),
                                                                 uri, mimeType, protocolInfo, title, flags & 7);
    IVRADlnaDmrSessionPtr* handle = new IVRADlnaDmrSessionPtr(session);
    if (session->initialise(handle)) return handle;
    delete handle;
    return nullptr;
}
