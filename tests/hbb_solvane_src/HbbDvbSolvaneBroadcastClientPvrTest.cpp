// The broadcast client's recording and time-shift family over a double of the DVR and its
// timers: requests to the UI, the DVR's events moving the recording state (and pausing the
// recording that time-shift asked for from inside the event), speed changes and the play-speed
// poll, seeking, the end of time-shift and the events relayed to the applications.
#include "hbb_solvane_src/HbbControlApiAccess.h"
#include "hbb_solvane_src/HbbDvbSolvaneBroadcastClient.h"
#include "ivra/IVRAServiceList.h"
#include "tests/app/PreferencesControl.h"
#include "tests/hbb_solvane_src/RecordingHbbTvUI.h"
#include "tests/support/WaitFor.h"
#include "utilities/TimerServicesHandle.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace hbbpvrtest {

// Drives the broadcast client by hand from three sides: the test calls the client, dvrStatus plays
// the DVR's events, and client.timeout plays a timer's expiry. What the client asks of the user
// interface ends as text in ui.calls, what it asks of the DVR in the lists of FakeDvr, and what it
// tells the applications in events, speeds and positions. Time-shift takes a fixed path: pause
// asks for a recording, status 2 says that it runs and pauses it, status 13 starts time-shift
// playback. Many tests enter through that path and then clear the lists they compare.
class NoServices : public IVRAServiceList {
public:
    IVRAServiceUserData* newUserData(int) override { return nullptr; }
    void getTargetRegionPreference(const ArrayOfTargetRegion&, TargetRegion&) override {}
};

// The DVR: its speed in thousandths, its two position values, and the timers started (the test
// runs their expiry itself).
class FakeDvr : public AnyHbbDvrAccess {
public:
    // Counts itself in while it exists, so runningTimers tells how many timer handles the client
    // still holds: 0 after a poll has ended, 1 while one waits.
    class Timer : public TimerServicesHandle {
    public:
        explicit Timer(FakeDvr& dvr) : m_dvr(dvr) { ++m_dvr.runningTimers; }
        ~Timer() override { --m_dvr.runningTimers; }
        bool restart() override { return true; }

    private:
        FakeDvr& m_dvr;
    };

    // Set by the test alone: dvrStatus does not touch it, so a test that needs a recording tuner
    // has to set it as well as send status 2.
    bool recording = false;
    int speed = 1000;
    // The client's sums use both: a seek from the start counts from first minus second, a seek
    // from the current position from first.
    int first = 100;
    int second = 40;
    std::vector<int> speedsSet;
    std::vector<int> positionsSet;
    std::vector<int> timerDelays;
    int runningTimers = 0;

    bool isSelectedTunerRecording() override { return recording; }
    bool queryPlaybackSpeed(int, int& s) override {
        s = speed;
        return true;
    }
    bool setPlaybackSpeed(int s) override {
        speedsSet.push_back(s);
        // Takes effect at once, so the next poll sees the new speed unless the test writes another
        // value in between.
        speed = s;
        return true;
    }
    bool queryPlaybackPosition(int& f, int& s) override {
        f = first;
        s = second;
        return true;
    }
    bool setPlaybackPosition(int seconds) override {
        positionsSet.push_back(seconds);
        // Only the second value follows a seek; first stays where the test put it.
        second = seconds;
        return true;
    }
    // No clock runs here. The id and delay are recorded, the caller owns the returned handle, and
    // nothing expires until the test passes the id to client.timeout.
    TimerServicesHandle* startTimer(AnyTimeoutHandler&, int id, int delayMs) override {
        timerIds.push_back(id);
        timerDelays.push_back(delayMs);
        return new Timer(*this);
    }
    // The id of the timer started last (its expiry is what the test runs).
    int lastTimer() const { return timerIds.empty() ? -1 : timerIds.back(); }
    std::vector<int> timerIds;
};

