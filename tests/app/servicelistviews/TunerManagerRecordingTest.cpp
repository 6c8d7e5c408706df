// The recording build's tuner manager's recording, playback and review buffer requests over the
// real service list, with the application, the DVR and the DVR helper as fakes: a recording on
// another multiplex asks the viewer first (Cancel deletes the booking, Proceed tunes and starts),
// with two tuners showing one service the main picture moves before the recording starts, a start
// refused with 20 for the instant recording is tried once more after 7.5 s, refusals that may pass
// are retried and the others delete the booking (with their text shown outside standby), a
// reminder deleted while its request waits, stops of recordings no tuner holds, the time-shifted
// playback's prompt in seconds and minutes, pre-tuning; playback with subtitles held off while
// paused; the review buffer's start conditions, its pause, rewind and return to live, and the
// names of the programmes it holds.
#include "tests/app/servicelistviews/TunerManagerFixture.h"

#include "porting/system/zaz_keys.h"
#include "tests/support/TestServiceEvent.h"

#include <gtest/gtest.h>

#include <string>

namespace servicelistviewstest {

namespace {

class TunerManagerRecordingFixture : public TunerManagerFixture {
protected:
    void SetUp() override {
        withHelper = true;
        TunerManagerFixture::SetUp();
        if (HasFatalFailure()) return;
        // The viewer watches BBC ONE on the main picture of tuner 0.
        watch("BBC ONE");
    }
    void watch(const char* name, int tuner = 0) {
        ASSERT_TRUE(select(name));
        report(name, 1, tuner, DECODER_SET_MAIN);
        ASSERT_EQ(0, manager->queuedRequests());
        log.events.clear();
    }
    unsigned now() const { return tunerControl.clock.cTime32(); }
    std::string askProceed() const { return "ask [1157] width 420 20 buttons 1148/264"; }
    // Records the reminder on the service: requested, tuned (when it must be), started, confirmed.
    void recordStarted(int reminder, const char* name, int recording, int tuner = 0) {
        tunerControl.addReminder(reminder, handle(name), now());
        ASSERT_TRUE(manager->requestServiceRecord(index(name), reminder));
        if (manager->getNotifiedServiceIndex(tuner) != index(name)) report(name, 1, tuner, manager->tunerStatus(tuner)->getInvokedDecoderSet());
        ASSERT_TRUE(manager->tunerStatus(tuner)->isAwaitingRecord(reminder));
        dvr(2, reminder, recording);
        ASSERT_EQ(0, manager->queuedRequests());
        ASSERT_TRUE(manager->isTunerRecording(tuner));
    }
    // Starts the review buffer on the main picture's tuner and confirms it.
    void reviewBufferStarted(int recording) {
        ASSERT_TRUE(manager->requestReviewBufferRecordStart());
        ASSERT_TRUE(log.has("start recording -2 tuner 0 review 1800"));
        dvr(2, -2, recording);
        ASSERT_EQ(0, manager->queuedRequests());
        ASSERT_TRUE(manager->isRecordingForTimeshift());
        ASSERT_EQ(0, manager->getTimeshiftTunerId());
    }
};

}  // namespace

TEST_F(TunerManagerRecordingFixture, RecordingOnAnotherMultiplexAsksTheViewerFirst) {
    // Cancel: the request ends and the booking goes.
    tunerControl.addReminder(10, handle("Radio X"), now());
    app.answers = {2};
    ASSERT_TRUE(manager->requestServiceRecord(index("Radio X"), 10));
    EXPECT_TRUE(log.has(askProceed()));
    EXPECT_TRUE(log.has("failed 10"));
    EXPECT_TRUE(log.has("booking deleted 10"));
    EXPECT_FALSE(log.has("retry 10"));
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(selection.selected.size() == 1) << "not tuned";
    EXPECT_TRUE(manager->tunerStatus(0)->canMakeRecording());

    // Proceed: the recording's service is tuned, then the recording starts and is confirmed.
    log.events.clear();
    app.answers = {1};
    tunerControl.addReminder(11, handle("Radio X"), now());
    ASSERT_TRUE(manager->requestServiceRecord(index("Radio X"), 11));
    EXPECT_TRUE(log.has(askProceed()));
    ASSERT_EQ(2u, selection.selected.size());
    EXPECT_EQ(handle("Radio X"), selection.selected.back());
    EXPECT_TRUE(log.has("panel " + std::to_string(index("Radio X"))));
    report("Radio X", 1);
    EXPECT_EQ(1, log.count(askProceed())) << "asked once";
    EXPECT_TRUE(log.has("start recording 11 tuner 0 0"));
    EXPECT_TRUE(manager->isATunerAwaitingRecord(11));
    EXPECT_EQ(1, manager->queuedRequests()) << "waits for the DVR's confirmation";
    dvr(2, 11, 501);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_EQ(0, manager->getTunerFromRecordingId(501));
    EXPECT_TRUE(log.has("tuners locked")) << "one tuner, now taken";
}

TEST_F(TunerManagerRecordingFixture, NoQuestionInStandbyOrWithoutVideo) {
    for (int standby = 0; standby < 2; ++standby) {
        SCOPED_TRACE(standby ? "standby" : "no video");
        makeManager(1);
        watch("BBC ONE");
        app.standby = standby != 0;
        app.videoShowing = standby != 0;
        tunerControl.addReminder(20 + standby, handle("Radio X"), now());
        ASSERT_TRUE(manager->requestServiceRecord(index("Radio X"), 20 + standby));
        EXPECT_FALSE(log.has(askProceed()));
        EXPECT_EQ(handle("Radio X"), selection.selected.back());
    }
}

TEST_F(TunerManagerRecordingFixture, TwoTunersShowingOneServiceMoveTheMainPictureFirst) {
    makeManager(2);
    watch("BBC ONE");
    // Tuner 1 receives BBC ONE too, without showing it.
    TunerStatus& second = *manager->tunerStatus(1);
    second.notifyServiceSelectionInvoked(index("BBC ONE"), DECODER_SET_NONE);
    second.notifyServiceIndex(index("BBC ONE"));
    tunerControl.addReminder(10, handle("HD One"), now());
    ASSERT_TRUE(manager->requestServiceRecord(index("HD One"), 10));
    EXPECT_EQ("decoders 0 2", log.events.back()) << "the main picture leaves the recording's tuner";
    report("BBC ONE", 1, 0, DECODER_SET_NONE);
    EXPECT_EQ("decoders 1 0", log.events.back()) << "and goes to the other one";
    EXPECT_EQ(1, manager->getTunerForMainDisplayNavigation());
    report("BBC ONE", 1, 1, DECODER_SET_MAIN);
    EXPECT_EQ(handle("HD One"), selection.selected.back()) << "the recording's service on tuner 0, shown nowhere";
    report("HD One", 1, 0, DECODER_SET_NONE);
    EXPECT_TRUE(log.has("start recording 10 tuner 0 0"));
    EXPECT_FALSE(log.has(askProceed()));
    dvr(2, 10, 600);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_EQ(1, manager->getPrimaryVideoTunerId());
    EXPECT_TRUE(manager->isTunerRecording(0));
}

TEST_F(TunerManagerRecordingFixture, InstantRecordingRefusedWith20IsTriedOnceMore) {
    helper.instant = 10;
    tunerControl.addReminder(10, handle("BBC ONE"), now());
    tunerControl.startStatuses = {20, 20};
    ASSERT_TRUE(manager->requestServiceRecord(index("BBC ONE"), 10));
    EXPECT_EQ(1, log.count("start recording 10 tuner 0 0"));
    EXPECT_EQ(7500, app.timer) << "the retry comes sooner";
    manager->onRequestTimeout();
    EXPECT_EQ(2, log.count("start recording 10 tuner 0 0"));
    EXPECT_EQ(15000, app.timer) << "a second refusal waits the full time";
    EXPECT_EQ(1, manager->queuedRequests());
    manager->onRequestTimeout();
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_EQ(2, log.count("start recording 10 tuner 0 0"));
    EXPECT_TRUE(log.has("booking deleted 10")) << "the instant recording's booking goes";
    EXPECT_TRUE(manager->tunerStatus(0)->canMakeRecording());
}

struct RefusalCase {
    int status;
    bool retried;
    const char* reason;
};

// A timed recording's refusal at its start: 7, 9, 10 and 11 may pass and are retried, 6 and 8
// delete the booking; the text is shown outside standby.
TEST_F(TunerManagerRecordingFixture, RefusedTimedRecordingIsRetriedOrDeletedWithItsText) {
    const RefusalCase cases[] = {{6, false, "[134]"}, {7, true, "[358]"}, {8, false, "[295]"}, {9, true, "[358]"},
                                 {10, true, "[788]"}, {11, true, "[997]"}, {5, false, "[997]"}};
    int id = 30;
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.status);
        log.events.clear();
        tunerControl.addReminder(++id, handle("BBC ONE"), now(), "Film");
        tunerControl.startStatuses = {c.status};
        ASSERT_TRUE(manager->requestServiceRecord(index("BBC ONE"), id));
        EXPECT_EQ(0, manager->queuedRequests());
        EXPECT_TRUE(log.has(std::string("text [1020] \"Film\": ") + c.reason + " mode 2 0"));
        EXPECT_EQ(c.retried, log.has("retry " + std::to_string(id)));
        EXPECT_EQ(!c.retried, log.has("booking deleted " + std::to_string(id)));
        EXPECT_TRUE(manager->tunerStatus(0)->canMakeRecording());
    }
    // In standby the timed recording's failure is not shown.
    log.events.clear();
    app.standby = true;
    tunerControl.addReminder(++id, handle("BBC ONE"), now(), "Film");
    tunerControl.startStatuses = {6};
    ASSERT_TRUE(manager->requestServiceRecord(index("BBC ONE"), id));
    EXPECT_FALSE(log.has("text [1020] \"Film\": [134] mode 2 0"));
    EXPECT_TRUE(log.has("booking deleted " + std::to_string(id)));
}

