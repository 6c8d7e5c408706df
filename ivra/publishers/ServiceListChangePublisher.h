// ServiceListChangePublisher: a change of the service list. The control task attaches it to its
// service list observer store; each observer call goes straight to the listeners on the reporting
// thread.
#ifndef IVRA_PUBLISHERS_SERVICELISTCHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_SERVICELISTCHANGEPUBLISHER_H

#include "ivra/publishers/AnyServiceListChangePublisher.h"
#include "ivra/publishers/AnyServiceListChangeListener.h"
#include "ivra/publishers/PublisherOf.h"
#include "slx/servicelist/AnyServiceListObserver.h"

class ServiceListChangePublisher : public PublisherOf<AnyServiceListChangePublisher, AnyServiceListChangeListener>,
                                   public AnyServiceListObserver {
public:
    // The observer call of the store: the listeners' operation of the same name, in registration
    // order.
    void serviceListChanged() override;
};

#endif
