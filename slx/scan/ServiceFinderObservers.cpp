#include "slx/scan/ServiceFinderObservers.h"

ServiceFinderObservers::ServiceFinderObservers(AnyServiceFinderObserver& primary, int tuner)
    : m_primary(primary), m_tuner(tuner), m_observers(), m_count(0) {}

void ServiceFinderObservers::attach(AnyServiceFinderObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    for (unsigned i = 0; i < m_count; ++i) {
        if (m_observers[i] == &observer) return;
    }
    if (m_count < MAX_OBSERVERS) m_observers[m_count++] = &observer;
}

void ServiceFinderObservers::detach(AnyServiceFinderObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    for (unsigned i = 0; i < m_count; ++i) {
        if (m_observers[i] != &observer) continue;
        m_observers[i] = m_observers[--m_count];
        m_observers[m_count] = nullptr;
        return;
    }
}

void ServiceFinderObservers::foundServices(const TransportStreamAddress& address, const CountedPointerOfSolvaneServices& services,
                                           const UString& networkName) {
    m_primary.foundServices(m_tuner, address, services, networkName);
    ZidadMutexLock lock(m_mutex);
    for (unsigned i = 0; i < m_count; ++i) m_observers[i]->foundServices(m_tuner, address, services, networkName);
}

void ServiceFinderObservers::foundNoServices(const TransportStreamAddress& address) {
    m_primary.foundNoServices(m_tuner, address);
    ZidadMutexLock lock(m_mutex);
    for (unsigned i = 0; i < m_count; ++i) m_observers[i]->foundNoServices(m_tuner, address);
}

void ServiceFinderObservers::findComplete(bool toPrimary) {
    if (toPrimary) m_primary.findComplete();
    ZidadMutexLock lock(m_mutex);
    for (unsigned i = 0; i < m_count; ++i) m_observers[i]->findComplete();
}
