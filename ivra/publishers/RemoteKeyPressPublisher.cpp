#include "ivra/publishers/RemoteKeyPressPublisher.h"

#include "ivra/publishers/RemoteKeyPressResultCallback.h"
#include "profile/ProfileAccessors.h"
#include "utilities/QuoltTracer.h"

#include <memory>
#include <new>

namespace {

QuoltTracer s_tracer("ivra/RemoteKeyPressPublisher", false);

// A fresh call-back, or null when it cannot be made.
RemoteKeyPressResultCallback* newCallback() {
    std::unique_ptr<RemoteKeyPressResultCallback> callback(new (std::nothrow) RemoteKeyPressResultCallback);
    if (callback == nullptr || !callback->initialise()) return nullptr;
    return callback.release();
}

unsigned settingTimeout() {
    int timeout = Profile_GetRemoteKeyAnswerTimeout();
    return timeout > 0 ? static_cast<unsigned>(timeout) : 0u;
}

}  // namespace

RemoteKeyPressPublisher::RemoteKeyPressPublisher() : RemoteKeyPressPublisher(settingTimeout()) {}

RemoteKeyPressPublisher::RemoteKeyPressPublisher(unsigned answerTimeoutMs) : m_answerTimeoutMs(answerTimeoutMs) {
    m_mutex.initialise();
}

RemoteKeyPressPublisher::~RemoteKeyPressPublisher() {}

std::vector<AnyRemoteKeyPressListener*>::iterator RemoteKeyPressPublisher::findListener(AnyRemoteKeyPressListener* listener) {
    auto entry = m_listeners.begin();
    while (entry != m_listeners.end() && *entry != listener) ++entry;
    return entry;
}

bool RemoteKeyPressPublisher::registerListener(AnyRemoteKeyPressListener* listener) {
    ZidadMutexLock lock(m_mutex);
    if (findListener(listener) != m_listeners.end()) return false;
    m_listeners.push_back(listener);
    return true;
}

bool RemoteKeyPressPublisher::deregisterListener(AnyRemoteKeyPressListener* listener) {
    ZidadMutexLock lock(m_mutex);
    auto entry = findListener(listener);
    if (entry == m_listeners.end()) return false;
    m_listeners.erase(entry);
    return true;
}

bool RemoteKeyPressPublisher::remoteKeyPress(ZAZ_keypressId key) {
    RemoteKeyPressResultCallback* callback = newCallback();
    if (callback == nullptr) return false;
    std::vector<AnyRemoteKeyPressListener*> snapshot;
    {
        ZidadMutexLock lock(m_mutex);
        snapshot = m_listeners;
    }
    bool handled = false;
    for (AnyRemoteKeyPressListener* listener : snapshot) {
        if (callback == nullptr) {
            // The previous listener kept its call-back; this one gets a new one.
            callback = newCallback();
            if (callback == nullptr) return false;
        }
        {
            ZidadMutexLock lock(m_mutex);
            if (findListener(listener) == m_listeners.end()) continue;
            listener->remoteKeyPress(key, *callback);
        }
        bool answer = false;
        if (!callback->waitFor(m_answerTimeoutMs, answer)) {
            // No answer in time: not handled; the call-back now belongs to the late answer.
            callback = nullptr;
            continue;
        }
        if (answer) {
            handled = true;
            break;
        }
    }
    delete callback;
    return handled;
}
