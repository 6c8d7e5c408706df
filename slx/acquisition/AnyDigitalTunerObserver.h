// AnyDigitalTunerObserver: a tuner observer that has nothing to do with analogue locks.
#ifndef SLX_ANYDIGITALTUNEROBSERVER_H
#define SLX_ANYDIGITALTUNEROBSERVER_H

#include "slx/acquisition/AnyTunerObserver.h"

class AnyDigitalTunerObserver : public AnyTunerObserver {
public:
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}
};

#endif
