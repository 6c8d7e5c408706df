// ServiceChangedMessagePublisher: a service tune that the MHEG host requested has been accepted.
// The control task registers its instance as the process-wide service-changed publisher.
#ifndef IVRA_PUBLISHERS_SERVICECHANGEDMESSAGEPUBLISHER_H
#define IVRA_PUBLISHERS_SERVICECHANGEDMESSAGEPUBLISHER_H

#include "ivra/publishers/AnyServiceChangedMessagePublisher.h"
#include "ivra/publishers/AnyServiceChangedMessageListener.h"
#include "ivra/publishers/PublisherOf.h"

class ServiceChangedMessagePublisher : public PublisherOf<AnyServiceChangedMessagePublisher, AnyServiceChangedMessageListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void serviceChanged(int tuner, int serviceHandle, bool flag) override;
};

#endif