// The id is copied into a string, so it can be compared after the call-back has returned.
struct Event {
    int state;
    int error;
    std::string id;
};

// userData must be the vector given at registration, since the cast is unchecked.
void heardEvent(HBB_DVB_PvrStatus state, int error, const char* id, void* userData) {
    static_cast<std::vector<Event>*>(userData)->push_back({state, error, id});
}
void heardValue(int value, void* userData) { static_cast<std::vector<int>*>(userData)->push_back(value); }

class HbbDvbSolvaneBroadcastClientPvrTest : public ::testing::Test {
protected:
    void SetUp() override {
        client.useDvrAccess(dvr);
        ASSERT_TRUE(client.initialise());
        ASSERT_TRUE(client.registerRecordingEvent(&heardEvent, &events));
        ASSERT_TRUE(client.registerPlaySpeedChanged(&heardValue, &speeds));
        ASSERT_TRUE(client.registerPlayPositionChanged(&heardValue, &positions));
    }
    // The id is a number here and reaches the listeners as decimal text, so the default arrives as
    // "77".
    void dvrStatus(int status, int recordingId = 77) {
        client.dvrStatus(nullptr, recordingId, 0, DOREVO_RecordingsMode(0), DvrStatus(status));
    }
    // Time-shift playback of a recording that pause() started.
    void enterTimeshiftFromPause() {
        client.pause();
        dvr.recording = true;
        dvrStatus(2);
        dvrStatus(13);
        ASSERT_EQ(HBB_DVB_PVR_TIMESHIFT_PLAYBACK, client.getRecordingState());
        // Without this the client would still be paused, and setSpeed refuses while paused.
        ASSERT_TRUE(client.resume());
    }

    apptest::PreferencesControl control;
    NoServices services;
    hbbuitest::RecordingHbbTvUI ui;
    FakeDvr dvr;
    HbbDvbSolvaneBroadcastClient client{control.facade, services, ui};
    std::vector<Event> events;
    std::vector<int> speeds;
    std::vector<int> positions;
};

TEST_F(HbbDvbSolvaneBroadcastClientPvrTest, PauseWithoutARecordingAsksForOneAndPausesItWhenTheDvrSaysItRuns) {
    EXPECT_EQ(1, client.pause());
    EXPECT_EQ(HBB_DVB_PVR_TIMESHIFT_REQUESTED, client.getRecordingState());
    EXPECT_EQ(std::vector<std::string>{"record 86400"}, ui.calls);
    EXPECT_TRUE(dvr.timerDelays.empty()) << "nothing paused yet";
    dvr.recording = true;
    // Status 2 in state 10 pauses from inside the DVR event, under the lock the event holds.
    dvrStatus(2, 77);
    // The recording runs and is paused, yet the state waits for status 13 before it becomes
    // playback.
    EXPECT_EQ(HBB_DVB_PVR_TIMESHIFT_REQUESTED, client.getRecordingState());
    EXPECT_EQ((std::vector<std::string>{"record 86400", "pause"}), ui.calls);
    // Pausing starts the play-speed poll, first due after 1000 ms.
    EXPECT_EQ(std::vector<int>{1000}, dvr.timerDelays);
    dvrStatus(13, 77);
    EXPECT_EQ(HBB_DVB_PVR_TIMESHIFT_PLAYBACK, client.getRecordingState());
    // One event for each DVR status: the request made by pause() was not reported, as no recording
    // had an id yet.
    ASSERT_EQ(2u, events.size());
    EXPECT_EQ(HBB_DVB_PVR_TIMESHIFT_REQUESTED, events[0].state);
    // -1 is the error value of a status that reports no failure.
    EXPECT_EQ(-1, events[0].error);
    EXPECT_EQ("77", events[0].id);
    EXPECT_EQ(HBB_DVB_PVR_TIMESHIFT_PLAYBACK, events[1].state);
    EXPECT_FALSE(client.setSpeed(2)) << "no speed change while paused";
    EXPECT_TRUE(client.resume());
    EXPECT_EQ("resume", ui.calls.back());
    EXPECT_FALSE(client.resume()) << "resumed already";
}