TEST_F(TunerManagerRecordingFixture, FailureMessagesAfterTheStart) {
    // 11 after the start: retried like 7, 9 and 10; the waiting request is aborted.
    tunerControl.addReminder(10, handle("BBC ONE"), now(), "Film");
    ASSERT_TRUE(manager->requestServiceRecord(index("BBC ONE"), 10));
    ASSERT_EQ(1, manager->queuedRequests());
    dvr(11, 10, -1);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(log.has("retry 10"));
    EXPECT_FALSE(log.has("booking deleted 10"));
    // 6 with no request waiting: the helper is told.
    log.events.clear();
    dvr(6, 10, 700);
    EXPECT_TRUE(log.has("failed 10"));
    EXPECT_FALSE(log.has("retry 10"));
}

TEST_F(TunerManagerRecordingFixture, ReminderDeletedWhileItsRequestWaits) {
    // Before the start: the next pass aborts.
    tunerControl.addReminder(10, handle("Radio X"), now());
    app.videoShowing = false;
    ASSERT_TRUE(manager->requestServiceRecord(index("Radio X"), 10));
    ASSERT_EQ(1, manager->queuedRequests());
    tunerControl.reminders.erase(10);
    report("Radio X", 1);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_FALSE(log.has("start recording 10 tuner 0 0"));
    EXPECT_FALSE(log.has("booking deleted 10")) << "no reminder, nothing to delete";

    // Once started: the confirmation finds no reminder and the recording is stopped.
    log.events.clear();
    tunerControl.addReminder(11, handle("Radio X"), now());
    ASSERT_TRUE(manager->requestServiceRecord(index("Radio X"), 11));
    ASSERT_TRUE(log.has("start recording 11 tuner 0 0"));
    tunerControl.reminders.erase(11);
    dvr(2, 11, 800);
    EXPECT_TRUE(log.has("stop recording 800"));
    EXPECT_EQ(1, manager->queuedRequests()) << "the stop waits for the DVR";
    dvr(3, -1, 800);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_FALSE(manager->isATunerRecording());
    EXPECT_TRUE(log.has("remove instance 11"));
}

