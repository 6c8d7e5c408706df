// AnyBookingSystemUIApp: what the booking system asks of the UI application that owns the
// reminder list and the recordings: setting, checking and removing reminders, erasing recordings
// and the current time. The post forms run the same call on the UI framework's command thread
// while the caller waits; they must not be called from that thread.
#ifndef BOOKING_SYSTEM_ANYBOOKINGSYSTEMUIAPP_H
#define BOOKING_SYSTEM_ANYBOOKINGSYSTEMUIAPP_H

#include "utilities/DateTime.h"
#include "utilities/UString.h"

class IVRAReminder;

class AnyBookingSystemUIApp {
public:
    virtual ~AnyBookingSystemUIApp() {}
    virtual DateTime getCurrentDateTime() = 0;
    // Sets the reminder (or updates the existing one when its id is not -1); the new id in
    // reminderId. The last flag marks the last request of a batch.
    virtual bool doScheduleReminder(int priority, int existingReminderId, IVRAReminder& reminder, int& reminderId, bool last) = 0;
    virtual bool postScheduleReminder(int priority, int existingReminderId, IVRAReminder& reminder, int& reminderId, bool last) = 0;
    virtual bool deleteRecording(int reminderId, int recordingId, bool recording) = 0;
    virtual bool postDeleteRecording(int reminderId, int recordingId, bool recording) = 0;
    // -1 when the UI has no reminder of that id.
    virtual int queryIndexFromId(int reminderId) = 0;
    virtual bool reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name,
                                       UString& description) = 0;
    virtual bool isServiceHD(int originalNetworkId, int transportStreamId, int serviceId) = 0;
};

#endif
