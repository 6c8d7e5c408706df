// ScheduleUpdatePublisher: a change of the schedule of a service, raised on the control task's
// thread from event update messages.
#ifndef IVRA_PUBLISHERS_SCHEDULEUPDATEPUBLISHER_H
#define IVRA_PUBLISHERS_SCHEDULEUPDATEPUBLISHER_H

#include "ivra/publishers/AnyScheduleUpdatePublisher.h"
#include "ivra/publishers/AnyScheduleUpdateListener.h"
#include "ivra/publishers/PublisherOf.h"

class ScheduleUpdatePublisher : public PublisherOf<AnyScheduleUpdatePublisher, AnyScheduleUpdateListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void scheduleUpdated(int service, IVRAEventType type);
};

#endif
