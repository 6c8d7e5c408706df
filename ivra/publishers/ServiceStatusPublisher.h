// ServiceStatusPublisher: the status of a service selection or preparation, raised by the control
// task and by the service preparers.
#ifndef IVRA_PUBLISHERS_SERVICESTATUSPUBLISHER_H
#define IVRA_PUBLISHERS_SERVICESTATUSPUBLISHER_H

#include "ivra/publishers/AnyServiceStatusPublisher.h"
#include "ivra/publishers/AnyServiceStatusListener.h"
#include "ivra/publishers/PublisherOf.h"

class ServiceStatusPublisher : public PublisherOf<AnyServiceStatusPublisher, AnyServiceStatusListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void serviceStatus(int serviceHandle, int actualServiceHandle, int tuner, DecoderSet decoderSet, IVRAServiceStatus status);
};

#endif
