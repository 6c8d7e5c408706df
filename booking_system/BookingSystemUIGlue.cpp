/*
 * Carries out the booking system's reminder and recording work against the reminder manager and
 * the functions supplied at construction. The direct calls run on the caller's thread; the post
 * forms queue the same call for the command thread and block until it has run. Deleting a
 * recording in progress takes two steps: deleteRecording notes its id and asks for a stop, and
 * recordingEnded later erases it. The command queue and the pending ids each have their own mutex.
 */
#include "booking_system/BookingSystemUIGlue.h"

#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"

// The thread starts in the last initialiser; m_thread is declared last, so run() finds the
// mutexes, queue and stop flag already constructed.
BookingSystemUIGlue::BookingSystemUIGlue(IVRAReminderManager& reminders, EraseRecording erase, CurrentTime now, ServiceIsHD isHD,
                                         StopRecording stop)
    : m_reminders(reminders), m_erase(std::move(erase)), m_now(std::move(now)), m_isHD(std::move(isHD)), m_stopRecording(std::move(stop)),
      m_stop(false), m_thread([this] { run(); }) {}

BookingSystemUIGlue::~BookingSystemUIGlue() {
    {
        // The flag is set under the mutex, so run() cannot miss it between testing its condition
        // and going to sleep.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

DateTime BookingSystemUIGlue::getCurrentDateTime() { return m_now(); }

bool BookingSystemUIGlue::doScheduleReminder(int, int existingReminderId, IVRAReminder& reminder, int& reminderId, bool last) {
    IVRAReminder existing;
    // An id of -1, or one the manager no longer knows, leads to a new reminder instead of an edit.
    bool ok = existingReminderId != -1 && m_reminders.getReminderByUniqueId(existingReminderId, existing)
                  ? m_reminders.edit(existingReminderId, reminder)
                  : m_reminders.add(reminder);
    reminderId = ok ? reminder.m_reminderId : -1;
    // Stored with the last of a booking's reminders, so that a receiver stopped without a clean
    // shutdown still has them.
    if (ok && last) m_reminders.save();
    return ok;
}

bool BookingSystemUIGlue::postScheduleReminder(int priority, int existingReminderId, IVRAReminder& reminder, int& reminderId, bool last) {
    bool result = false;
    if (!onCommandThread([&] { result = doScheduleReminder(priority, existingReminderId, reminder, reminderId, last); })) return false;
    return result;
}

bool BookingSystemUIGlue::deleteRecording(int reminderId, int recordingId, bool recording) {
    bool ok = true;
    if (reminderId != -1) {
        int index = m_reminders.queryIndexFromId(reminderId);
        if (index >= 0) ok = m_reminders.remove(index) && m_reminders.save();
    }
    // Recording id 0 means there is only a reminder to remove.
    if (recordingId == 0) return ok;
    if (recording && m_stopRecording) {
        // The recorder erases no open recording: this one goes when it has ended.
        {
            std::lock_guard<std::mutex> lock(m_pendingMutex);
            // Noted before the stop request, since the recording may end before that call returns;
            // the lock is released first, so recordingEnded can take it meanwhile.
            m_pendingDeletions.insert(recordingId);
        }
        if (m_stopRecording(recordingId)) return ok;
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        m_pendingDeletions.erase(recordingId);
        return false;
    }
    // The erase is attempted even when removing the reminder failed, but the result is true only
    // if both succeeded.
    return (m_erase && m_erase(recordingId)) && ok;
}

bool BookingSystemUIGlue::recordingEnded(int recordingId) {
    {
        std::lock_guard<std::mutex> lock(m_pendingMutex);
        // Erasing the id both tests and claims it, so a second notification for the same recording
        // returns false.
        if (m_pendingDeletions.erase(recordingId) == 0) return false;
    }
    return m_erase && m_erase(recordingId);
}

bool BookingSystemUIGlue::postDeleteRecording(int reminderId, int recordingId, bool recording) {
    bool result = false;
    if (!onCommandThread([&] { result = deleteRecording(reminderId, recordingId, recording); })) return false;
    return result;
}

int BookingSystemUIGlue::queryIndexFromId(int reminderId) { return m_reminders.queryIndexFromId(reminderId); }

bool BookingSystemUIGlue::reminderNeedsUpdating(int reminderId, int eventId, const DateTime& start, const DateTime& end, UString&, UString&) {
    IVRAReminder r;
    // An unknown reminder counts as needing an update.
    if (!m_reminders.getReminderByUniqueId(reminderId, r)) return true;
    return r.m_eventId != eventId || r.m_startTime != start || r.m_endTime != end;
}

bool BookingSystemUIGlue::isServiceHD(int originalNetworkId, int transportStreamId, int serviceId) {
    return m_isHD && m_isHD(originalNetworkId, transportStreamId, serviceId);
}

bool BookingSystemUIGlue::onCommandThread(const std::function<void()>& call) {
    if (std::this_thread::get_id() == m_thread.get_id()) return false;
    bool done = false;
    std::unique_lock<std::mutex> lock(m_mutex);
    // Capturing locals by reference holds because the caller stays in the wait below until done is
    // set.
    m_commands.push_back([&] {
        call();
        std::lock_guard<std::mutex> inner(m_mutex);
        done = true;
    });
    m_wake.notify_all();
    m_done.wait(lock, [&] { return done; });
    return true;
}

void BookingSystemUIGlue::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || !m_commands.empty(); });
        // Reached with an empty queue only when stopping, so commands already queued still run and
        // their callers are released.
        if (m_commands.empty()) return;
        std::function<void()> command = std::move(m_commands.front());
        m_commands.pop_front();
        // Released while the command runs, because its wrapper locks the same mutex to set done.
        lock.unlock();
        command();
        // Callers share one condition variable, so all are woken and each checks its own done
        // flag.
        m_done.notify_all();
        lock.lock();
    }
}
