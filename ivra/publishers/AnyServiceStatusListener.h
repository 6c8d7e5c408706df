// AnyServiceStatusListener: what a listener of ServiceStatusPublisher receives. The status of a
// service selection or preparation, raised by the control task and by the service preparers.
#ifndef IVRA_PUBLISHERS_ANYSERVICESTATUSLISTENER_H
#define IVRA_PUBLISHERS_ANYSERVICESTATUSLISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyServiceStatusListener {
public:
    virtual ~AnyServiceStatusListener() {}
    virtual void serviceStatus(int serviceHandle, int actualServiceHandle, int tuner, DecoderSet decoderSet, IVRAServiceStatus status) = 0;
};

#endif
