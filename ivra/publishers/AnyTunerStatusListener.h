// AnyTunerStatusListener: what a listener of TunerStatusPublisher receives. Tuner events with the
// index of the reporting tuner, raised by the control task's tuner observer on the tuner's
// thread.
#ifndef IVRA_PUBLISHERS_ANYTUNERSTATUSLISTENER_H
#define IVRA_PUBLISHERS_ANYTUNERSTATUSLISTENER_H

#include "slx/core/TransportStreamAddress.h"
#include "utilities/BasicArrays.h"

class AnyTunerStatusListener {
public:
    virtual ~AnyTunerStatusListener() {}
    virtual void tuneStarted(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, int tuner) = 0;
    virtual void lockFailed(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lockInProgress(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lostLock(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lockSucceededAnalog(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lockFailedAnalog(const TransportStreamAddress& address, int tuner) = 0;
};

#endif
