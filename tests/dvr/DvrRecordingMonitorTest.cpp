// The recording monitor: record events become DvrMessages with the codes of the DVR interface, a
// stop timer reports 0 and stops nothing, its expiry travels through the deferred queue so that
// a full control queue does not hold the timer thread, and a delay beyond the timer service's
// limit still gets a timer.
#include "dvr/DvrMessage.h"
#include "dvr/DvrRecordingMonitor.h"
#include "dvr/DvrStopTimerMessage.h"
#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace dvrrecordingmonitortest {

// Runs a DvrRecordingMonitor without a real recorder: a starter answers a fixed id, the tests fire
// the record callback themselves, and what the monitor sends is taken off a MessageQueue and
// checked. The stop time takes a longer path: the timer posts to the deferred queue, the test
// takes that message and passes its number to stopTimerExpired, and that call puts the report on
// the control queue. The receiver of a message owns it and must delete it.
class FixedStarter : public AnyDvrRecordingStarter {
public:
    explicit FixedStarter(int id) : m_id(id) {}
    int start() override { return m_id; }

private:
    int m_id;
};

// The event times are the same in each test; the delay until the stop time is a separate argument
// of startMonitoredRecording, so a timer of 1 second or 30 hours works with the same event.
IVRAReminder reminder(const char* name) {
    IVRAReminder r(0x10001041, DateTime(1000), DateTime(4600), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    r.m_eventName = UString(name);
    return r;
}

// The timer service the receiver starts early in its start-up.
class DvrRecordingMonitorTest : public ::testing::Test {
protected:
    // Runs before each test, so when several run in one process the call must also return true
    // once the service is already up.
    void SetUp() override { ASSERT_TRUE(QuoltTimerInitialise()); }
};

// Takes ownership of the received message and gives null if none came in time. With the default of
// 0 it does not wait, so a null proves that the call just before had queued nothing.
std::unique_ptr<DvrMessage> next(MessageQueue& queue, int timeoutMs = 0) {
    AnyMessage* m = queue.receive(timeoutMs);
    if (m == nullptr) return nullptr;
    // The cast below is right only for a DvrMessage, which this type number stands for.
    EXPECT_EQ(24, m->type());
    return std::unique_ptr<DvrMessage>(static_cast<DvrMessage*>(m));
}

TEST_F(DvrRecordingMonitorTest, RecordEventsBecomeTheirStatusCodesAndEventOneForgetsTheRecording) {
    MessageQueue control;
    ASSERT_TRUE(control.initialise(32));
    DvrRecordingMonitor monitor(control);
    FixedStarter starter(7);
    // The monitor returns the id the starter gave and files the recording under it, so the
    // callbacks below must name 7.
    ASSERT_EQ(7, monitor.startMonitoredRecording(starter, 1, DVR_RECORDING_REVIEW, reminder("News"), 0));
    EXPECT_FALSE(monitor.hasStopTimer(7));  // a time-shift recording has none

    // Indexed by the event number: event 3 is expected as code 12, event 1 as code 3.
    const int expected[] = {2, 3, 4, 12, 5, 19, 0, 22};
    // Event 1 comes last because it ends the monitoring of id 7; an event sent after it would
    // produce no message.
    for (int event : {0, 2, 3, 4, 5, 6, 7, 8, 1}) {
        DvrRecordingMonitor::recordingMonitorRecordCallback(7, event, &monitor, 600, DOREVO_MODE_RECORDING);
        // Leaving here also keeps the index inside the eight entries of expected. Had event 8
        // queued a message, the turn for event 1 would receive it first and fail.
        if (event == 8) continue;  // unknown: ignored
        std::unique_ptr<DvrMessage> m = next(control);
        ASSERT_NE(nullptr, m) << event;
        EXPECT_EQ(expected[event], m->reason()) << event;
        EXPECT_EQ(7, m->recordingId());
        EXPECT_EQ(600u, m->timeslipRequestedSizeSecs());
        EXPECT_EQ(1u, m->recordingsMode());
        EXPECT_STREQ("News", m->event()->m_eventName.charArray());
    }
    EXPECT_EQ(nullptr, next(control));
    EXPECT_EQ(0, monitor.getNumberRecordings());
    DvrRecordingMonitor::recordingMonitorRecordCallback(7, 0, &monitor, 600, DOREVO_MODE_RECORDING);  // no longer monitored
    EXPECT_EQ(nullptr, next(control));
    int id = 0;
    EXPECT_FALSE(monitor.getRecordingIdInProgress(1, id));
    // The 0 put in before the call is overwritten with -1 when nothing is in progress.
    EXPECT_EQ(-1, id);
}

TEST_F(DvrRecordingMonitorTest, TheStopTimerReportsZeroThroughTheDeferredQueueEvenWhenTheControlQueueIsFull) {
    MessageQueue control;
    // Room for one message, so the filler below is enough to fill the queue.
    ASSERT_TRUE(control.initialise(1));
    MessageQueue deferred;
    ASSERT_TRUE(deferred.initialise(8));
    DvrRecordingMonitor monitor(control);
    monitor.setDeferredQueue(&deferred);
    FixedStarter starter(3);
    ASSERT_EQ(3, monitor.startMonitoredRecording(starter, 0, DVR_RECORDING_ORDINARY, reminder("Film"), 1));
    DvrMessage* filler = new DvrMessage(nullptr, 99, 0, 0, DVR_RECORDING_STARTED);
    ASSERT_TRUE(control.send(filler, false));

    // The timer thread only posts; it is free although the control queue has no room.
    AnyMessage* expired = deferred.receive(60000);
    ASSERT_NE(nullptr, expired);
    ASSERT_EQ(DvrStopTimerMessage::TYPE, expired->type());
    // In a stop-timer message recordingId() carries the timer's serial number, not the recording's
    // id 3; stopTimerExpired expects that serial.
    int serial = static_cast<DvrStopTimerMessage*>(expired)->recordingId();
    delete expired;
    // Taking the filler out frees the only place, which the stop report needs in the next step.
    EXPECT_EQ(99, next(control)->recordingId());
    monitor.stopTimerExpired(serial);
    std::unique_ptr<DvrMessage> m = next(control);
    ASSERT_NE(nullptr, m);
    EXPECT_EQ(DVR_STOP_TIME, m->reason());
    EXPECT_EQ(3, m->recordingId());
    EXPECT_STREQ("Film", m->event()->m_eventName.charArray());
    EXPECT_EQ(1, monitor.getNumberRecordings());  // nothing was stopped
    monitor.stopTimerExpired(serial + 1000);      // not a timer of ours
    EXPECT_EQ(nullptr, next(control));
}

TEST_F(DvrRecordingMonitorTest, ARecordingThatEndedReportsNothingAtItsStopTime) {
    MessageQueue control;
    ASSERT_TRUE(control.initialise(8));
    MessageQueue deferred;
    ASSERT_TRUE(deferred.initialise(8));
    DvrRecordingMonitor monitor(control);
    monitor.setDeferredQueue(&deferred);
    FixedStarter starter(4);
    monitor.startMonitoredRecording(starter, 0, DVR_RECORDING_ORDINARY, reminder("Film"), 1);
    monitor.recordCallback(4, 1, 0, DOREVO_MODE_NONE);
    EXPECT_EQ(DVR_RECORDING_ENDED, next(control)->reason());
    // The expiry is still posted although the recording ended before its second was up, so it is
    // stopTimerExpired that has to notice that the recording is gone.
    AnyMessage* expired = deferred.receive(60000);
    ASSERT_NE(nullptr, expired);
    monitor.stopTimerExpired(static_cast<DvrStopTimerMessage*>(expired)->recordingId());
    delete expired;
    EXPECT_EQ(nullptr, next(control));
}

TEST_F(DvrRecordingMonitorTest, ADelayBeyondTheTimerLimitStillGetsATimer) {
    MessageQueue control;
    ASSERT_TRUE(control.initialise(8));
    DvrRecordingMonitor monitor(control);
    FixedStarter starter(5);
    // 30 * 3600 is 108000 seconds, far too long to wait for, so the test only asks whether a timer
    // exists.
    monitor.startMonitoredRecording(starter, 0, DVR_RECORDING_ORDINARY, reminder("Cricket"), 30 * 3600);
    EXPECT_TRUE(monitor.hasStopTimer(5));
    monitor.removeMonitoredRecording(5);
    EXPECT_FALSE(monitor.hasStopTimer(5));
}

TEST_F(DvrRecordingMonitorTest, EndTimeChangesAndQueries) {
    MessageQueue control;
    ASSERT_TRUE(control.initialise(8));
    DvrRecordingMonitor monitor(control);
    FixedStarter a(5), b(6);
    monitor.startMonitoredRecording(a, 0, DVR_RECORDING_ORDINARY, reminder("A"), 3600);
    monitor.startMonitoredRecording(b, 0, DVR_RECORDING_REVIEW, reminder("B"), 0);
    // An end equal to the start is refused; the next line is refused because no recording 9 is
    // monitored.
    EXPECT_FALSE(monitor.changeRecordingEndTime(5, DateTime(2000), DateTime(2000)));
    EXPECT_FALSE(monitor.changeRecordingEndTime(9, DateTime(2000), DateTime(3000)));
    // Recording 6 began with a delay of 0 and so had no timer; the new end time gives it one and
    // is stored in its event.
    EXPECT_TRUE(monitor.changeRecordingEndTime(6, DateTime(2000), DateTime(3000)));
    EXPECT_TRUE(monitor.hasStopTimer(6));
    DvrRecordingMonitor::MonitoredRecording r;
    ASSERT_TRUE(monitor.getMonitoredRecording(6, r));
    EXPECT_EQ(3000u, r.event.m_endTime.cTime32());
    EXPECT_TRUE(monitor.recordingTypeInProgress(0, DVR_RECORDING_ORDINARY));
    EXPECT_FALSE(monitor.recordingTypeInProgress(1, DVR_RECORDING_ORDINARY));
    ArrayOfInt ids;
    monitor.getMonitoredRecordingIDs(0, DVR_RECORDING_REVIEW, ids);
    ASSERT_EQ(1u, ids.size());
    EXPECT_EQ(6, ids[0]);
    int id = 0;
    EXPECT_TRUE(monitor.getRecordingIdInProgress(0, id));
    // Both recordings run on 0, and the answer is 5, the ordinary one, which was also started
    // first.
    EXPECT_EQ(5, id);
    EXPECT_EQ(1, monitor.getNumberRecordingsOfType(DVR_RECORDING_REVIEW));
    // Changes the type in place under the same id, so the ordinary count rises from 1 to 2.
    ASSERT_TRUE(monitor.changeRecordingDetails(6, DVR_RECORDING_ORDINARY, DateTime(2000), DateTime(2500), reminder("C")));
    EXPECT_EQ(2, monitor.getNumberRecordingsOfType(DVR_RECORDING_ORDINARY));
}

}  // namespace dvrrecordingmonitortest
