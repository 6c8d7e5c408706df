// TimeChangePublisher: the broadcast time and the local time offset, passed on from the time
// keeper, to which the control task attaches it as time and time offset observer.
#ifndef IVRA_PUBLISHERS_TIMECHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_TIMECHANGEPUBLISHER_H

#include "ivra/publishers/AnyTimeChangePublisher.h"
#include "ivra/publishers/AnyTimeChangeListener.h"
#include "ivra/publishers/PublisherOf.h"

class TimeChangePublisher : public PublisherOf<AnyTimeChangePublisher, AnyTimeChangeListener> {
public:
    // Also an observer of AnyTimeObserver and AnyTimeOffsetObserver (the time keeper) once that interface exists: its
    // operations are the notify operations below.
    // Each calls the listeners' operation of the same name, in registration order.
    void setTime(DateTime time);
    void setTimeOffset(bool known, unsigned int offset, unsigned int nextOffset);
};

#endif
