#include "ivra/publishers/ReminderPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ReminderPublisher", false);

}  // namespace

void ReminderPublisher::reminderStarted(const IVRAReminder& reminder) {
    notify(&AnyReminderListener::reminderStarted, reminder);
}

void ReminderPublisher::reminderFinished(const IVRAReminder& reminder) {
    notify(&AnyReminderListener::reminderFinished, reminder);
}
