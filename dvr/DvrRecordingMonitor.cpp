/*
 * Follows the running recordings and turns record events and stop timer expiries into messages.
 * Both paths copy the recording's event out of m_recordings under its lock and then send through
 * informControlTask. m_recordings and m_stopTimers have a mutex each, and no method here holds
 * both at once, so there is no lock order to keep. The two lists are joined by the recording id
 * alone, and an expiry whose recording is gone reports nothing. Timers are told apart by serial,
 * so a late expiry of a replaced timer is not taken for its successor's.
 */
#include "dvr/DvrRecordingMonitor.h"

#include "dvr/DvrMessage.h"
#include "dvr/DvrStopTimerMessage.h"

#include <algorithm>

DvrRecordingMonitor::DvrRecordingMonitor(MessageQueue& controlTaskQueue)
    : m_controlTaskQueue(controlTaskQueue), m_deferredQueue(nullptr), m_nextSerial(1) {}

DvrRecordingMonitor::~DvrRecordingMonitor() {
    {
        std::lock_guard<std::mutex> lock(m_recordingsMutex);
        m_recordings.clear();
    }
    // The expiry path takes this mutex too, so no timer can be re-armed while the handles are
    // being cancelled.
    std::lock_guard<std::mutex> lock(m_timersMutex);
    for (RecordingTimer& t : m_stopTimers) Solvane::cancelTimer(t.handle);
    m_stopTimers.clear();
}

int DvrRecordingMonitor::statusOfRecordEvent(int event) {
    static const int table[] = {DVR_RECORDING_STARTED, DVR_RECORDING_ENDED, DVR_RECORD_EVENT_2, DVR_DISK_FULL,
                                DVR_RECORDING_FAILED,  DVR_RECORD_FAILURE,  DVR_STOP_TIME,      DVR_INODES_LOW};
    // The event number is the index into the table, for example 3 gives DVR_DISK_FULL. The range
    // check keeps other numbers, negative ones included, from reading outside it.
    return event >= 0 && event < 8 ? table[event] : -1;
}

int DvrRecordingMonitor::startMonitoredRecording(AnyDvrRecordingStarter& starter, int tuner, DvrRecordingType type,
                                                 const IVRAReminder& event, int stopDelaySecs) {
    int id = 0;
    {
        // The starter runs under the lock, so that a record event of the new recording waits
        // until its entry exists.
        std::lock_guard<std::mutex> lock(m_recordingsMutex);
        id = starter.start();
        // An id of 0 means that nothing was started, so neither an entry nor a timer is left
        // behind.
        if (id == 0) return 0;
        MonitoredRecording r;
        r.tuner = tuner;
        r.type = type;
        r.event = event;
        r.recordingId = id;
        m_recordings.push_back(r);
    }
    // Set after the recordings lock is released. A delay of 0 means no stop timer at all.
    if (stopDelaySecs != 0) setStopTimer(id, stopDelaySecs);
    return id;
}

// Replaces the recording's timer, if it has one. A negative delay only cancels, while 0 arms a
// timer that expires at once.
void DvrRecordingMonitor::setStopTimer(int id, long long seconds) {
    cancelStopTimer(id);
    if (seconds < 0) return;
    int64_t total = static_cast<int64_t>(seconds) * 1000;
    // A delay of 100000 s is 100000000 ms: the first timer runs 86400000 ms and the other 13600000
    // ms are kept as remainingMs for stopTimerExpired.
    int64_t first = std::min<int64_t>(total, TIMER_STEP_MS);
    // Held from before the timer is armed until its entry is stored, so that a very early expiry
    // waits in stopTimerExpired instead of finding no entry.
    std::lock_guard<std::mutex> lock(m_timersMutex);
    int serial = m_nextSerial++;
    if (m_nextSerial <= 0) m_nextSerial = 1;
    Solvane::TimerHandle* handle = Solvane::setTimer(*this, static_cast<int>(first), serial, false);
    if (handle == nullptr) return;
    m_stopTimers.push_back(RecordingTimer{id, serial, handle, total - first});
}

void DvrRecordingMonitor::cancelStopTimer(int id) {
    std::lock_guard<std::mutex> lock(m_timersMutex);
    for (auto it = m_stopTimers.begin(); it != m_stopTimers.end(); ++it) {
        if (it->recordingId != id) continue;
        Solvane::cancelTimer(it->handle);
        m_stopTimers.erase(it);
        // Stopping at the first match is enough, because setStopTimer cancels the old timer before
        // it adds another.
        return;
    }
}

