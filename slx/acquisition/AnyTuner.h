// AnyTuner: a tuner as the middleware sees it. Observers attached to it are told, on the tuner's
// own thread, when a tune starts, locks, fails and loses lock. The queries answer at once on the
// caller's thread from the tuner's kept state and cache; none waits for tuning.
#ifndef SLX_ANYTUNER_H
#define SLX_ANYTUNER_H

#include "porting/tuners/zaz_tuner.h"

class AnyTunerObserver;
class TransportStreamAddress;

class AnyTuner {
public:
    virtual ~AnyTuner() {}
    virtual void attach(AnyTunerObserver& observer) = 0;
    virtual void detach(AnyTunerObserver& observer) = 0;
    // The tuner's index (0 for the first tuner).
    virtual unsigned tunerId() const = 0;
    // Copies the address of the multiplex the tuner was last asked for or reported on.
    virtual void currentTransportStreamAddress(TransportStreamAddress& address) const = 0;
    // The signal figures and tuning parameters cached for a multiplex the tuner has locked on
    // before; false (outputs untouched) when the tuner's cache knows nothing of the address.
    virtual bool getSignalInfo(const TransportStreamAddress& address, ZAZ_SignalParams& signal,
                               ZAZ_TuneToParams& tuning) const = 0;
};

#endif