TEST_F(HbbDvbSolvaneBroadcastClientPvrTest, DvrStatusesMoveTheStateAndAreRelayedWithTheirErrors) {
    struct Case {
        int status;
        int stateAfter;
        int error;  // -2: not relayed
    };
    // The rows run in order on one client, so each starts in the state the row before left: 13
    // enters time-shift playback, 14 keeps it, 16 goes back to plain recording and 3 ends it. The
    // failures 1, 19, 6 and 20 are relayed but leave the state as it was.
    const Case cases[] = {
        {2, HBB_DVB_PVR_RECORDING, -1},          {1, HBB_DVB_PVR_RECORDING, 4},
        {19, HBB_DVB_PVR_RECORDING, 4},          {6, HBB_DVB_PVR_RECORDING, 2},
        {20, HBB_DVB_PVR_RECORDING, 2},          {13, HBB_DVB_PVR_TIMESHIFT_PLAYBACK, -1},
        {14, HBB_DVB_PVR_TIMESHIFT_PLAYBACK, -2}, {16, HBB_DVB_PVR_RECORDING, -2},
        {4, HBB_DVB_PVR_RECORDING, -2},          {3, HBB_DVB_PVR_RECORDING_FINISHED, -1},
    };
    for (const Case& c : cases) {
        events.clear();
        dvrStatus(c.status, 1234567890);
        EXPECT_EQ(c.stateAfter, client.getRecordingState()) << "status " << c.status;
        if (c.error == -2) {
            EXPECT_TRUE(events.empty()) << "status " << c.status;
            continue;
        }
        ASSERT_EQ(1u, events.size()) << "status " << c.status;
        EXPECT_EQ(c.stateAfter, events[0].state);
        EXPECT_EQ(c.error, events[0].error) << "status " << c.status;
        EXPECT_EQ("1234567890", events[0].id);
    }
    // The list is not cleared between rows, so this also shows that none of the other nine
    // statuses started a timer.
    EXPECT_EQ(std::vector<int>{500}, dvr.timerDelays) << "status 14 polls the speed";
}

TEST_F(HbbDvbSolvaneBroadcastClientPvrTest, ASpeedChangeIsPolledUntilSeenOrUntilFiveUnchangedPolls) {
    enterTimeshiftFromPause();
    // The pause on the way in has started a poll already; its delay must not count here.
    dvr.timerDelays.clear();
    // Speeds are given to the client as whole factors and to the DVR in thousandths: 2 is 2000,
    // which the DVR has already, so there is nothing to change or poll.
    dvr.speed = 2000;
    EXPECT_FALSE(client.setSpeed(2)) << "already at that speed";
    EXPECT_TRUE(dvr.timerDelays.empty());
    dvr.speed = 1000;
    EXPECT_TRUE(client.setSpeed(2));
    EXPECT_EQ(std::vector<int>{2000}, dvr.speedsSet);
    EXPECT_EQ("speed changed", ui.calls.back());
    EXPECT_EQ(std::vector<int>{1000}, dvr.timerDelays) << "the first poll comes after a second";
    // The fake took the 2000 at once, so the first poll sees a speed other than the last one and
    // reports it as 2.
    client.timeout(dvr.lastTimer());
    EXPECT_EQ(std::vector<int>{2}, speeds) << "the new speed, reported once";
    EXPECT_EQ(1u, dvr.timerDelays.size()) << "polling ends with the report";
    EXPECT_EQ(0, dvr.runningTimers);

    // A poll that sees the last speed again polls every half second, five times in all.
    dvr.timerDelays.clear();
    EXPECT_TRUE(client.pause());
    // The fake keeps its 2000, so no poll sees a change. The pause starts the timer of 1000 ms,
    // the first four expiries start one of 500 ms each, and the fifth starts none: five delays in
    // all.
    for (int poll = 0; poll < 5; ++poll) client.timeout(dvr.lastTimer());
    EXPECT_EQ((std::vector<int>{1000, 500, 500, 500, 500}), dvr.timerDelays);
    EXPECT_EQ(std::vector<int>{2}, speeds);
    EXPECT_EQ(0, dvr.runningTimers);
    client.timeout(dvr.lastTimer() + 7);
    EXPECT_EQ(5u, dvr.timerDelays.size()) << "another timer's id is not the poll";
}