bool DvrRecordingMonitor::hasStopTimer(int id) const {
    std::lock_guard<std::mutex> lock(m_timersMutex);
    for (const RecordingTimer& t : m_stopTimers) {
        if (t.recordingId == id) return true;
    }
    return false;
}

// Passes only the serial on, not the entry, since the timer may be cancelled before the message is
// handled. A message that the queue does not accept still belongs to this method, which deletes it
// and reports on its own thread.
void DvrRecordingMonitor::timeout(int serial) {
    MessageQueue* deferred = m_deferredQueue.load();
    if (deferred != nullptr) {
        DvrStopTimerMessage* message = new DvrStopTimerMessage(serial);
        if (deferred->send(message, false)) return;
        delete message;
    }
    stopTimerExpired(serial);
}

// Either arms the next step of a long delay or reports DVR_STOP_TIME. After the last step the
// entry stays in m_stopTimers, so hasStopTimer keeps answering true until the timer is cancelled
// or replaced.
void DvrRecordingMonitor::stopTimerExpired(int serial) {
    int id = 0;
    {
        std::lock_guard<std::mutex> lock(m_timersMutex);
        auto it = std::find_if(m_stopTimers.begin(), m_stopTimers.end(), [serial](const RecordingTimer& t) { return t.serial == serial; });
        if (it == m_stopTimers.end()) return;  // cancelled or replaced meanwhile
        if (it->remainingMs > 0) {
            // The next step of a long delay.
            int64_t next = std::min<int64_t>(it->remainingMs, TIMER_STEP_MS);
            Solvane::cancelTimer(it->handle);
            // The next step gets a serial of its own, so a second expiry carrying the old one
            // finds nothing. With 13600000 ms left, this step takes them all, remainingMs becomes
            // 0 and the expiry after it reports.
            it->serial = m_nextSerial++;
            if (m_nextSerial <= 0) m_nextSerial = 1;
            it->remainingMs -= next;
            it->handle = Solvane::setTimer(*this, static_cast<int>(next), it->serial, false);
            if (it->handle == nullptr) m_stopTimers.erase(it);
            return;
        }
        id = it->recordingId;
    }
    IVRAReminder event;
    {
        std::lock_guard<std::mutex> lock(m_recordingsMutex);
        auto it = std::find_if(m_recordings.begin(), m_recordings.end(), [id](const MonitoredRecording& r) { return r.recordingId == id; });
        // The recording may have ended while its timer ran; there is then nothing to stop.
        if (it == m_recordings.end()) return;
        event = it->event;
    }
    informControlTask(&event, id, DVR_STOP_TIME, 0, DOREVO_MODE_NONE);
}

// Ignores events without a status and events of recordings that are not in the list.
void DvrRecordingMonitor::recordCallback(int id, int event, int timeslipSizeSecs, DOREVO_RecordingsMode mode) {
    int status = statusOfRecordEvent(event);
    if (status < 0) return;
    IVRAReminder reminder;
    {
        std::lock_guard<std::mutex> lock(m_recordingsMutex);
        auto it = std::find_if(m_recordings.begin(), m_recordings.end(), [id](const MonitoredRecording& r) { return r.recordingId == id; });
        if (it == m_recordings.end()) return;
        // Copied before the entry can be erased below, and needed once the lock is gone.
        reminder = it->event;
        if (event == DOREVO_RECORD_STARTED) it->started = true;
        // The entry goes before the message is sent, so the control task no longer finds the
        // recording in progress when it handles the stop. The stop timer is left alone; its expiry
        // would find no entry.
        if (event == DOREVO_RECORD_STOPPED) m_recordings.erase(it);
    }
    informControlTask(&reminder, id, static_cast<DvrStatus>(status), timeslipSizeSecs, mode);
}

// Has the form of a DvrEventCallback, so it can be registered as one; the user data must then be
// the monitor itself.
void DvrRecordingMonitor::recordingMonitorRecordCallback(int id, int event, void* userData, unsigned timeslipSizeSecs,
                                                         DOREVO_RecordingsMode mode) {
    if (userData == nullptr) return;
    static_cast<DvrRecordingMonitor*>(userData)->recordCallback(id, event, static_cast<int>(timeslipSizeSecs), mode);
}

bool DvrRecordingMonitor::informControlTask(const IVRAReminder* event, int id, DvrStatus reason, int timeslipSizeSecs,
                                            DOREVO_RecordingsMode mode) {
    DvrMessage* message = new DvrMessage(event, id, static_cast<unsigned>(timeslipSizeSecs), mode, reason);
    // The message belongs to the queue once it is accepted, and is deleted here only when it is
    // refused. As this call may wait for room, callers must have released their locks.
    if (m_controlTaskQueue.blockingSend(message)) return true;
    delete message;
    return false;
}

