// The control task as the reminder manager sees it: the reminder observer, whose start and finish
// reports go to the task's reminder publisher and whose genre answers come from the now/next
// cache, and the now/next data provider. Both run on the task thread outside the task mutex
// (the poll happens there before a message is dispatched) and take the mutex as the task's own
// operations do.
#ifndef IVRA_CONTROLTASKREMINDERFACES_H
#define IVRA_CONTROLTASKREMINDERFACES_H

#include "slx/guide/AnyNowNextDataProvider.h"
#include "slx/guide/AnyReminderObserver.h"

class IVRAControlTask;

class ControlTaskReminderFaces : public AnyReminderObserver, public AnyNowNextDataProvider {
public:
    explicit ControlTaskReminderFaces(IVRAControlTask& task) : m_task(task) {}

    void reminderEventStarting(const IVRAReminder* reminder) override;
    void reminderEventFinishing(const IVRAReminder* reminder) override;
    int getGenreForEvent(int serviceHandle, int eventId) override;
    bool queryNowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) override;

private:
    IVRAControlTask& m_task;
};

#endif
