// FreeviewPlayback::FPDvrHelper: the DVR helper of the menu application under the UK recording
// profile. It is the plain DvrHelper with the recording decisions of the booking system: the
// bookings it makes through the profile's event actions (the record key, series, time periods)
// and the booking system's own passes end as reminders in the reminder manager, which the booking
// system reaches through the helper's UI glue (FreeviewPlayback::BookingSystemUIGlue).
//
// Start: once the start-up check found the DVR module ready (else each second until it is), the
// helper makes the glue and hands it to the profile's factory, which starts the booking system
// with it ("freeview_playback: the booking system runs" on the console, the start-up log names the
// side that drives it); then reminders whose booking is gone are removed, and only then the
// reminder manager's polling is switched on. Without the profile's factory nothing of this runs.
//
// Booking reminders (scheduleBookingReminder, the glue's doScheduleReminder): marked deletable
// with access 2 for a provisional booking, else 1; a booking reminder of a priority no better than
// the call's is replaced in place; an event reminder takes its event's name, description and
// times from the schedule (refused, -1, when the event is not there). The priority form of
// scheduling: without a free tuner a time period that ended before now less the early-start
// margin is refused (-1); a period that started is moved to now; 24 hours or more refused (0, no
// message); one that doubles up on an existing booking refused with 191; else added (1).
//
// A reminder of priority 2 or worse starts only while one of its broadcasts may still be caught
// (a broadcast's start plus its booking's greatest allowed miss); one that can no longer is
// removed. The late-start queue submits the reminder of the best priority first (the first of
// equals). A recording that could not start is retried a minute later until its end, then given
// up (a time period removed, an event's booking cancelled). A provisional recording that missed
// more than its bookings allow is erased when it ends; a recording the booking system deleted
// while it ran (deleteRecording with a stop) is erased when it ends, whatever its booking.
// Provisional reminders reserve no space.
//
// Record and stop (the user's operations): the record key on a guide event goes through
// FreeviewPlayback::RecordKey; the instant recording of the watched service takes its HD
// simulcast by the HD preference (a simulcast is watched and recorded at once, another broadcast
// booked by its event); a service already recorded by a hidden booking has that recording stopped
// and the instant recording started once it ended; by a visible one: 68. The stop key outside a
// playback offers the recordings in progress in turn (the watched service's first), each with
// "Stop recording <name>?" ("Stop recording on <service>?" when the service's events are unknown);
// an accepted stop cancels the booking.
//
// Trace module "app/freeviewplayback/freeviewplaybackdvrhelper". UI thread only.
#ifndef APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKDVRHELPER_H
#define APP_FREEVIEWPLAYBACK_FREEVIEWPLAYBACKDVRHELPER_H

#include "app/DvrHelper.h"
#include "app/freeviewplayback/FreeviewPlaybackBookingSystemUIGlue.h"
#include "booking_system/BookingQueryResult.h"

#include <memory>
#include <set>
#include <vector>

class AnyCommandThread;

