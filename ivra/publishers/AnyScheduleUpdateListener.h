// AnyScheduleUpdateListener: what a listener of ScheduleUpdatePublisher receives. A change of the
// schedule of a service, raised on the control task's thread from event update messages.
#ifndef IVRA_PUBLISHERS_ANYSCHEDULEUPDATELISTENER_H
#define IVRA_PUBLISHERS_ANYSCHEDULEUPDATELISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyScheduleUpdateListener {
public:
    virtual ~AnyScheduleUpdateListener() {}
    virtual void scheduleUpdated(int service, IVRAEventType type) = 0;
};

#endif