TEST_F(TunerManagerRecordingFixture, StopsOfRecordingsNoTunerHolds) {
    EXPECT_FALSE(manager->requestRecordStop(999, true));
    EXPECT_EQ(0, manager->queuedRequests());
    recordStarted(10, "BBC ONE", 900);
    // The recording ends on its own before the stop is worked: done at once, erased as asked.
    manager->tunerStatus(0)->notifyTunerStoppingRecord(900);
    ASSERT_TRUE(manager->requestRecordStop(900, true));
    EXPECT_EQ(1, manager->queuedRequests()) << "already stopping: waits";
    EXPECT_FALSE(log.has("stop recording 900"));
    dvr(3, 10, 900);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(log.has("erase 900"));
    // A stop the DVR refuses shows 387 for 8 s.
    recordStarted(12, "BBC ONE", 901);
    tunerControl.stopAccepted = false;
    ASSERT_TRUE(manager->requestRecordStop(901, false));
    EXPECT_TRUE(log.has("prompt 387 mode 2 8"));
    EXPECT_EQ(0, manager->queuedRequests());
}

TEST_F(TunerManagerRecordingFixture, TimeShiftedPlaybackPromptInSecondsAndMinutes) {
    struct Case {
        int length, position;
        const char* text;
    } cases[] = {{200, 81, "[54]119[801]"}, {200, 80, "[54]2[446]"}, {200, 200, "[54]1[801]"}, {3700, 0, "[54]61[446]"}};
    int id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        makeManager(1);
        watch("BBC ONE");
        reviewBufferStarted(1000);
        ASSERT_TRUE(manager->requestReviewBufferPlaybackStart(0));
        report("BBC ONE", 1, 0, DECODER_SET_NONE);
        dvr(13, -2, 1000);
        ASSERT_TRUE(manager->isInTimeshiftedPlayback());
        tunerControl.recordings[1000] = {c.length, 1};
        tunerControl.playbackPosition = c.position;
        log.events.clear();
        app.answers = {2};
        tunerControl.addReminder(++id, handle("BBC ONE"), now());
        ASSERT_TRUE(manager->requestServiceRecord(index("BBC ONE"), id));
        EXPECT_TRUE(log.has(std::string("ask ") + c.text + " width 0 30 buttons 0/0"));
        EXPECT_TRUE(log.has("booking deleted " + std::to_string(id))) << "declined";
        EXPECT_TRUE(manager->isRecordingForTimeshift());
    }
    // Agreed: the review buffer stops before the recording starts.
    log.events.clear();
    app.answers = {1};
    tunerControl.addReminder(++id, handle("BBC ONE"), now());
    ASSERT_TRUE(manager->requestServiceRecord(index("BBC ONE"), id));
    EXPECT_TRUE(log.has("stop recording 1000"));
    EXPECT_TRUE(manager->tunerStatus(0)->isStoppingRecord(1000));
}

