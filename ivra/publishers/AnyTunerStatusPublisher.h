// AnyTunerStatusPublisher: the face of TunerStatusPublisher that clients receive: registration of
// an AnyTunerStatusListener.
#ifndef IVRA_PUBLISHERS_ANYTUNERSTATUSPUBLISHER_H
#define IVRA_PUBLISHERS_ANYTUNERSTATUSPUBLISHER_H

#include "slx/core/TransportStreamAddress.h"
#include "utilities/BasicArrays.h"

class AnyTunerStatusListener;

class AnyTunerStatusPublisher {
public:
    virtual ~AnyTunerStatusPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyTunerStatusListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyTunerStatusListener* listener) = 0;
    virtual void tuneStarted(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lockSucceeded(const TransportStreamAddress& address, const VectorRazidud_uint8& plpIds, int tuner) = 0;
    virtual void lockFailed(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lockInProgress(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lostLock(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lockSucceededAnalog(const TransportStreamAddress& address, int tuner) = 0;
    virtual void lockFailedAnalog(const TransportStreamAddress& address, int tuner) = 0;
};

#endif
