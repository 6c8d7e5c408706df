/*
 * Forwards each reminder report, genre question and now/next query unchanged to the control task
 * and returns its answer as it stands; the task must outlive this object, which holds only a
 * reference.
 */
#include "ivra/ControlTaskReminderFaces.h"

#include "ivra/IVRAControlTask.h"

void ControlTaskReminderFaces::reminderEventStarting(const IVRAReminder* reminder) { m_task.reminderEventStarting(reminder); }

void ControlTaskReminderFaces::reminderEventFinishing(const IVRAReminder* reminder) { m_task.reminderEventFinishing(reminder); }

int ControlTaskReminderFaces::getGenreForEvent(int serviceHandle, int eventId) { return m_task.getGenreForEvent(serviceHandle, eventId); }

bool ControlTaskReminderFaces::queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) {
    return m_task.queryNowNext(serviceHandle, present, following);
}
