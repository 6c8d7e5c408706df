// AnyReminderPoll: what the control task's thread asks of the reminder manager about once a
// second, once the broadcast time is known: start and finish the reminders that are due.
#ifndef SLX_GUIDE_ANYREMINDERPOLL_H
#define SLX_GUIDE_ANYREMINDERPOLL_H

#include "utilities/DateTime.h"

class AnyReminderPoll {
public:
    virtual ~AnyReminderPoll() {}
    // utc: the broadcast UTC time; transportStreamId: that of the current service.
    virtual void poll(const DateTime& utc, int transportStreamId) = 0;
};

#endif
