#include "ivra/publishers/RemoteKeyPressResultCallback.h"

bool RemoteKeyPressResultCallback::initialise() { return m_lock.initialise() && m_semaphore.initialise(0); }

void RemoteKeyPressResultCallback::keyPressHandled(bool handled) {
    bool abandoned;
    {
        ZidadMutexLock lock(m_lock);
        abandoned = m_abandoned;
        if (!abandoned) {
            m_handled = handled;
            m_answered = true;
            m_semaphore.signal();
        }
    }
    if (abandoned) delete this;
}

bool RemoteKeyPressResultCallback::wait() {
    m_semaphore.wait();
    ZidadMutexLock lock(m_lock);
    m_answered = false;
    return m_handled;
}

bool RemoteKeyPressResultCallback::waitFor(unsigned timeoutMs, bool& handled) {
    if (timeoutMs == 0) {
        handled = wait();
        return true;
    }
    bool signalled = m_semaphore.waitTimeout(timeoutMs);
    ZidadMutexLock lock(m_lock);
    if (!signalled && m_answered) {
        // The answer came between the time-out and the lock: its unit is there to take.
        m_semaphore.wait();
        signalled = true;
    }
    if (signalled) {
        m_answered = false;
        handled = m_handled;
        return true;
    }
    m_abandoned = true;
    return false;
}
