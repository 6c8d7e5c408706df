// AnyTunerStateClient: what a tuner tells its state clients, on the tuner's command thread: new
// signal figures, a change of state with the address concerned, and its error status.
#ifndef SLX_ANYTUNERSTATECLIENT_H
#define SLX_ANYTUNERSTATECLIENT_H

#include "porting/tuners/zaz_tuner.h"

class TransportStreamAddress;

class AnyTunerStateClient {
public:
    enum TunerState {
        CLOSED = 0,          // no porting-layer tuner is open
        TUNING = 1,
        LOCKED = 2,          // locked on a digital multiplex
        NOT_LOCKED = 3,      // open but not locked: tune failed, lock lost, or idle
        LOCKED_ANALOGUE = 4  // locked on an analogue channel
    };

    virtual void updateSignalInfo(const ZAZ_SignalParams& signal, const ZAZ_TuneToParams& tuning) = 0;
    virtual void updateTunerState(TunerState state, const TransportStreamAddress& address) = 0;
    virtual void updateTunerErrorStatus(ZAZ_TunerError error) = 0;
    virtual ~AnyTunerStateClient() {}
};

#endif