// A poll replaced by a new one (a second speed change) may already have fired: its expiry,
// queued for the control task, neither reads the speed nor touches the new poll's timer.
TEST_F(HbbDvbSolvaneBroadcastClientPvrTest, TheLateExpiryOfAReplacedPollIsNoPoll) {
    enterTimeshiftFromPause();
    dvr.timerDelays.clear();
    dvr.speed = 1000;
    ASSERT_TRUE(client.setSpeed(2));
    // Kept before the second change, since lastTimer() then names the new poll.
    const int replaced = dvr.lastTimer();
    dvr.speed = 2000;
    ASSERT_TRUE(client.setSpeed(4));
    EXPECT_NE(replaced, dvr.lastTimer());
    EXPECT_EQ(1, dvr.runningTimers) << "one poll at a time";
    client.timeout(replaced);
    // The DVR is at 4000 by now, so an expiry that read the speed would have reported 4 here.
    EXPECT_TRUE(speeds.empty());
    EXPECT_EQ(1, dvr.runningTimers) << "the new poll's timer still runs";
    // One timer for each setSpeed; the late expiry added none.
    EXPECT_EQ(2u, dvr.timerDelays.size());
    client.timeout(dvr.lastTimer());
    EXPECT_EQ(std::vector<int>{4}, speeds);
    EXPECT_EQ(0, dvr.runningTimers);
}

// A recording event reaches its listeners without the client's mutex held: a listener that asks
// the client again (for the play speed and position, as a page does on the event) gets answers.
TEST_F(HbbDvbSolvaneBroadcastClientPvrTest, AListenerOfTheRecordingEventsMayCallTheClientAgain) {
    struct Asking {
        HbbDvbSolvaneBroadcastClient* client;
        // Atomic, as the listener counts on the DVR's thread and the test reads from its own.
        std::atomic<int> asked{0};
    } asking{&client};
    ASSERT_TRUE(client.registerRecordingEvent(
        [](HBB_DVB_PvrStatus, int, const char*, void* userData) {
            Asking* a = static_cast<Asking*>(userData);
            a->client->getPlaySpeed();
            a->client->getPlayPosition();
            ++a->asked;
        },
        &asking));
    std::atomic<bool> done{false};
    // The event comes from a thread of its own, so that a listener that gets stuck in the client
    // fails the test instead of hanging it.
    std::thread dvrThread([&] {
        dvrStatus(2);
        done = true;
    });
    const bool returned = testsupport::waitFor([&] { return done.load(); });
    EXPECT_TRUE(returned) << "the DVR's event came back";
    if (!returned) {
        // A join would wait for the stuck thread for ever, and destroying a std::thread that is
        // still joinable ends the program.
        dvrThread.detach();
        return;
    }
    dvrThread.join();
    EXPECT_EQ(1, asking.asked.load());
}

