// ServiceStatusPublisher: the status of a service selection or preparation, raised by the control
// task and by the service preparers (which hold it as their AnyServiceStatusNotifier).
#ifndef IVRA_PUBLISHERS_SERVICESTATUSPUBLISHER_H
#define IVRA_PUBLISHERS_SERVICESTATUSPUBLISHER_H

#include "ivra/publishers/AnyServiceStatusPublisher.h"
#include "ivra/publishers/AnyServiceStatusListener.h"
#include "ivra/publishers/PublisherOf.h"
#include "slx/selection/AnyServiceStatusNotifier.h"

class ServiceStatusPublisher : public PublisherOf<AnyServiceStatusPublisher, AnyServiceStatusListener>,
                               public AnyServiceStatusNotifier {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void serviceStatus(int serviceHandle, int actualServiceHandle, int tuner, DecoderSet decoderSet,
                       IVRAServiceStatus status) override;
};

#endif
