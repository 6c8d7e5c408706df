// AnyReminderRemovedObserver: told the id of a reminder removed from the manager's list, after
// the manager's mutex has been released. The recording booking system implements it.
#ifndef SLX_GUIDE_ANYREMINDERREMOVEDOBSERVER_H
#define SLX_GUIDE_ANYREMINDERREMOVEDOBSERVER_H

class AnyReminderRemovedObserver {
public:
    virtual void reminderEventRemoved(int reminderId) = 0;
    virtual ~AnyReminderRemovedObserver() {}
};

#endif
