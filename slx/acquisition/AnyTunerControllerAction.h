// AnyTunerControllerAction: work a client wants done with a tuner's open porting-layer handle,
// handed to AnyTuner::executeAction, which takes it over. It runs on the tuner's command thread
// unless it says it may run on the caller's thread.
#ifndef SLX_ANYTUNERCONTROLLERACTION_H
#define SLX_ANYTUNERCONTROLLERACTION_H

#include "porting/tuners/zaz_tuner.h"

class AnyTunerControllerAction {
public:
    virtual ~AnyTunerControllerAction() {}
    // Does the work with the open tuner; its result is the tuner's answer.
    virtual bool execute(ZAZ_TunerHandle tuner) = 0;
    // True when the action may run at once on the thread that hands it over.
    virtual bool mayRunOnCallerThread() const = 0;
};

#endif
