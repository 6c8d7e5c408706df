// FreeviewPlayback::HeadlessBookingHelper: what the recording profile's DVR helper does for the
// booking system in a receiver without the menu application (the application's own helper,
// FreeviewPlayback::FPDvrHelper of app/freeviewplayback/, drives it otherwise, and the plug-in
// then makes no headless helper). Once the DVR module is up (its recording drive
// ready) it makes the booking system's UI glue (over the reminder manager, the recording erase,
// the receiver's time and HD question) and starts the booking system with it through the
// profile's factory; until then the booking system refuses every call. The DVR module is asked
// when the helper starts and then once per poll interval until the booking system runs; a start
// that fails (the bookings folders cannot be made) is tried again at the next poll. Once the
// booking system runs the console shows "freeview_playback: the booking system runs".
//
// As the reminder listener of the control task, it records the broadcast of a booking when its
// reminder starts; as its DVR listener, it stops that recording when the DVR tells that its stop
// time has come (the DVR does not stop a recording by itself; the stop tells the booking system
// that the broadcast was recorded). The reminder arrives on the control task's thread with the
// reminder manager's lock held; the booking system is asked and the recording started and stopped
// on the helper's own thread, which also polls. Each booked recording started, or not, and each
// stopped gives a console line ("freeview_playback: booked reminder 5: recording started",
// "freeview_playback: booked recording 2: stopped at its end"). A recording the booking system
// deletes while it runs is stopped and, once the DVR tells that it ended, erased ("freeview_playback:
// booked recording 2: erased once it ended").
#ifndef FREEVIEW_PLAYBACK_HEADLESSBOOKINGHELPER_H
#define FREEVIEW_PLAYBACK_HEADLESSBOOKINGHELPER_H

#include "booking_system/BookingSystemUIGlue.h"
#include "ivra/publishers/AnyDvrListener.h"
#include "ivra/publishers/AnyReminderListener.h"
#include "slx/guide/IVRAReminder.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

class AnyFreeviewPlaybackFactory;
class BookingSystem;
class IVRAReminderManager;

namespace FreeviewPlayback {

class HeadlessBookingHelper : public AnyReminderListener, public AnyDvrListener {
public:
    typedef std::function<bool()> DvrModuleReady;
    // Starts the booked recording of the reminder; whether it started.
    typedef std::function<bool(const IVRAReminder& reminder)> RecordBooking;
    // Stops a recording; whether it stopped.
    typedef std::function<bool(int recordingId)> StopRecording;

    HeadlessBookingHelper(AnyFreeviewPlaybackFactory& factory, BookingSystem& bookingSystem, IVRAReminderManager& reminders, DvrModuleReady ready,
                RecordBooking record, StopRecording stopRecording, BookingSystemUIGlue::EraseRecording erase,
                BookingSystemUIGlue::CurrentTime now, BookingSystemUIGlue::ServiceIsHD isHD);
    ~HeadlessBookingHelper() override;

    // Starts the booking system at once when the DVR module is ready, else polls for it every
    // pollMs on the helper's thread.
    void start(unsigned pollMs = 1000);
    // Ends the helper's thread (reminders that start afterwards are not recorded); the booking
    // system keeps the glue until the helper goes.
    void stop();

    bool bookingSystemStarted() const { return m_started.load(); }
    // The UI glue the booking system was started with (null before).
    AnyBookingSystemUIApp* uiApp() const { return m_started.load() ? m_glue.get() : nullptr; }
    // Booked recordings the helper asked for, and how many of them started.
    unsigned recordingsRequested() const { return m_requested.load(); }
    unsigned recordingsStarted() const { return m_recorded.load(); }
    // Booked reminders left to the application's own DVR helper (ApplicationRecording).
    unsigned recordingsLeftToApplication() const { return m_leftToApplication.load(); }

    void reminderStarted(const IVRAReminder& reminder) override;
    void reminderFinished(const IVRAReminder&) override {}

    // A booked recording whose stop time has come is stopped (on the helper's thread).
    void dvrStatus(const IVRAReminder* event, int recordingId, unsigned int timeShiftBufferSeconds, DOREVO_RecordingsMode mode,
                   DvrStatus reason) override;

private:
    HeadlessBookingHelper(const HeadlessBookingHelper&) = delete;
    HeadlessBookingHelper& operator=(const HeadlessBookingHelper&) = delete;

    // One attempt: whether the booking system runs afterwards.
    bool tryStart();
    void run(unsigned pollMs);
    void recordIfBooked(const IVRAReminder& reminder);
    void stopIfBooked(int recordingId, int reminderId);

    AnyFreeviewPlaybackFactory& m_factory;
    BookingSystem& m_bookingSystem;
    DvrModuleReady m_ready;
    RecordBooking m_record;
    StopRecording m_stopRecording;
    std::unique_ptr<BookingSystemUIGlue> m_glue;
    std::atomic<bool> m_started;
    std::atomic<unsigned> m_requested;
    std::atomic<unsigned> m_recorded;
    std::atomic<unsigned> m_leftToApplication{0};
    std::mutex m_mutex;  // guards m_stop, m_pending, m_pendingStops and m_pendingEnds
    std::condition_variable m_wake;
    bool m_stop;
    std::deque<IVRAReminder> m_pending;
    std::deque<std::pair<int, int>> m_pendingStops;  // recording and reminder ids
    std::deque<int> m_pendingEnds;                   // recordings that ended
    std::thread m_thread;
};

}  // namespace FreeviewPlayback

#endif