TEST_F(HbbDvbSolvaneBroadcastClientPvrTest, SeekMovesFromItsReferenceResetsTheSpeedAndReportsThePosition) {
    // Outside time-shift a seek is refused and the position reads 0, whatever the DVR's values
    // are.
    EXPECT_FALSE(client.seek(10, HBB_DVB_POSITION_FROM_CURRENT)) << "not in time-shift";
    EXPECT_EQ(0, client.getPlayPosition());
    enterTimeshiftFromPause();
    dvr.speed = 4000;
    struct Case {
        int offset;
        int reference;
        int target;
    };
    // The DVR's values: first 100, second 40 before each seek.
    const Case cases[] = {{10, HBB_DVB_POSITION_FROM_CURRENT, 110}, {10, HBB_DVB_POSITION_FROM_START, 70}, {25, 7, 25}};
    // From the current position the target is first plus offset, 100 + 10 = 110. From the start it
    // is first minus second plus offset, 100 - 40 + 10 = 70. Any other reference, here 7, takes
    // the offset itself as the target, 25.
    for (const Case& c : cases) {
        // Each seek overwrites this value, and the sum from the start depends on it.
        dvr.second = 40;
        positions.clear();
        ASSERT_TRUE(client.seek(c.offset, c.reference));
        EXPECT_EQ(c.target, dvr.positionsSet.back());
        // The DVR takes seconds while listeners get milliseconds: 110 is reported as 110000.
        EXPECT_EQ(std::vector<int>{c.target * 1000}, positions);
    }
    // The first seek turns 4000 into 1000; the two after it find normal speed and set nothing.
    EXPECT_EQ(std::vector<int>{1000}, dvr.speedsSet) << "normal speed after the first seek, kept after";
    // The first value negated, not the distance between the two, which would be 25 - 100 = -75.
    EXPECT_EQ(-100, client.getPlaybackOffset());
    // The last seek left the second value at 25 seconds, given here in milliseconds.
    EXPECT_EQ(25000, client.getPlayPosition());
    EXPECT_EQ(1, client.getPlaySpeed());
}

TEST_F(HbbDvbSolvaneBroadcastClientPvrTest, TheEndOfTimeshiftStopsOnlyTheRecordingThatItStarted) {
    enterTimeshiftFromPause();
    ui.calls.clear();
    EXPECT_TRUE(client.stopTimeshift());
    // The recording exists only because pause() asked for it, so it ends with the time-shift.
    EXPECT_EQ((std::vector<std::string>{"stop timeshift", "stop recording"}), ui.calls);

    // A recording that ran before the pause goes on.
    dvrStatus(3);
    dvrStatus(2);
    ASSERT_EQ(HBB_DVB_PVR_RECORDING, client.getRecordingState());
    ui.calls.clear();
    EXPECT_EQ(1, client.pause());
    // A recording runs already, so no "record" request goes out before the pause.
    EXPECT_EQ(std::vector<std::string>{"pause"}, ui.calls);
    dvrStatus(13);
    ui.calls.clear();
    EXPECT_TRUE(client.stopTimeshift());
    EXPECT_EQ(std::vector<std::string>{"stop timeshift"}, ui.calls);
}

TEST_F(HbbDvbSolvaneBroadcastClientPvrTest, RecordNowGivesTheDashAsItsIdAndStopRecordingNeedsARecording) {
    // Filled beforehand, so the comparison with "-" also proves that a terminating zero was
    // written after the dash.
    char id[8] = "xxxxxxx";
    EXPECT_FALSE(client.stopRecording());
    EXPECT_TRUE(client.recordNow(600, id));
    EXPECT_STREQ("-", id);
    // A negative length falls back to the 86400 that pause() asks for too, and a null id is
    // allowed when the caller does not want one.
    EXPECT_TRUE(client.recordNow(-1, nullptr));
    EXPECT_EQ((std::vector<std::string>{"record 600", "record 86400"}), ui.calls);
    dvr.recording = true;
    EXPECT_FALSE(client.recordNow(600, id)) << "the tuner records already";
    EXPECT_TRUE(client.stopRecording());
    EXPECT_EQ("stop recording", ui.calls.back());
    // The tuner records, but no DVR status has led into time-shift, so there is none to stop and
    // no speed to change.
    EXPECT_FALSE(client.stopTimeshift());
    EXPECT_FALSE(client.setSpeed(2));
}

}  // namespace hbbpvrtest
