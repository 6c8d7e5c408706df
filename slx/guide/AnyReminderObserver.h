// AnyReminderObserver: told by the reminder manager's poll, on the control task thread and with
// the manager's mutex held, when a reminder starts and when it finishes; asked for the genre of
// a followed event when the reminder starts. The control task implements it. A call-back must not
// call back into the reminder manager.
#ifndef SLX_GUIDE_ANYREMINDEROBSERVER_H
#define SLX_GUIDE_ANYREMINDEROBSERVER_H

class IVRAReminder;

class AnyReminderObserver {
public:
    virtual void reminderEventStarting(const IVRAReminder* reminder) = 0;
    virtual void reminderEventFinishing(const IVRAReminder* reminder) = 0;
    // The event's genre code, 0 when unknown.
    virtual int getGenreForEvent(int serviceHandle, int eventId) = 0;
    virtual ~AnyReminderObserver() {}
};

#endif
