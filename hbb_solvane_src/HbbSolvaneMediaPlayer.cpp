#include "hbb_solvane_src/HbbSolvaneMediaPlayer.h"

#include "hbb_solvane_src/HbbControlApiAccess.h"
#include "hbb_solvane_src/HbbPlayerStatusCommand.h"
#include "hbb_src/HbbDvbInterfaces.h"
#include "ivra/AnyMediaPlayerInterface.h"
#include "ivra/publishers/AnyMediaPlayerPublisher.h"
#include "media/MediaPlayerParam.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltTracer.h"

#include <climits>
#include <new>

namespace {

QuoltTracer s_tracer("hbb_solvane_src/mediaplayer", false);

}  // namespace

const char* const HbbSolvaneMediaPlayer::kUserAgent =
    "HbbTV/1.1.1 (; PRADIK; TV KT41; 1.0; 1.0;) CE-HTML/1.0 LOH; NetFront/4.1";

HbbSolvaneMediaPlayer::HbbSolvaneMediaPlayer(AnyHbbPlayerHost& host, AnyMediaPlayerPublisher* publisher,
                                             AnyHbbBroadcastClient* client)
    : m_host(host), m_publisher(publisher), m_client(client) {}

HbbSolvaneMediaPlayer::~HbbSolvaneMediaPlayer() {
    if (m_registered) m_publisher->deregisterListener(this);
    if (m_thread.isStarted() && !m_thread.isTerminated()) m_thread.terminateAndWaitForExit();
    if (m_mutex.isInitialised()) {
        ZidadMutexLock lock(m_mutex);
        giveBackInterface();
        delete m_current;
        m_current = nullptr;
    }
}

bool HbbSolvaneMediaPlayer::initialise() {
    if (!m_mutex.initialise()) return false;
    if (!m_thread.isStarted() && !m_thread.initialise("HbbSolvaneMP", 3, 0x4000, 256)) return false;
    if (!m_registered && m_publisher != nullptr) m_registered = m_publisher->registerListener(this);
    return true;
}

// Tables.

HBB_MediaPlayerStatus HbbSolvaneMediaPlayer::statusOf(int status) {
    static const HBB_MediaPlayerStatus kStatus[] = {HBB_MP_PLAYING, HBB_MP_FINISHED, HBB_MP_FINISHED, HBB_MP_STOPPED,
                                                    HBB_MP_ERROR,   HBB_MP_STOPPED,  HBB_MP_STOPPED,  HBB_MP_STOPPED,
                                                    HBB_MP_STOPPED, HBB_MP_PLAYING,  HBB_MP_BUFFERING, HBB_MP_ERROR};
    return status >= 0 && status < 12 ? kStatus[status] : HBB_MP_STOPPED;
}

int HbbSolvaneMediaPlayer::errorOf(int error) {
    static const int kError[] = {HBB_MP_NO_ERROR_INFORMATION, 0, 1, 3, 4, 5, 6, 2};
    return error >= 0 && error < 8 ? kError[error] : HBB_MP_NO_ERROR_INFORMATION;
}

ZAZ_MediaPlayerStreamType HbbSolvaneMediaPlayer::streamTypeOf(HBB_ComponentType type) {
    switch (type) {
        case HBB_COMPONENT_VIDEO: return ZAZ_MP_STREAM_VIDEO;
        case HBB_COMPONENT_AUDIO: return ZAZ_MP_STREAM_AUDIO;
        case HBB_COMPONENT_SUBTITLE: return ZAZ_MP_STREAM_EXTERNAL_SUBTITLE;
        default: return ZAZ_MediaPlayerStreamType(6);
    }
}

bool HbbSolvaneMediaPlayer::canPlayType(const char* type, int, const char**) {
    return type != nullptr && ZAZ_MediaPlayerCanPlayType(type) == 1;
}

// Handles and the interface (each with the mutex held).

HBB_DVB_MPHandle* HbbSolvaneMediaPlayer::newCurrentHandle(unsigned id) {
    HBB_DVB_MPHandle* handle = new (std::nothrow) HBB_DVB_MPHandle;
    if (handle == nullptr) return nullptr;
    handle->id = id;
    m_current = handle;
    return handle;
}

void HbbSolvaneMediaPlayer::freeHandle(HBB_DVB_MPHandle* handle) {
    if (handle == m_current) m_current = nullptr;
    delete handle;
}

void HbbSolvaneMediaPlayer::setCallback(HBB_MediaPlayerStatusCallback callback, void* userData) {
    m_callback = callback;
    m_userData = userData;
}

void HbbSolvaneMediaPlayer::giveBackInterface() {
    if (m_player == nullptr) return;
    setCallback(nullptr, nullptr);
    m_player->stop();
    m_host.releaseMediaPlayerInterface(m_player);
    m_player = nullptr;
}

