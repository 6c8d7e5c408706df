// Scoped holds of an operating-system mutex or semaphore: taken on construction, given back when
// the scope ends, whichever way it ends. A null handle is neither taken nor given. And a scoped
// hold of the calling thread's wake-ups of message receivers.
#ifndef UTILITIES_OS_ZIDAD_GUARD_H
#define UTILITIES_OS_ZIDAD_GUARD_H

#include "utilities/os/zidad_os.h"

class ZidadMutexGuard {
public:
    explicit ZidadMutexGuard(ZIDAD_Mutex mutex) : m_mutex(mutex) {
        if (m_mutex != nullptr) ZIDAD_MutexLock(m_mutex);
    }
    ~ZidadMutexGuard() {
        if (m_mutex != nullptr) ZIDAD_MutexUnlock(m_mutex);
    }
    ZidadMutexGuard(const ZidadMutexGuard&) = delete;
    ZidadMutexGuard& operator=(const ZidadMutexGuard&) = delete;

private:
    ZIDAD_Mutex m_mutex;
};

// Waits on a binary semaphore used as a lock, and signals it at the end of the scope.
class ZidadSemaphoreGuard {
public:
    explicit ZidadSemaphoreGuard(ZIDAD_Semaphore semaphore) : m_semaphore(semaphore) {
        if (m_semaphore != nullptr) ZIDAD_SemaphoreWait(m_semaphore);
    }
    ~ZidadSemaphoreGuard() {
        if (m_semaphore != nullptr) ZIDAD_SemaphoreSignal(m_semaphore);
    }
    ZidadSemaphoreGuard(const ZidadSemaphoreGuard&) = delete;
    ZidadSemaphoreGuard& operator=(const ZidadSemaphoreGuard&) = delete;

private:
    ZIDAD_Semaphore m_semaphore;
};

// Holds back the wake-ups of receivers that this thread's message sends owe until the scope ends
// (ZIDAD_MessageWakeupsHold): a batch of messages wakes each receiver once.
class ZidadWakeupBatch {
public:
    ZidadWakeupBatch() { ZIDAD_MessageWakeupsHold(); }
    ~ZidadWakeupBatch() { ZIDAD_MessageWakeupsRelease(); }
    ZidadWakeupBatch(const ZidadWakeupBatch&) = delete;
    ZidadWakeupBatch& operator=(const ZidadWakeupBatch&) = delete;
};

#endif
