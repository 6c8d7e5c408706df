#include "freeview_playback/HeadlessBookingHelper.h"

#include "ivra/ApplicationRecording.h"

#include "booking_system/BookingSystem.h"
#include "dvr/DvrStatus.h"
#include "freeview_playback/FreeviewPlaybackFactory.h"
#include "utilities/os/zidad_debug.h"

#include <chrono>
#include <utility>

namespace FreeviewPlayback {

HeadlessBookingHelper::HeadlessBookingHelper(AnyFreeviewPlaybackFactory& factory, BookingSystem& bookingSystem, IVRAReminderManager& reminders,
                         DvrModuleReady ready, RecordBooking record, StopRecording stopRecording, BookingSystemUIGlue::EraseRecording erase,
                         BookingSystemUIGlue::CurrentTime now, BookingSystemUIGlue::ServiceIsHD isHD)
    : m_factory(factory), m_bookingSystem(bookingSystem), m_ready(std::move(ready)), m_record(std::move(record)),
      m_stopRecording(std::move(stopRecording)),
      m_glue(new BookingSystemUIGlue(reminders, std::move(erase), std::move(now), std::move(isHD), m_stopRecording)), m_started(false),
      m_requested(0),
      m_recorded(0), m_stop(false) {}

HeadlessBookingHelper::~HeadlessBookingHelper() { stop(); }

void HeadlessBookingHelper::start(unsigned pollMs) {
    if (m_thread.joinable()) return;
    tryStart();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
    }
    m_thread = std::thread([this, pollMs] { run(pollMs); });
}

void HeadlessBookingHelper::stop() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
        m_pending.clear();
        m_pendingStops.clear();
        m_pendingEnds.clear();
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

void HeadlessBookingHelper::reminderStarted(const IVRAReminder& reminder) {
    if (!m_started.load() || !m_record) return;
    // The reminder manager calls with its lock held, and a booking system pass asks the manager
    // with the booking system's lock held: the booking system is asked on the helper's thread.
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
        m_pending.push_back(reminder);
    }
    m_wake.notify_all();
}

void HeadlessBookingHelper::recordIfBooked(const IVRAReminder& reminder) {
    // Only the reminders of the booking system's broadcasts are recorded here.
    ArrayOfBookingQueryResult results;
    if (!m_bookingSystem.queryBookingInfoForReminderId(reminder.m_reminderId, results) || results.empty()) return;
    // The application's own DVR helper records every reminder when it can: one recording each.
    if (ApplicationRecording::recordsReminders()) {
        ++m_leftToApplication;
        ZIDAD_DebugPrintf("freeview_playback: booked reminder %d: recorded by the application\n", reminder.m_reminderId);
        return;
    }
    ++m_requested;
    const bool started = m_record(reminder);
    if (started) ++m_recorded;
    ZIDAD_DebugPrintf("freeview_playback: booked reminder %d: recording %s\n", reminder.m_reminderId, started ? "started" : "not started");
}

void HeadlessBookingHelper::dvrStatus(const IVRAReminder* event, int recordingId, unsigned int, DOREVO_RecordingsMode, DvrStatus reason) {
    if (!m_started.load()) return;
    if (reason == DVR_RECORDING_ENDED) {
        // A recording the booking system deleted while it ran is erased on the helper's thread.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
        m_pendingEnds.push_back(recordingId);
    } else {
        if (reason != DVR_STOP_TIME || !m_stopRecording) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop) return;
        m_pendingStops.push_back(std::make_pair(recordingId, event != nullptr ? event->m_reminderId : -1));
    }
    m_wake.notify_all();
}

void HeadlessBookingHelper::stopIfBooked(int recordingId, int reminderId) {
    // Only recordings of the booking system's broadcasts are stopped here: a recording it was
    // told of, or one made for the reminder of one of its broadcasts. The stop reaches the
    // booking system through the profile's DVR controller.
    ArrayOfBookingQueryResult results;
    bool booked = m_bookingSystem.queryBookingInfoForRecordingId(recordingId, results) && !results.empty();
    if (!booked && reminderId >= 0) booked = m_bookingSystem.queryBookingInfoForReminderId(reminderId, results) && !results.empty();
    if (!booked) return;
    const bool stopped = m_stopRecording(recordingId);
    ZIDAD_DebugPrintf("freeview_playback: booked recording %d: %s\n", recordingId, stopped ? "stopped at its end" : "not stopped");
}

bool HeadlessBookingHelper::tryStart() {
    if (m_started.load()) return true;
    if (!m_ready || !m_ready()) return false;
    m_factory.initialise(m_glue.get());
    // A booking system that read damaged files still runs (with what it could keep).
    m_started.store(m_bookingSystem.isInitialised());
    if (m_started.load()) ZIDAD_DebugPrintf("freeview_playback: the booking system runs\n");
    return m_started.load();
}

void HeadlessBookingHelper::run(unsigned pollMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        auto work = [this] { return m_stop || !m_pending.empty() || !m_pendingStops.empty() || !m_pendingEnds.empty(); };
        if (!work()) {
            if (m_started.load()) {
                m_wake.wait(lock, work);
            } else {
                m_wake.wait_for(lock, std::chrono::milliseconds(pollMs), work);
            }
        }
        if (m_stop) return;
        if (!m_pendingEnds.empty()) {
            const int recordingId = m_pendingEnds.front();
            m_pendingEnds.pop_front();
            lock.unlock();
            if (m_glue->recordingEnded(recordingId)) ZIDAD_DebugPrintf("freeview_playback: booked recording %d: erased once it ended\n", recordingId);
            lock.lock();
            continue;
        }
        if (!m_pendingStops.empty()) {
            std::pair<int, int> ids = m_pendingStops.front();
            m_pendingStops.pop_front();
            lock.unlock();
            stopIfBooked(ids.first, ids.second);
            lock.lock();
            continue;
        }
        if (!m_pending.empty()) {
            IVRAReminder reminder = m_pending.front();
            m_pending.pop_front();
            lock.unlock();
            recordIfBooked(reminder);
            lock.lock();
            continue;
        }
        lock.unlock();
        tryStart();
        lock.lock();
    }
}

}  // namespace FreeviewPlayback
