#include "slx/selection/TunerObserverStore.h"

bool TunerObserverStore::initialise(AnyTuner& tuner) {
    m_tuner = &tuner;
    return m_mutex.initialise();
}

void TunerObserverStore::attach(AnyTunerObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_observers.add(observer);
}

void TunerObserverStore::detach(AnyTunerObserver& observer) {
    ZidadMutexLock lock(m_mutex);
    m_observers.remove(observer);
}

unsigned TunerObserverStore::size() const {
    ZidadMutexLock lock(m_mutex);
    return m_observers.size();
}

void TunerObserverStore::broadcastEvent(Event event, const TransportStreamAddress& address) const {
    ZidadMutexLock lock(m_mutex);
    m_observers.forEach([&](AnyTunerObserver& observer) { (observer.*event)(address, *m_tuner); });
}

void TunerObserverStore::broadcastLockSucceededDigitalEvent(const VectorRazidud_uint8& plpIds,
                                                            const TransportStreamAddress& address) const {
    ZidadMutexLock lock(m_mutex);
    m_observers.forEach([&](AnyTunerObserver& observer) { observer.lockSucceeded(address, plpIds, *m_tuner); });
}