namespace FreeviewPlayback {

// What the helper asks of the recording profile's booking side, of the control API and of the UI
// framework.
class AnyBookingSide : public AnyBookingGlueControl {
public:
    // Whether the control task carries the profile's booking side.
    virtual bool hasProfile() = 0;
    // Starts the booking system with the glue (through the profile's factory); whether it runs.
    virtual bool startBookingSystem(AnyBookingSystemUIApp& glue) = 0;
    // The glue goes: returns once the booking system calls it no more (a pass still calling it
    // has ended).
    virtual void releaseGlue(AnyBookingSystemUIApp& glue) = 0;
    // The bookings behind a reminder or a recording (false when the booking system cannot say).
    virtual bool bookingsOfReminder(int reminderId, ArrayOfBookingQueryResult& results) = 0;
    virtual bool bookingsOfRecording(int recordingId, ArrayOfBookingQueryResult& results) = 0;
    virtual void recordingDeleted(int recordingId) = 0;
    virtual void setServiceProvider(const UString& provider, int reminderId) = 0;
    // The UI framework's command thread (null once it has gone) and whether the caller is on the
    // UI thread.
    virtual AnyCommandThread* commandThread() = 0;
    virtual bool onUIThread() = 0;
    virtual bool serviceProvider(int serviceHandle, UString& provider) = 0;
    virtual bool nowNext(int serviceHandle, ServiceEvent& present, ServiceEvent& following) = 0;
};

class FPDvrHelper : public DvrHelper, public AnyBookingUIHelper {
public:
    enum : int { DOUBLES_UP_STRING = 191, STOP_RECORDING_STRING = 410, QUESTION_MARK_STRING = 411, STOP_RECORDING_ON_STRING = 916,
                 SERVICE_QUESTION_MARK_STRING = 186, ALREADY_SCHEDULED_STRING = 230, SCHEDULE_ERROR_STRING = 154, DRIVE_FAILED_STRING = 296,
                 ENDED_STRING = 418, OVER_24_HOURS_STRING = 558, ALREADY_RECORDING_STRING = 68, NO_RECORDING_IN_PLAYBACK_STRING = 124 };
    enum : unsigned { BOOKING_START_POLL_MS = 1000, RETRY_SECONDS = 60 };
    enum : uint32_t { FLAG_ACCESS_FREE = 0x1 };

    FPDvrHelper(AnyDvrHelperApp& app, UserPreferences& preferences, DemoServiceList& services, AnyBookingSide& side);
    ~FPDvrHelper() override;

    // The booking system runs with the helper's glue.
    bool bookingSystemStarted() const { return m_started; }
    // The glue (null before the booking system was started).
    BookingSystemUIGlue* glue() const { return m_glue.get(); }

    // ---- AnyBookingUIHelper (the glue's direct forms) ----
    int scheduleBookingReminder(int priority, int reminderId, IVRAReminder& reminder, int& id, bool save) override;
    // Removes the reminder (when not -1); a recording the booking system deleted is erased, one in
    // progress (stopRecording) stopped and erased once it has ended.
    bool deleteRecording(int reminderId, int recordingId, bool stopRecording) override;

    // The priority form of scheduling: 1 added, 0 refused, -1 failed.
    int scheduleReminder(int priority, IVRAReminder& reminder, int& id, bool save);

    // ---- DvrHelper ----
    bool onTimer(int id) override;
    bool retryRecording(const IVRAReminder& reminder) override;
    void deleteAnyOrphanedReminders() override;
    unsigned estimateSpaceRequiredToComplete(const IVRAReminder& reminder) override;
    bool eraseRecording(unsigned id) override;
    void startInstantRecording(int serviceIndex) override;
    bool onStopKey() override;
    bool stopRecordingReminder(int reminderId) override;
    void getRecordingsInProgress(std::vector<int>& list) override;

protected:
    void onReminderMessageStarted(const IVRAReminder& reminder) override;
    void onDvrMessageRecordingEnded(int recordingId, const IVRAReminder& reminder, bool isTimeshift) override;
    bool submitLateStartReminder(const IVRAReminder& reminder, bool& changed) override;
    void onDvrModuleChecked(int status) override;

private:
    // Starts the booking system with the glue once the module is ready; whether it runs.
    bool startBookingSystem();
    // The event of a reminder: by its id in the schedule, else the service's now or next event of
    // that id.
    bool eventOfReminder(const IVRAReminder& reminder, ServiceEvent& event);
    // The recorded event's "Stop recording <name>?" / the service's "Stop recording on <name>?".
    bool askToStop(int first, const UString& name, int last);
    void cancelBookingOf(const IVRAReminder& reminder);

    AnyBookingSide& m_side;
    std::unique_ptr<BookingSystemUIGlue> m_glue;
    bool m_started = false;
    // Recordings whose stop deleteRecording asked for: erased when they end.
    std::set<int> m_pendingDeletions;
    // The recording being stopped for an instant recording (0: none): the instant recording
    // starts once that one has ended, not on the end of any other.
    int m_restartAfterRecording = 0;
};

}  // namespace FreeviewPlayback

#endif
