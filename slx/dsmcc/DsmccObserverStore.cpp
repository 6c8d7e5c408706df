#include "slx/dsmcc/DsmccObserverStore.h"

#include "slx/dsmcc/AnyDsmccObserver.h"

bool DsmccObserverStore::initialise() { return m_mutex.initialise(); }

void DsmccObserverStore::terminate() {
    {
        ZidadMutexLock lock(m_mutex);
        m_observer = nullptr;
    }
    m_mutex.terminate();
}

bool DsmccObserverStore::registerObserver(AnyDsmccObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_observer = &observer;
    return true;
}

bool DsmccObserverStore::unregisterObserver(AnyDsmccObserver&) {
    ZidadMutexLock lock(m_mutex);
    m_observer = nullptr;
    return true;
}

void DsmccObserverStore::dsiNotification(int serviceIndex, unsigned pid) {
    ZidadMutexLock lock(m_mutex);
    if (m_observer) m_observer->dsiNotification(serviceIndex, pid);
}

bool DsmccObserverStore::hasObserver() {
    ZidadMutexLock lock(m_mutex);
    return m_observer != nullptr;
}