void HbbSolvaneMediaPlayer::waitForServiceStatus(int wanted) {
    for (int ask = 1; ask <= kWaitAsks; ++ask) {
        if (m_host.serviceStatus() == wanted) return;
        if (ask < kWaitAsks) m_host.sleepMs(kWaitStepMs);
    }
    trace_output(&s_tracer, 2, 1, 0, trace_string("service status %d did not come; going on\n", wanted));
}

// Borrowing the media player.

HBB_DVB_MPHandle* HbbSolvaneMediaPlayer::requestMediaPlayerResource(unsigned id) {
    ZidadMutexLock lock(m_mutex);
    bool stoppedNow = false;
    if (m_player == nullptr && m_host.serviceStatus() != 3) {
        m_broadcastStopped = true;
        stoppedNow = true;
        if (m_client != nullptr) m_client->stopCurrentChannel();
    }
    if (m_player == nullptr) {
        waitForServiceStatus(3);
        m_player = m_host.requestMediaPlayerInterface();
        if (m_player == nullptr) {
            // Nothing will give the interface back, so nothing would bring the broadcast back.
            trace_output(&s_tracer, 2, 1, 0, trace_string("no media player interface for resource %u\n", id));
            if (stoppedNow && m_client != nullptr) m_client->selectChannel(HBB_DVB_RESELECT_THROUGH_UI, -1);
            if (stoppedNow) m_broadcastStopped = false;
            return nullptr;
        }
    }
    HBB_DVB_MPHandle* handle = newCurrentHandle(id);
    m_details.clearTextsAndDuration();
    m_details.clearStreams();
    m_detailsUrl = UString();
    return handle;
}

void HbbSolvaneMediaPlayer::releaseMediaPlayerResource(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    if (m_player != nullptr && isCurrent(handle)) {
        giveBackInterface();
        if (m_broadcastStopped && m_client != nullptr) {
            m_broadcastStopped = false;
            m_client->selectChannel(HBB_DVB_RESELECT_THROUGH_UI, -1);
        }
        waitForServiceStatus(0);
    }
    freeHandle(handle);
}

bool HbbSolvaneMediaPlayer::broadcastStopped() {
    ZidadMutexLock lock(m_mutex);
    return m_broadcastStopped;
}

// Playback.

int HbbSolvaneMediaPlayer::play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) {
    ZidadMutexLock lock(m_mutex);
    if (!isCurrent(handle)) return false;
    setCallback(callback, userData);
    return m_player != nullptr && m_player->play(false);
}

int HbbSolvaneMediaPlayer::stop(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    if (isCurrent(handle)) {
        setCallback(nullptr, nullptr);
        if (m_player != nullptr) m_player->stop();
        m_details.clearTextsAndDuration();
        m_details.clearStreams();
        m_detailsUrl = UString();
    }
    return true;
}

int HbbSolvaneMediaPlayer::getError(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_player != nullptr ? errorOf(m_player->getError()) : HBB_MP_NO_ERROR_INFORMATION;
}

bool HbbSolvaneMediaPlayer::setPosition(HBB_DVB_MPHandle* handle, int positionMs) {
    ZidadMutexLock lock(m_mutex);
    if (!isCurrent(handle) || m_player == nullptr || positionMs < 0) return false;
    return m_player->setPosition(unsigned(positionMs / 1000));
}

namespace {

// The media player interface counts whole seconds; the HbbTV side milliseconds (positions set,
// file details' durations, positions and durations read), at most the largest int.
int millisecondsOf(unsigned seconds) {
    const unsigned long long ms = static_cast<unsigned long long>(seconds) * 1000ull;
    return ms > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : int(ms);
}

}  // namespace

int HbbSolvaneMediaPlayer::getPosition(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    unsigned position = 0;
    return isCurrent(handle) && m_player != nullptr && m_player->getPosition(&position) ? millisecondsOf(position) : 0;
}

int HbbSolvaneMediaPlayer::getDuration(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    unsigned duration = 0;
    return isCurrent(handle) && m_player != nullptr && m_player->getDuration(&duration) ? millisecondsOf(duration) : 0;
}

bool HbbSolvaneMediaPlayer::setPlaybackSpeed(HBB_DVB_MPHandle* handle, int speed) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_player != nullptr && m_player->setSpeed(speed);
}

int HbbSolvaneMediaPlayer::getPlaybackSpeed(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_player != nullptr ? m_player->getSpeed() : 0;
}

int HbbSolvaneMediaPlayer::getTotalPlaybackTime(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_player != nullptr ? int(m_player->getTotalPlaybackTime()) : 0;
}

// File details and components.

bool HbbSolvaneMediaPlayer::readDetails(const char* url) {
    if (m_detailsUrl == UString(url)) return false;
    m_details.clearTextsAndDuration();
    m_details.clearStreams();
    if (!m_player->getFileDetails(url, m_details, nullptr)) return false;
    m_detailsUrl = UString(url);
    return true;
}

