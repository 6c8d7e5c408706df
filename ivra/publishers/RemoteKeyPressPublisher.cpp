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

RemoteKeyPressPublisher::RemoteKeyPressPublisher(unsigned answerTimeoutMs) : m_answerTimeoutMs(answerTimeoutMs) {}

RemoteKeyPressPublisher::~RemoteKeyPressPublisher() {}

bool RemoteKeyPressPublisher::registerListener(AnyRemoteKeyPressListener* listener) { return m_listeners.add(listener); }

bool RemoteKeyPressPublisher::deregisterListener(AnyRemoteKeyPressListener* listener) { return m_listeners.remove(listener); }

bool RemoteKeyPressPublisher::remoteKeyPress(ZAZ_keypressId key) {
    RemoteKeyPressResultCallback* callback = newCallback();
    if (callback == nullptr) return false;
    const quolt::TypedArray<AnyRemoteKeyPressListener*> snapshot = m_listeners.snapshot();
    bool handled = false;
    for (AnyRemoteKeyPressListener* listener : snapshot) {
        if (callback == nullptr) {
            // The previous listener kept its call-back; this one gets a new one.
            callback = newCallback();
            if (callback == nullptr) return false;
        }
        {
            ZidadMutexLock lock(m_listeners.mutex());
            if (!m_listeners.containsHeld(listener)) continue;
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
