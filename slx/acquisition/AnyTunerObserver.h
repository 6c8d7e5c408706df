// AnyTunerObserver: what a tuner tells the objects attached to it, on the tuner's thread.
#ifndef SLX_ANYTUNEROBSERVER_H
#define SLX_ANYTUNEROBSERVER_H

#include "slx/core/TransportStreamAddress.h"
#include "utilities/BasicArrays.h"

class AnyTuner;

class AnyTunerObserver {
public:
    // A tune to the address has begun.
    virtual void tuneStarted(const TransportStreamAddress& address, AnyTuner& tuner) {}
    // The tuner has locked on the address; plpIds are the PLP ids of a DVB-T2 multiplex.
    virtual void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, AnyTuner& tuner) = 0;
    virtual void lockFailed(const TransportStreamAddress& address, AnyTuner& tuner) = 0;
    virtual void lockInProgress(const TransportStreamAddress& address, AnyTuner& tuner) = 0;
    virtual void lostLock(const TransportStreamAddress& address, AnyTuner& tuner) = 0;
    virtual void lockSucceededAnalog(const TransportStreamAddress& address, AnyTuner& tuner) = 0;
    virtual void lockFailedAnalog(const TransportStreamAddress& address, AnyTuner& tuner) = 0;
    virtual ~AnyTunerObserver() {}
};

#endif