bool HbbSolvaneMediaPlayer::getFileDetails(HBB_DVB_MPHandle* handle, const char* url, HBB_MediaFileDetails* out) {
    ZidadMutexLock lock(m_mutex);
    if (!isCurrent(handle) || m_player == nullptr || url == nullptr || out == nullptr) return false;
    MediaPlayerCharParam userAgent(ZAZ_MP_PARAM_USER_AGENT, kUserAgent);
    MediaPlayerBoolParam monitor(ZAZ_MP_PARAM_BUFFER_MONITOR, true);
    MediaPlayerIntParam buffering(ZAZ_MP_PARAM_BUFFERING, 2);
    MediaPlayerIntParam timeout(ZAZ_MP_PARAM_NETWORK_TIMEOUT, 10);
    m_player->setParam(&userAgent);
    m_player->setParam(&monitor);
    m_player->setParam(&buffering);
    m_player->setParam(&timeout);
    const bool read = readDetails(url);
    out->durationMs = int32_t(m_details.duration() * 1000);
    out->numberOfStreams = uint32_t(m_details.streams().size());
    return read;
}

bool HbbSolvaneMediaPlayer::getComponents(HBB_DVB_MPHandle* handle, const char* url, HBB_ComponentType type,
                                          HBB_AVComponentList* list) {
    ZidadMutexLock lock(m_mutex);
    if (!isCurrent(handle) || m_player == nullptr || url == nullptr || list == nullptr) return false;
    readDetails(url);
    const ZAZ_MediaPlayerStreamType wanted = streamTypeOf(type);
    int count = 0;
    for (const MediaPlayerStreamDetails& stream : m_details.streams()) {
        if (count == HBB_MAX_AV_COMPONENTS) break;
        if (stream.type != wanted) continue;
        HBB_AVComponent& component = list->components[count++];
        component.type = type;
        component.aspectRatio = 1;
        component.index = stream.number;
        const char* language = stream.description.charArray();
        int i = 0;
        for (; i < 3 && language != nullptr && language[i] != '\0'; ++i) component.language[i] = language[i];
        for (; i < 4; ++i) component.language[i] = '\0';
    }
    list->count = count;
    return true;
}

bool HbbSolvaneMediaPlayer::selectStream(const char* url, const HBB_AVComponent& component, int index) {
    return url != nullptr && m_player->selectStream(url, streamTypeOf(component.type), index, nullptr);
}

bool HbbSolvaneMediaPlayer::selectComponent(HBB_DVB_MPHandle* handle, const char* url, const HBB_AVComponent& component) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_player != nullptr && selectStream(url, component, component.index);
}

bool HbbSolvaneMediaPlayer::deselectComponent(HBB_DVB_MPHandle* handle, const char* url,
                                              const HBB_AVComponent& component) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_player != nullptr && selectStream(url, component, -1);
}

// Call-backs and the status relay.

void HbbSolvaneMediaPlayer::registerMediaPlayerStatusCallback(HBB_DVB_MPHandle* handle,
                                                              HBB_MediaPlayerStatusCallback callback, void* userData) {
    ZidadMutexLock lock(m_mutex);
    if (isCurrent(handle)) setCallback(callback, userData);
}

void HbbSolvaneMediaPlayer::deregisterMediaPlayerStatusCallback(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    if (isCurrent(handle)) setCallback(nullptr, nullptr);
}

void HbbSolvaneMediaPlayer::mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType) {
    HbbPlayerStatusCommand<HbbSolvaneMediaPlayer>::post(m_thread, *this, statusOf(int(status)));
}

void HbbSolvaneMediaPlayer::deliverStatus(HBB_MediaPlayerStatus status) {
    ZidadMutexLock lock(m_mutex);
    if (m_callback != nullptr) m_callback(status, m_userData);
}

// The portal's player: the broadcast stays as it is.

HBB_DVB_MPHandle* PortalSolvaneMediaPlayer::requestMediaPlayerResource(unsigned id) {
    ZidadMutexLock lock(m_mutex);
    if (m_player == nullptr) m_player = m_host.requestMediaPlayerInterface();
    if (m_player == nullptr) return nullptr;
    return newCurrentHandle(id);
}

void PortalSolvaneMediaPlayer::releaseMediaPlayerResource(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    if (m_player != nullptr && isCurrent(handle)) giveBackInterface();
    freeHandle(handle);
}

bool PortalSolvaneMediaPlayer::selectComponent(HBB_DVB_MPHandle* handle, const char* url,
                                               const HBB_AVComponent& component) {
    ZidadMutexLock lock(m_mutex);
    if (!isCurrent(handle) || m_player == nullptr) return false;
    const bool selected = selectStream(url, component, component.index);
    int buffering = -1;
    if (component.type == HBB_COMPONENT_AUDIO || component.type == HBB_COMPONENT_SUBTITLE) {
        buffering = 0;
    } else if (component.type == HBB_COMPONENT_VIDEO && Profile_GetPortalMode() == 2) {
        buffering = 2;
    }
    if (buffering < 0) return selected;
    MediaPlayerIntParam parameter(ZAZ_MP_PARAM_BUFFERING, buffering);
    const bool set = m_player->setParam(&parameter);
    return selected && set;
}
