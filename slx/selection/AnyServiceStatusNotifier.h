// AnyServiceStatusNotifier: the face of the control task's service status publisher through
// which the middleware below the control API publishes a service's status: the publisher calls
// every registered listener with it, on the caller's thread.
#ifndef SLX_ANYSERVICESTATUSNOTIFIER_H
#define SLX_ANYSERVICESTATUSNOTIFIER_H

#include "slx/core/DecoderSet.h"
#include "slx/selection/IVRAServiceStatus.h"

class AnyServiceStatusNotifier {
public:
    virtual void serviceStatus(int serviceHandle, int actualServiceHandle, int tuner, DecoderSet decoderSet,
                               IVRAServiceStatus status) = 0;
    virtual ~AnyServiceStatusNotifier() {}
};

#endif
