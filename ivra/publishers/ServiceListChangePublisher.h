// ServiceListChangePublisher: a change of the service list. The control task attaches it to its
// service list observer store; each observer call goes straight to the listeners on the reporting
// thread.
#ifndef IVRA_PUBLISHERS_SERVICELISTCHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_SERVICELISTCHANGEPUBLISHER_H

#include "ivra/publishers/AnyServiceListChangePublisher.h"
#include "ivra/publishers/AnyServiceListChangeListener.h"
#include "ivra/publishers/PublisherOf.h"

class ServiceListChangePublisher : public PublisherOf<AnyServiceListChangePublisher, AnyServiceListChangeListener> {
public:
    // Also an observer of AnyServiceListObserver (service lists) once that interface exists: its
    // operations are the notify operations below.
    // Each calls the listeners' operation of the same name, in registration order.
    void serviceListChanged();
};

#endif