// An entry counts from the moment its start succeeded, because the started flag is not looked at.
bool DvrRecordingMonitor::recordingTypeInProgress(int tuner, DvrRecordingType type) const {
    std::lock_guard<std::mutex> lock(m_recordingsMutex);
    for (const MonitoredRecording& r : m_recordings) {
        if (r.tuner == tuner && r.type == type) return true;
    }
    return false;
}

bool DvrRecordingMonitor::anyRecordingInProgress(int tuner) const {
    std::lock_guard<std::mutex> lock(m_recordingsMutex);
    for (const MonitoredRecording& r : m_recordings) {
        if (r.tuner == tuner) return true;
    }
    return false;
}

// With several recordings on the tuner, the one started first is given, as entries are added at
// the end. Without one, id is -1.
bool DvrRecordingMonitor::getRecordingIdInProgress(int tuner, int& id) const {
    id = -1;
    std::lock_guard<std::mutex> lock(m_recordingsMutex);
    for (const MonitoredRecording& r : m_recordings) {
        if (r.tuner == tuner) {
            id = r.recordingId;
            return true;
        }
    }
    return false;
}

// Adds to ids without clearing it, so one array can collect several types or tuners.
void DvrRecordingMonitor::getMonitoredRecordingIDs(int tuner, DvrRecordingType type, ArrayOfInt& ids) const {
    std::lock_guard<std::mutex> lock(m_recordingsMutex);
    for (const MonitoredRecording& r : m_recordings) {
        if (r.tuner == tuner && r.type == type) ids.push_back(r.recordingId);
    }
}

int DvrRecordingMonitor::getNumberRecordingsOfType(DvrRecordingType type) const {
    std::lock_guard<std::mutex> lock(m_recordingsMutex);
    return static_cast<int>(std::count_if(m_recordings.begin(), m_recordings.end(), [type](const MonitoredRecording& r) { return r.type == type; }));
}

int DvrRecordingMonitor::getNumberRecordings() const {
    std::lock_guard<std::mutex> lock(m_recordingsMutex);
    return static_cast<int>(m_recordings.size());
}

bool DvrRecordingMonitor::getMonitoredRecording(int id, MonitoredRecording& out) const {
    std::lock_guard<std::mutex> lock(m_recordingsMutex);
    for (const MonitoredRecording& r : m_recordings) {
        if (r.recordingId == id) {
            out = r;
            return true;
        }
    }
    return false;
}

void DvrRecordingMonitor::removeMonitoredRecording(int id) {
    {
        std::lock_guard<std::mutex> lock(m_recordingsMutex);
        m_recordings.erase(std::remove_if(m_recordings.begin(), m_recordings.end(), [id](const MonitoredRecording& r) { return r.recordingId == id; }),
                           m_recordings.end());
    }
    // Done even when no entry was found, so that no timer outlives the removal.
    cancelStopTimer(id);
}

bool DvrRecordingMonitor::changeRecordingEndTime(int id, DateTime now, DateTime newEnd) {
    // The end must lie in the future, otherwise neither the event nor the timer is touched.
    if (newEnd.cTime32() <= now.cTime32()) return false;
    {
        std::lock_guard<std::mutex> lock(m_recordingsMutex);
        auto it = std::find_if(m_recordings.begin(), m_recordings.end(), [id](const MonitoredRecording& r) { return r.recordingId == id; });
        if (it == m_recordings.end()) return false;
        it->event.m_endTime = newEnd;
    }
    // With now at 1000 and the new end at 4600, the timer is set to 3600 s from now.
    setStopTimer(id, static_cast<long long>(newEnd.cTime32()) - now.cTime32());
    return true;
}

// Replaces the whole event, so its end time is the one in the given event; newEnd serves only the
// timer. When newEnd is not later than now, the existing timer runs on and the answer is still
// true.
bool DvrRecordingMonitor::changeRecordingDetails(int id, DvrRecordingType type, DateTime now, DateTime newEnd, const IVRAReminder& event) {
    {
        std::lock_guard<std::mutex> lock(m_recordingsMutex);
        auto it = std::find_if(m_recordings.begin(), m_recordings.end(), [id](const MonitoredRecording& r) { return r.recordingId == id; });
        if (it == m_recordings.end()) return false;
        it->type = type;
        it->event = event;
    }
    if (newEnd.cTime32() > now.cTime32()) setStopTimer(id, static_cast<long long>(newEnd.cTime32()) - now.cTime32());
    return true;
}
