// FreeviewPlayback::BookingSystemUIGlue: how the booking system reaches the menu application's
// DVR helper of the recording profile. The reminders it schedules and the recordings it deletes
// belong to the helper, which runs on the UI thread only: the direct forms call the helper at once
// (for calls made on the UI thread, such as a booking of the record key), the posted forms run the
// direct form as a command on the UI framework's command thread and wait for it, so that a caller
// on another thread (the booking system's "DvrController" passes) gets the answer as if it had
// called directly. A posted call made on the UI thread itself would wait for itself: the glue
// tells the UI thread apart and runs the direct form there. A direct call made on another thread
// (the booking system's own deletions after a recording's end, a booking made at the console)
// goes the posted way, so that the helper is only ever called on the UI thread. A posted call whose command cannot be
// queued, or is dropped unrun (the command thread has ended, the UI is in standby), answers false
// (the helper's schedule answer taken as -1) and leaves the caller's reminder and id as they were.
//
// Each posted call is traced with the names of the calling thread and of the thread it ran on
// ("posted reminder (priority 1, existing -1) from \"DvrController\" ran on \"UIFrameworkTask\": 1").
//
// reminderNeedsUpdating tells the booking system whether a reminder it scheduled must be written
// again because the broadcast changed; isServiceHD says a service of type 0x19 (advanced codec HD).
//
// close() ends the glue's use of the helper before the helper goes: a posted call still waiting
// for the UI thread gives up at once (false / -1, the caller's values untouched), a command it
// queued that runs later does nothing, and later calls to the helper's forms answer false; the
// control API's queries still answer. So a helper going away on the UI thread itself, while the
// booking system's thread waits there for one of its posted calls, releases the booking system
// without waiting for ever (close first, then BookingSystem::releaseUI).
//
// Trace module "app/freeviewplayback/bookingsystemuiglue". Its lock is held while the helper
// runs (and by close()); posted calls wait on the glue's state, shared with the commands they
// queued so that a command that outlives its caller's wait touches nothing of the caller's.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKBOOKINGSYSTEMUIGLUE_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKBOOKINGSYSTEMUIGLUE_H

#include "booking_system/AnyBookingSystemUIApp.h"

#include <functional>
#include <memory>
#include <string>

class AnyCommandThread;
class IVRAReminderManager;
class ServiceEvent;

namespace FreeviewPlayback {

// What the glue calls on the DVR helper (UI thread only).
class AnyBookingUIHelper {
public:
    virtual ~AnyBookingUIHelper() {}
    // 1 added (or the existing booking reminder replaced), 0 refused, -1 failed.
    virtual int scheduleBookingReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) = 0;
    virtual bool deleteRecording(int reminderId, int recordingId, bool stopRecording) = 0;
};

// What the glue asks of the control API.
class AnyBookingGlueControl {
public:
    enum : int { SERVICE_TYPE_ADVANCED_CODEC_HD = 0x19 };
    virtual ~AnyBookingGlueControl() {}
    virtual DateTime now() = 0;
    // Null without a reminder manager.
    virtual IVRAReminderManager* reminders() = 0;
    virtual bool serviceOf(unsigned originalNetworkId, unsigned transportStreamId, unsigned serviceId, int& serviceHandle) = 0;
    virtual bool serviceType(int serviceHandle, int& type) = 0;
    virtual bool scheduledEvent(int serviceHandle, int eventId, ServiceEvent& event) = 0;
};

// Runs the helper's deletion on the command thread and waits; false when it did not run. ranOn
// (when given) gets the name of the thread it ran on.
bool doDeleteRecordingSync(AnyCommandThread& thread, AnyBookingUIHelper& helper, int reminderId, int recordingId, bool stopRecording,
                           std::string* ranOn = nullptr);
// Runs the helper's scheduling on the command thread and waits; -1 when it did not run (the
// reminder and id then untouched).
int doScheduleReminderSync(AnyCommandThread& thread, AnyBookingUIHelper& helper, int priority, int reminderId, IVRAReminder& reminder,
                           int& id, bool save, std::string* ranOn = nullptr);

class BookingSystemUIGlue : public AnyBookingSystemUIApp {
public:
    typedef std::function<AnyCommandThread*()> CommandThreadOf;
    typedef std::function<bool()> OnUIThread;

    // commandThread: the UI framework's command thread (null once it has gone); onUIThread:
    // whether the caller runs on the UI thread.
    BookingSystemUIGlue(CommandThreadOf commandThread, OnUIThread onUIThread, AnyBookingUIHelper& helper, AnyBookingGlueControl& control);

    DateTime getCurrentDateTime() override;
    bool doScheduleReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) override;
    bool postScheduleReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) override;
    bool deleteRecording(int reminderId, int recordingId, bool stopRecording) override;
    bool postDeleteRecording(int reminderId, int recordingId, bool stopRecording) override;
    int queryIndexFromId(int reminderId) override;
    bool reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString& name,
                               UString& description) override;
    bool isServiceHD(int originalNetworkId, int transportStreamId, int serviceId) override;

    // The helper is not called any more once this returns (it waits for a helper call running
    // on another thread); posted calls waiting for the UI thread give up.
    void close();

    struct Gate;

private:
    // The helper's call made here under the glue's lock; false (not made) once closed.
    bool callHelper(const std::function<void()>& call);
    // The helper's call queued on the command thread; false when it did not run.
    bool postToHelper(std::function<void()> call);

    CommandThreadOf m_commandThread;
    OnUIThread m_onUIThread;
    AnyBookingUIHelper& m_helper;
    AnyBookingGlueControl& m_control;
    std::shared_ptr<Gate> m_gate;
};

}  // namespace FreeviewPlayback

#endif
