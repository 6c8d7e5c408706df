// DvrRecordingMonitor: the recordings that run or are being started, with the tuner, type and
// event (reminder) of each, turning what happens to them into DvrMessages for the control task:
// the DVR module's record events (through the recordings manager's call-back) and the expiry of
// each ordinary recording's stop timer, which only reports status 0 (the receiver of the event
// decides whether to stop). Answers what runs on a tuner.
//
// Messages are sent to the control task's queue (waiting for room) with no lock held. A stop
// timer's expiry is posted to the deferred queue (the DVR controller's), whose thread reports it,
// so that the timer thread never waits for the control task. A stop delay beyond the timer
// service's limit is covered by timers of at most a day in a row.
#ifndef DVR_DVRRECORDINGMONITOR_H
#define DVR_DVRRECORDINGMONITOR_H

#include "dvr/AnyDvrRecordingStarter.h"
#include "dvr/DvrStatus.h"
#include "porting/media/dorevo.h"
#include "slx/guide/IVRAReminder.h"
#include "utilities/AnyTimeoutHandler.h"
#include "utilities/BasicArrays.h"
#include "utilities/MessageQueue.h"
#include "utilities/TimerHandle.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

class DvrRecordingMonitor : public AnyTimeoutHandler {
public:
    struct MonitoredRecording {
        MonitoredRecording() : tuner(0), type(0), started(false), recordingId(0) {}
        int tuner;
        DvrRecordingType type;
        bool started;
        IVRAReminder event;
        int recordingId;
    };

    // The longest single timer; longer delays are covered by several in a row.
    static constexpr int64_t TIMER_STEP_MS = 86400000;

    explicit DvrRecordingMonitor(MessageQueue& controlTaskQueue);
    ~DvrRecordingMonitor() override;

    bool initialise() { return true; }
    // Where stop timer expiries are handed for reporting (the controller's queue); without one
    // the timer thread reports itself.
    void setDeferredQueue(MessageQueue* queue) { m_deferredQueue.store(queue); }

    int startMonitoredRecording(AnyDvrRecordingStarter& starter, int tuner, DvrRecordingType type, const IVRAReminder& event,
                                int stopDelaySecs);
    void setStopTimer(int id, long long seconds);
    void cancelStopTimer(int id);
    void stopRecordingTimer(int id) { cancelStopTimer(id); }
    bool hasStopTimer(int id) const;

    void timeout(int serial) override;
    // On the deferred queue's thread: the timer of that serial expired.
    void stopTimerExpired(int serial);

    void recordCallback(int id, int event, int timeslipSizeSecs, DOREVO_RecordingsMode mode);
    static void recordingMonitorRecordCallback(int id, int event, void* userData, unsigned timeslipSizeSecs, DOREVO_RecordingsMode mode);
    bool informControlTask(const IVRAReminder* event, int id, DvrStatus reason, int timeslipSizeSecs, DOREVO_RecordingsMode mode);

    bool recordingTypeInProgress(int tuner, DvrRecordingType type) const;
    bool anyRecordingInProgress(int tuner) const;
    bool getRecordingIdInProgress(int tuner, int& id) const;
    void getMonitoredRecordingIDs(int tuner, DvrRecordingType type, ArrayOfInt& ids) const;
    int getNumberRecordingsOfType(DvrRecordingType type) const;
    int getNumberRecordings() const;
    bool getMonitoredRecording(int id, MonitoredRecording& out) const;

    void removeMonitoredRecording(int id);
    bool changeRecordingEndTime(int id, DateTime now, DateTime newEnd);
    bool changeRecordingDetails(int id, DvrRecordingType type, DateTime now, DateTime newEnd, const IVRAReminder& event);

    // The status a record event reports; -1 for events that are ignored.
    static int statusOfRecordEvent(int event);

private:
    struct RecordingTimer {
        int recordingId;
        int serial;
        Solvane::TimerHandle* handle;
        int64_t remainingMs;  // still to run after this timer
    };

    MessageQueue& m_controlTaskQueue;
    std::atomic<MessageQueue*> m_deferredQueue;
    mutable std::mutex m_recordingsMutex;
    std::vector<MonitoredRecording> m_recordings;
    mutable std::mutex m_timersMutex;
    std::vector<RecordingTimer> m_stopTimers;
    int m_nextSerial;
};

#endif
