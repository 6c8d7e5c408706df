// TunerObserverStore: the observers of one tuner and the tuner they are told about. Every
// broadcast calls the observers in array order with the store's mutex held: an observer must not
// attach to or detach from the same tuner from inside an event, nor wait for work that needs the
// tuner's command thread.
#ifndef SLX_TUNEROBSERVERSTORE_H
#define SLX_TUNEROBSERVERSTORE_H

#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/selection/TunerClientArray.h"

class TunerObserverStore {
public:
    typedef void (AnyTunerObserver::*Event)(const TransportStreamAddress&, AnyTuner&);

    TunerObserverStore() : m_tuner(nullptr) {}

    // The tuner the events name; creates the mutex.
    bool initialise(AnyTuner& tuner);
    void attach(AnyTunerObserver& observer) { m_observers.add(observer); }
    void detach(AnyTunerObserver& observer) { m_observers.remove(observer); }
    unsigned size() const { return m_observers.size(); }

    void broadcastEvent(Event event, const TransportStreamAddress& address) const;
    void broadcastLockSucceededDigitalEvent(const VectorRazidud_uint8& plpIds, const TransportStreamAddress& address) const;

private:
    AnyTuner* m_tuner;
    TunerClientArray<AnyTunerObserver> m_observers;
};

#endif
