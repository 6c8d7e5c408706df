#include "slx/selection/TunerObserverStore.h"

bool TunerObserverStore::initialise(AnyTuner& tuner) {
    m_tuner = &tuner;
    return m_observers.initialise();
}

void TunerObserverStore::broadcastEvent(Event event, const TransportStreamAddress& address) const {
    m_observers.forEach([&](AnyTunerObserver& observer) { (observer.*event)(address, *m_tuner); });
}

void TunerObserverStore::broadcastLockSucceededDigitalEvent(const VectorRazidud_uint8& plpIds,
                                                            const TransportStreamAddress& address) const {
    m_observers.forEach([&](AnyTunerObserver& observer) { observer.lockSucceeded(address, plpIds, *m_tuner); });
}
