// ReminderPublisher: reminders starting and finishing, raised by the control task's reminder
// observer.
#ifndef IVRA_PUBLISHERS_REMINDERPUBLISHER_H
#define IVRA_PUBLISHERS_REMINDERPUBLISHER_H

#include "ivra/publishers/AnyReminderPublisher.h"
#include "ivra/publishers/AnyReminderListener.h"
#include "ivra/publishers/PublisherOf.h"

class ReminderPublisher : public PublisherOf<AnyReminderPublisher, AnyReminderListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void reminderStarted(const IVRAReminder& reminder);
    void reminderFinished(const IVRAReminder& reminder);
};

#endif
