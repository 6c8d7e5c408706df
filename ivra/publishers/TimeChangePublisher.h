// TimeChangePublisher: the broadcast time and the local time offset, passed on from the time
// keeper, to which the control task attaches it as time and time offset observer.
#ifndef IVRA_PUBLISHERS_TIMECHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_TIMECHANGEPUBLISHER_H

#include "ivra/publishers/AnyTimeChangePublisher.h"
#include "ivra/publishers/AnyTimeChangeListener.h"
#include "ivra/publishers/PublisherOf.h"
#include "slx/acquisition/AnyTimeObserver.h"
#include "slx/acquisition/AnyTimeOffsetObserver.h"

class TimeChangePublisher : public PublisherOf<AnyTimeChangePublisher, AnyTimeChangeListener>,
                            public AnyTimeObserver,
                            public AnyTimeOffsetObserver {
public:
    // The time keeper's observer calls, on its thread: each calls the listeners' operation of the
    // same name with the same values, in registration order.
    void setTime(DateTime time) override;
    void setTimeOffset(bool negative, unsigned int hours, unsigned int minutes) override;
};

#endif
