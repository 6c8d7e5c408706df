// AnyReminderListener: what a listener of ReminderPublisher receives. Reminders starting and
// finishing, raised by the control task's reminder observer.
#ifndef IVRA_PUBLISHERS_ANYREMINDERLISTENER_H
#define IVRA_PUBLISHERS_ANYREMINDERLISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyReminderListener {
public:
    virtual ~AnyReminderListener() {}
    virtual void reminderStarted(const IVRAReminder& reminder) = 0;
    virtual void reminderFinished(const IVRAReminder& reminder) = 0;
};

#endif
