/*
 * Relays the service statuses of a tuner selection to the application's call-back. Playing
 * registers this object with the service status publisher, and each status that arrives is
 * translated by statusOf, posted to the command thread and handed on by deliverStatus. Stopping or
 * releasing the current handle ends the registration. One mutex guards the call-back, the current
 * handle and the listening flag, so initialise must succeed before the other calls.
 */
#include "hbb_solvane_src/HbbSolvaneVODServicePlayer.h"

#include "hbb_solvane_src/HbbPlayerStatusCommand.h"
#include "hbb_src/HbbDvbInterfaces.h"
#include "ivra/publishers/AnyServiceStatusPublisher.h"

#include <new>

HbbSolvaneVODServicePlayer::~HbbSolvaneVODServicePlayer() {
    if (m_mutex.isInitialised()) {
        ZidadMutexLock lock(m_mutex);
        // Leaving the publisher comes first, so that no new status is posted while the command
        // thread ends.
        withdraw();
    }
    // The lock is already given up here: a deliverStatus still running needs the mutex, and
    // waiting for the thread with it held would deadlock.
    if (m_thread.isStarted() && !m_thread.isTerminated()) m_thread.terminateAndWaitForExit();
    delete m_current;
}

bool HbbSolvaneVODServicePlayer::initialise() {
    if (!m_mutex.initialise()) return false;
    return m_thread.isStarted() || m_thread.initialise("HbbSolvaneVSM", 3, 0x4000, 256);
}

int HbbSolvaneVODServicePlayer::statusOf(int serviceStatus) {
    // Several service statuses share one player status: 2, 5 and 9 all become an error. A status
    // without a case, such as 6, gives -1 and serviceStatus drops it.
    switch (serviceStatus) {
        case 0:
        case 1: return HBB_MP_PLAYING;
        case 2:
        case 5:
        case 9: return HBB_MP_ERROR;
        case 3: return HBB_MP_STOPPED;
        case 4: return HBB_MP_FINISHED;
        case 7: return HBB_MP_BUFFERING;
        default: return -1;
    }
}

void HbbSolvaneVODServicePlayer::withdraw() {
    // The flag lets a release follow a stop without deregistering twice.
    if (m_listening && m_publisher != nullptr) m_publisher->deregisterListener(this);
    m_listening = false;
}

HBB_DVB_MPHandle* HbbSolvaneVODServicePlayer::requestMediaPlayerResource(unsigned id) {
    ZidadMutexLock lock(m_mutex);
    HBB_DVB_MPHandle* handle = new (std::nothrow) HBB_DVB_MPHandle;
    if (handle == nullptr) return nullptr;
    handle->id = id;
    m_current = handle;
    return handle;
}

void HbbSolvaneVODServicePlayer::releaseMediaPlayerResource(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    // A handle that a later request has replaced is only freed; the call-back and registration of
    // the current one stay.
    if (isCurrent(handle)) {
        withdraw();
        m_callback = nullptr;
        m_userData = nullptr;
        m_current = nullptr;
    }
    delete handle;
}

bool HbbSolvaneVODServicePlayer::setSource(const char* url) {
    ZidadMutexLock lock(m_mutex);
    m_url = UString(url != nullptr ? url : "");
    return true;
}

int HbbSolvaneVODServicePlayer::play(HBB_DVB_MPHandle* handle, HBB_MediaPlayerStatusCallback callback, void* userData) {
    ZidadMutexLock lock(m_mutex);
    if (isCurrent(handle)) {
        m_callback = callback;
        m_userData = userData;
        // A refused registration leaves the flag false, so the next play tries again.
        if (!m_listening && m_publisher != nullptr) m_listening = m_publisher->registerListener(this);
    }
    return false;
}

int HbbSolvaneVODServicePlayer::stop(HBB_DVB_MPHandle* handle) {
    ZidadMutexLock lock(m_mutex);
    // The call-back is kept, so statuses already queued on the command thread are still delivered
    // after a stop.
    if (isCurrent(handle)) withdraw();
    return false;
}

bool HbbSolvaneVODServicePlayer::getComponents(HBB_DVB_MPHandle* handle, const char*, HBB_ComponentType type,
                                               HBB_AVComponentList* list) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_client != nullptr && list != nullptr && m_client->getComponents(type, list);
}

bool HbbSolvaneVODServicePlayer::selectComponent(HBB_DVB_MPHandle* handle, const char*, const HBB_AVComponent& component) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_client != nullptr && m_client->selectComponent(component);
}

bool HbbSolvaneVODServicePlayer::deselectComponent(HBB_DVB_MPHandle* handle, const char*,
                                                   const HBB_AVComponent& component) {
    ZidadMutexLock lock(m_mutex);
    return isCurrent(handle) && m_client != nullptr && m_client->unselectComponent(component);
}

void HbbSolvaneVODServicePlayer::serviceStatus(int, int, int, DecoderSet, IVRAServiceStatus status) {
    const int mapped = statusOf(int(status));
    if (mapped < 0) return;
    HbbPlayerStatusCommand<HbbSolvaneVODServicePlayer>::post(m_thread, *this, mapped);
}

void HbbSolvaneVODServicePlayer::deliverStatus(HBB_MediaPlayerStatus status) {
    ZidadMutexLock lock(m_mutex);
    // Called with the mutex held, so once the current handle's release has returned its userData
    // is no longer used.
    if (m_callback != nullptr) m_callback(status, m_userData);
}