TEST_F(TunerManagerRecordingFixture, PretuningOnlyWithAnIdleTunerAndAnotherMultiplex) {
    makeManager(2);
    watch("BBC ONE");
    IVRAReminder& soon = tunerControl.addReminder(10, handle("Radio X"), now() + 60);
    soon.m_eventId = 77;
    soon.m_ignoreEventTracking = false;
    manager->onCheckPretuneNeededForRecording();
    EXPECT_EQ(60000, app.pretuneTimer);
    ASSERT_EQ(1, manager->queuedRequests()) << "tuner 1 shows nothing";
    EXPECT_EQ(DECODER_SET_NONE, manager->headRequest()->decoderSet);
    EXPECT_EQ(handle("Radio X"), selection.selected.back());
    report("Radio X", 1, 1, DECODER_SET_NONE);
    ASSERT_EQ(0, manager->queuedRequests());
    // The multiplex is tuned now: nothing more.
    const size_t selections = selection.selected.size();
    manager->onCheckPretuneNeededForRecording();
    EXPECT_EQ(selections, selection.selected.size());
    EXPECT_EQ(0, manager->queuedRequests());

    struct Case {
        const char* what;
        unsigned ahead;
        int eventId;
        bool scanning;
    } cases[] = {{"too far ahead", 90, 77, false}, {"time-based", 60, 0, false}, {"started", 0, 77, false}, {"scanning", 60, 77, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeManager(2);
        watch("BBC ONE");
        tunerControl.reminders.clear();
        IVRAReminder& reminder = tunerControl.addReminder(10, handle("Radio X"), now() + c.ahead);
        reminder.m_eventId = c.eventId;
        reminder.m_ignoreEventTracking = false;
        app.scanning = c.scanning;
        manager->onCheckPretuneNeededForRecording();
        EXPECT_EQ(0, manager->queuedRequests());
        app.scanning = false;
    }
    // One tuner that shows the picture: never.
    makeManager(1);
    watch("BBC ONE");
    manager->onCheckPretuneNeededForRecording();
    EXPECT_EQ(0, manager->queuedRequests());
}

TEST_F(TunerManagerRecordingFixture, PlaybackFreesTheMainPictureAndHoldsSubtitlesWhilePaused) {
    app.subtitles = true;
    ASSERT_TRUE(manager->requestPlaybackStart(321, 15));
    EXPECT_TRUE(manager->isPlaybackRequested());
    EXPECT_EQ("decoders 0 2", log.events.back());
    report("BBC ONE", 1, 0, DECODER_SET_NONE);
    EXPECT_TRUE(log.has("play 321 speed 1000 from 15"));
    EXPECT_TRUE(log.has("light on"));
    dvr(13, -1, 321);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(manager->isInPlayback());
    EXPECT_FALSE(manager->isInTimeshiftedPlayback());

    ASSERT_TRUE(manager->requestPlaybackSpeedChange(0));
    EXPECT_TRUE(log.has("speed 0"));
    EXPECT_EQ(1, log.count("subtitles off"));
    EXPECT_FALSE(app.subtitles);
    ASSERT_TRUE(manager->requestPlaybackSpeedChange(0));
    EXPECT_EQ(1, log.count("subtitles off")) << "already off";
    ASSERT_TRUE(manager->requestPlaybackSpeedChange(1000));
    EXPECT_EQ(1, log.count("subtitles on"));
    ASSERT_TRUE(manager->requestPlaybackSpeedChange(2000));
    EXPECT_EQ(1, log.count("subtitles on")) << "once";
    // Paused again, then stopped: on again once.
    ASSERT_TRUE(manager->requestPlaybackSpeedChange(0));
    ASSERT_TRUE(manager->requestPlaybackStop(COMPLETION_STANDBY));
    EXPECT_TRUE(log.has("stop playback"));
    EXPECT_EQ(2, log.count("subtitles on"));
    EXPECT_FALSE(log.has("key " + std::to_string(ZAZ_KEY_POWER))) << "standby once the playback has stopped";
    dvr(16, -1, 321);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_FALSE(manager->isInPlayback());
    EXPECT_TRUE(log.has("key " + std::to_string(ZAZ_KEY_POWER)));

    // A refused start reopens the play list.
    log.events.clear();
    tunerControl.playAccepted = false;
    ASSERT_TRUE(manager->requestPlaybackStart(322, -1));
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(log.has("key 581"));
    // A playback failure message aborts the waiting start.
    tunerControl.playAccepted = true;
    ASSERT_TRUE(manager->requestPlaybackStart(323, -1));
    ASSERT_EQ(1, manager->queuedRequests());
    dvr(18, -1, 323);
    EXPECT_EQ(0, manager->queuedRequests());
}

TEST_F(TunerManagerRecordingFixture, ReviewBufferStartConditions) {
    struct Case {
        const char* what;
        int tuners;
        bool standby;
        bool playing;
        bool otherFull;
        bool starts;
    } cases[] = {
        {"one tuner, watching", 1, false, false, false, true},
        {"standby", 1, true, false, false, false},
        {"a playback runs", 1, false, true, false, false},
        {"two tuners, the other's slots taken", 2, false, false, true, false},
        {"two tuners, free", 2, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeManager(c.tuners);
        watch("BBC ONE");
        app.standby = c.standby;
        if (c.playing) {
            ASSERT_TRUE(manager->requestPlaybackStart(55, -1));
            report("BBC ONE", 1, 0, DECODER_SET_NONE);
            dvr(13, -1, 55);
            // The picture is back on the tuner while the recording plays (it still counts).
            manager->tunerStatus(0)->notifyDecoderChangeInvoked(DECODER_SET_MAIN);
            manager->tunerStatus(0)->notifyDecoderSet(DECODER_SET_MAIN);
        }
        if (c.otherFull) {
            manager->tunerStatus(1)->notifyTunerAwaitingRecord(70);
            manager->tunerStatus(1)->notifyTunerRecording(701, 70);
            manager->tunerStatus(1)->notifyTunerAwaitingRecord(71);
            manager->tunerStatus(1)->notifyTunerRecording(702, 71);
        }
        log.events.clear();
        ASSERT_TRUE(manager->requestReviewBufferRecordStart());
        EXPECT_EQ(c.starts, log.has("start recording -2 tuner 0 review 1800"));
        EXPECT_EQ(c.starts ? 1 : 0, manager->queuedRequests());
        if (!c.starts) {
            EXPECT_TRUE(log.has("failed -2"));
        }
        app.standby = false;
    }
}

// The review buffer in use: pause (playback from the buffer at speed 0, the wait prompt up until
// it plays), rewind, wind forward, and back to live on the tuner's own picture.
TEST_F(TunerManagerRecordingFixture, ReviewBufferPauseRewindAndBackToLive) {
    reviewBufferStarted(1000);
    EXPECT_EQ(handle("BBC ONE"), tunerControl.filter) << "the programme names follow the service";
    ASSERT_TRUE(manager->requestReviewBufferPlaybackStart(0));
    EXPECT_TRUE(log.has("wait 719 up"));
    EXPECT_TRUE(manager->isPlaybackRequested());
    EXPECT_EQ("decoders 0 2", log.events.back()) << "live leaves the main picture";
    report("BBC ONE", 1, 0, DECODER_SET_NONE);
    EXPECT_TRUE(log.has("play 1000 speed 0 from -1"));
    EXPECT_TRUE(log.has("last played 1000"));
    EXPECT_FALSE(log.has("wait 719 gone"));
    dvr(13, -2, 1000);
    EXPECT_TRUE(log.has("wait 719 gone"));
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(manager->isInTimeshiftedPlayback());
    EXPECT_TRUE(manager->isTunerTimeshiftRecording(0)) << "the buffer still records";

    ASSERT_TRUE(manager->requestPlaybackSpeedChange(-2000));
    ASSERT_TRUE(manager->requestPlaybackSpeedChange(2000));
    EXPECT_TRUE(log.has("speed -2000"));
    EXPECT_TRUE(log.has("speed 2000"));
    EXPECT_EQ(0, manager->queuedRequests());

    // Live again: the playback stops, the tuner's picture comes back, the last played id too.
    log.events.clear();
    ASSERT_TRUE(manager->requestReviewBufferPlaybackStop(COMPLETION_NOTHING, -1));
    EXPECT_TRUE(log.has("stop playback"));
    dvr(16, -2, 1000);
    EXPECT_FALSE(manager->isInTimeshiftedPlayback());
    EXPECT_EQ("decoders 0 0", log.events.back());
    report("BBC ONE", 1, 0, DECODER_SET_MAIN);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(log.has("last played restored"));
    EXPECT_TRUE(manager->isRecordingForTimeshift());

    // Stopping the review buffer: its names go, the completion action follows once it is stopped.
    log.events.clear();
    ASSERT_TRUE(manager->requestReviewBufferRecordStop(COMPLETION_FORMAT_DRIVE));
    EXPECT_TRUE(log.has("stop recording 1000"));
    EXPECT_EQ(-1, tunerControl.filter);
    dvr(3, -2, 1000);
    EXPECT_EQ(0, manager->queuedRequests()) << "the stop ends with the recording";
    EXPECT_EQ(-1, manager->getTimeshiftTunerId());
    ASSERT_TRUE(manager->requestReviewBufferRecordStop(COMPLETION_FORMAT_DRIVE));
    EXPECT_TRUE(log.has("nav 37")) << "nothing to stop: the action at once";
}

TEST_F(TunerManagerRecordingFixture, ReviewBufferPlaybackStopSelectsTheServiceGiven) {
    reviewBufferStarted(1000);
    ASSERT_TRUE(manager->requestReviewBufferPlaybackStart(-2000));
    report("BBC ONE", 1, 0, DECODER_SET_NONE);
    dvr(13, -2, 1000);
    ASSERT_TRUE(manager->isInTimeshiftedPlayback());
    const size_t selections = selection.selected.size();
    ASSERT_TRUE(manager->requestReviewBufferPlaybackStop(COMPLETION_NOTHING, index("HD One")));
    EXPECT_EQ(selections, selection.selected.size()) << "not before the playback stopped";
    dvr(16, -2, 1000);
    // Another service on the main picture ends the review buffer first.
    EXPECT_TRUE(log.has("stop recording 1000"));
    EXPECT_EQ(selections, selection.selected.size());
    dvr(3, -2, 1000);
    EXPECT_FALSE(manager->isRecordingForTimeshift());
    ASSERT_EQ(selections + 1, selection.selected.size());
    EXPECT_EQ(handle("HD One"), selection.selected.back());
    EXPECT_EQ(index("HD One"), manager->serviceNavigator(0)->getRequestedService());
}

TEST_F(TunerManagerRecordingFixture, ReviewBufferProgrammeNames) {
    const unsigned t0 = now();
    tunerControl.presents[handle("BBC ONE")] = testevent::make(1, t0 - 600, 1800, "News");
    reviewBufferStarted(1000);
    UString name, description;
    ASSERT_TRUE(manager->getTimeshiftName(0, name, description));
    EXPECT_EQ(UString("News"), name);
    EXPECT_EQ(UString("About News."), description);
    EXPECT_FALSE(manager->getTimeshiftName(10, name, description)) << "before the oldest programme kept";

    // The next programme, seen 100 s later: the news ends when the change was seen.
    tunerControl.clock = DateTime(t0 + 100);
    tunerControl.presents[handle("BBC ONE")] = testevent::make(2, t0 + 1200, 1800, "Weather");
    manager->onNowNextUpdate();
    manager->onNowNextUpdate();
    ASSERT_EQ(2u, manager->timeshiftPrograms().size()) << "the same programme is added once";
    EXPECT_EQ(t0 + 100, manager->timeshiftPrograms()[0].endTime.cTime32());
    ASSERT_TRUE(manager->getTimeshiftName(50, name, description));
    EXPECT_EQ(UString("News"), name);
    ASSERT_TRUE(manager->getTimeshiftName(0, name, description));
    EXPECT_EQ(UString("Weather"), name);

    // Frozen (status 12): the reference stays where the buffer stopped following.
    dvr(12, -2, 1000, 1800);
    EXPECT_EQ(-1, tunerControl.filter);
    tunerControl.clock = DateTime(t0 + 400);
    ASSERT_TRUE(manager->getTimeshiftName(60, name, description));
    EXPECT_EQ(UString("News"), name) << "60 s before t0 + 100";

    // Programmes that ended more than twice the buffer's length ago go as one is added.
    dvr(14, -2, 1000, 1800);
    tunerControl.clock = DateTime(t0 + 100 + 3600 + 1);
    tunerControl.presents[handle("BBC ONE")] = testevent::make(3, t0 + 3000, 1800, "Film");
    manager->onNowNextUpdate();
    ASSERT_FALSE(manager->timeshiftPrograms().empty());
    EXPECT_EQ(UString("Film"), manager->timeshiftPrograms().back().name);
    for (const TunerManager::TimeshiftProgram& p : manager->timeshiftPrograms()) EXPECT_NE(UString("News"), p.name);
}

}  // namespace servicelistviewstest

namespace servicelistviewstest {

// One tuner with the review buffer behind the picture: a recording stops the review buffer once
// and starts when it has stopped.
TEST_F(TunerManagerRecordingFixture, ARecordingStopsTheReviewBufferFirst) {
    reviewBufferStarted(1000);
    tunerControl.addReminder(10, handle("BBC ONE"), now());
    ASSERT_TRUE(manager->requestServiceRecord(index("BBC ONE"), 10));
    EXPECT_EQ(1, log.count("stop recording 1000"));
    EXPECT_FALSE(log.has("start recording 10 tuner 0 0"));
    report("BBC ONE", 1);
    EXPECT_EQ(1, log.count("stop recording 1000")) << "asked once";
    dvr(3, -2, 1000);
    EXPECT_FALSE(manager->isRecordingForTimeshift());
    EXPECT_TRUE(log.has("start recording 10 tuner 0 0"));
    dvr(2, 10, 1001);
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(manager->isTunerRecording(0));
}

}  // namespace servicelistviewstest

namespace servicelistviewstest {

// A start no tuner asked for: a booked reminder's is stopped, the console's (no booked reminder)
// and any without the DVR helper are left alone, and each of those takes a slot of the tuner it
// records from, which the manager then counts as recording until the recording stops.
TEST_F(TunerManagerRecordingFixture, StartsNoTunerAskedFor) {
    tunerControl.addReminder(10, handle("Radio X"), now());
    tunerControl.recordingTuners[1100] = 0;
    dvr(2, 10, 1100);
    EXPECT_TRUE(log.has("stop recording 1100"));
    EXPECT_FALSE(manager->isTunerRecording(0)) << "stopped, not taken";

    tunerControl.recordingTuners[1101] = 0;
    dvr(2, 0, 1101);
    EXPECT_FALSE(log.has("stop recording 1101")) << "the console's";
    EXPECT_TRUE(manager->isTunerRecording(0));
    EXPECT_TRUE(manager->isATunerRecording());
    EXPECT_TRUE(manager->tunerStatus(0)->isRecording(1101));
    dvr(2, 0, 1101);
    EXPECT_EQ(1101, manager->tunerStatus(0)->getRecordingIdByIndex(0));
    EXPECT_NE(1101, manager->tunerStatus(0)->getRecordingIdByIndex(1)) << "a second report takes no second slot";
    dvr(3, 0, 1101);
    EXPECT_FALSE(manager->isATunerRecording()) << "its stop frees the slot";

    // A start on no tuner the DVR knows of takes nothing.
    dvr(2, 0, 1103);
    EXPECT_FALSE(manager->isATunerRecording());

    withHelper = false;
    makeManager(1);
    tunerControl.recordingTuners[1102] = 0;
    dvr(2, 10, 1102);
    EXPECT_FALSE(log.has("stop recording 1102")) << "the headless recorder's";
    EXPECT_TRUE(manager->isTunerRecording(0));
}

// The console's recording of another service than the one on the screen: the service it records
// is the one counted as recorded (the channel list marks it), not the one the tuner shows.
TEST_F(TunerManagerRecordingFixture, AnUnaskedRecordingCountsTheServiceItRecords) {
    watch("BBC ONE");
    tunerControl.recordingTuners[1300] = 0;
    IVRAReminder console;
    console.m_reminderId = 0;
    console.setServiceHandle(handle("Radio X"));
    manager->onDvrMessage(UIDvrMessage(&console, 1300, 0, 0, DvrStatus(2)));
    ASSERT_TRUE(manager->isTunerRecording(0));
    int tuner = -1;
    EXPECT_TRUE(manager->isServiceBeingRecorded(index("Radio X"), tuner));
    EXPECT_EQ(0, tuner);
    EXPECT_FALSE(manager->isServiceBeingRecorded(index("BBC ONE"), tuner));

    tunerControl.recordingTuners.erase(1300);
    manager->onDvrMessage(UIDvrMessage(&console, 1300, 0, 0, DvrStatus(3)));
    ASSERT_FALSE(manager->isTunerRecording(0));

    // A recording of a service the list does not hold counts no service as recorded.
    tunerControl.recordingTuners[1301] = 0;
    console.setServiceHandle(0x7fff0000);
    manager->onDvrMessage(UIDvrMessage(&console, 1301, 0, 0, DvrStatus(2)));
    ASSERT_TRUE(manager->tunerStatus(0)->isRecording(1301));
    EXPECT_FALSE(manager->isServiceBeingRecorded(index("BBC ONE"), tuner));
}

// With two tuners an unasked recording takes a slot of the tuner it records from, beside the
// manager's own; a booked reminder's start whose stop is refused is taken too; each stop frees
// only its own slot. A start told after its recording has already ended (the DVR knows it no
// more) takes nothing, so no slot is left behind.
TEST_F(TunerManagerRecordingFixture, UnaskedRecordingsOnTwoTunersEachFreeTheirOwnSlot) {
    makeManager(2);
    watch("BBC ONE");
    recordStarted(20, "BBC ONE", 700);
    tunerControl.recordingTuners[1200] = 1;
    dvr(2, 0, 1200);
    EXPECT_TRUE(manager->isTunerRecording(0));
    EXPECT_TRUE(manager->isTunerRecording(1)) << "the console's, on tuner 1";
    EXPECT_FALSE(manager->tunerStatus(0)->isRecording(1200));

    tunerControl.addReminder(21, handle("HD One"), now());
    tunerControl.recordingTuners[1201] = 1;
    tunerControl.stopAccepted = false;
    dvr(2, 21, 1201);
    EXPECT_TRUE(log.has("stop recording 1201"));
    EXPECT_TRUE(manager->tunerStatus(1)->isRecording(1201)) << "a refused stop leaves it recording";
    tunerControl.stopAccepted = true;

    tunerControl.recordingTuners.erase(1200);
    dvr(3, 0, 1200);
    EXPECT_FALSE(manager->tunerStatus(1)->isRecording(1200));
    EXPECT_TRUE(manager->tunerStatus(1)->isRecording(1201));
    EXPECT_TRUE(manager->tunerStatus(0)->isRecording(700)) << "the manager's own is untouched";
    tunerControl.recordingTuners.erase(1201);
    dvr(3, 21, 1201);
    EXPECT_FALSE(manager->isTunerRecording(1));
    EXPECT_TRUE(manager->isTunerRecording(0));

    // Ended before its start is taken: the DVR no longer knows its tuner.
    dvr(2, 0, 1202);
    EXPECT_FALSE(manager->isTunerRecording(1));
    dvr(3, 0, 1202);
    EXPECT_FALSE(manager->isTunerRecording(1));
    EXPECT_TRUE(manager->isTunerRecording(0));
}

}  // namespace servicelistviewstest

namespace servicelistviewstest {

// No room on the disk: the prompt names the recording, the helper is told, the reminder's
// instance goes (and the list is saved); no tuner free: the reminder waits for a late start.
TEST_F(TunerManagerRecordingFixture, NoSpaceAndNoFreeTuner) {
    helper.space = false;
    tunerControl.addReminder(10, handle("BBC ONE"), now(), "Film");
    ASSERT_TRUE(manager->requestServiceRecord(index("BBC ONE"), 10));
    EXPECT_TRUE(log.has("text [1]Film[849] mode 2 8"));
    EXPECT_TRUE(log.has("failed 10"));
    EXPECT_TRUE(log.has("remove instance 10"));
    EXPECT_TRUE(log.has("reminders saved"));
    EXPECT_FALSE(log.has("start recording 10 tuner 0 0"));
    EXPECT_EQ(0, manager->queuedRequests());

    helper.space = true;
    recordStarted(11, "BBC ONE", 1200);
    log.events.clear();
    tunerControl.addReminder(12, handle("HD One"), now());
    ASSERT_TRUE(manager->requestServiceRecord(index("HD One"), 12));
    EXPECT_TRUE(log.has("late start 12"));
    EXPECT_FALSE(log.has("booking deleted 12"));
    EXPECT_EQ(0, manager->queuedRequests());
}

}  // namespace servicelistviewstest

namespace servicelistviewstest {

// A DVR failure that arrives while the recording's own question is up (its modal loop) leaves the
// request to that pass: the answer carries on with it, and its time-out ends it with a retry.
TEST_F(TunerManagerRecordingFixture, FailureHeardDuringTheRequestsOwnQuestion) {
    tunerControl.addReminder(10, handle("Radio X"), now());
    app.duringPrompt = [this] { dvr(11, 10, -1); };
    ASSERT_TRUE(manager->requestServiceRecord(index("Radio X"), 10));
    EXPECT_TRUE(log.has(askProceed()));
    ASSERT_EQ(1, manager->queuedRequests()) << "still worked by its pass";
    EXPECT_EQ(handle("Radio X"), selection.selected.back()) << "Proceed tuned";
    manager->onRequestTimeout();
    EXPECT_EQ(0, manager->queuedRequests());
    EXPECT_TRUE(log.has("retry 10"));
    EXPECT_FALSE(log.has("booking deleted 10"));
}

}  // namespace servicelistviewstest

namespace servicelistviewstest {

// A weekly series (template 20, instances 21 and 22 naming it in their booking value, flag 0x20):
// while instance 22 records, the template and every instance of it find that tuner; a one-off
// reminder does not. A recording in its late guard period is found by its reminder.
TEST_F(TunerManagerRecordingFixture, RepeatSeriesAndLateGuardQueries) {
    makeManager(2);
    watch("BBC ONE");
    IVRAReminder& series = tunerControl.addReminder(20, handle("Radio X"), now() + 86400);
    series.m_repeatFrequency = IVRAReminder::WEEKLY;
    for (int id : {21, 22}) {
        IVRAReminder& instance = tunerControl.addReminder(id, handle("Radio X"), now() + (id - 21) * 604800u);
        instance.m_bookingFlags = 0x20;
        instance.m_bookingValue = 20;
    }
    tunerControl.addReminder(30, handle("Radio X"), now());
    int tuner = -5;
    EXPECT_FALSE(manager->isInstanceOfRepeatReminderBeingRecorded(20, tuner)) << "nothing records yet";
    recordOn(1, "Radio X", 22, 1300);
    struct Case {
        int reminder;
        bool found;
    } cases[] = {{20, true}, {21, true}, {22, true}, {30, false}, {99, false}};
    for (const Case& c : cases) {
        tuner = -5;
        EXPECT_EQ(c.found, manager->isInstanceOfRepeatReminderBeingRecorded(c.reminder, tuner)) << c.reminder;
        if (c.found) {
            EXPECT_EQ(1, tuner) << c.reminder;
        }
    }
    int recording = 0;
    EXPECT_FALSE(manager->isARecordingInItsLateGuardPeriod(recording));
    helper.lateGuard = 22;
    EXPECT_TRUE(manager->isARecordingInItsLateGuardPeriod(recording));
    EXPECT_EQ(1300, recording);
}

}  // namespace servicelistviewstest
