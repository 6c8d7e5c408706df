// The recording build's tuner manager on the UI framework's timers through its adapter to the
// application (DvrTunerAppAdapter), the timers' clock held as the console's timers_advance holds
// it: a selection left without an answer is aborted when 15 s have passed and not a millisecond
// before; the instant recording's start refused with 20 is worked again at 7.5 s and, refused
// again, aborted 15 s later (its booking deleted); the minute's pre-tune check comes back every
// 60 s. The control API's calls, the DVR and the DVR helper are the tests' fakes.
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DvrTunerAppAdapter.h"
#include "app/TunerManager.h"
#include "app/servicelistviews/AppTuner.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/servicelistviews/DvrTunerFakes.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "ui_framework_src/UIDvrMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace servicelistviewstest;

class DvrTunerAppAdapterTimers : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.started());
        box.reset(new ScannedBox(store));
        ASSERT_TRUE(box->made);
        box->scanAll();
        ASSERT_TRUE(run.started);
        for (const char* name : {"BBC ONE", "HD One", "Radio 4"}) control.channels[handle(name)] = 1;
        run.run([this] {
            adapter.reset(new DvrTunerAppAdapter(run.ui(), *run.context, app));
            manager.reset(new TunerManager(*adapter, box->services, preferences, selection, control, 1));
            adapter->setManager(manager.get());
            manager->getTuner()->initialiseViews();
            initialised = manager->initialise(box->indexOf("BBC ONE"), -1);
            manager->installHandlesToExternalObjects(&helper);
        });
        ASSERT_TRUE(initialised);
    }
    void TearDown() override {
        run.run([this] {
            if (adapter) adapter->setManager(nullptr);
            manager.reset();
            adapter.reset();
        });
        box.reset();
    }
    int handle(const char* name) { return box->services.handle(box->indexOf(name)); }
    int index(const char* name) { return box->indexOf(name); }
    int queued() {
        int n = -1;
        run.run([&] { n = manager->queuedRequests(); });
        return n;
    }
    // Moves the held clock on and lets the UI thread handle what fired.
    void timePasses(unsigned ms) {
        timers.advance(ms);
        run.run([] {});
    }
    void select(const char* name) {
        run.run([&] {
            ServiceListView* all = manager->getTuner()->getAllServicesView();
            ASSERT_TRUE(manager->selectServiceForDisplay(all->getViewIndex(index(name)), true, false, all, nullptr));
        });
    }

    storagetest::DataStore store;
    std::unique_ptr<ScannedBox> box;
    appscreen::AppScreenRun run;
    HeldTimerClock timers;
    DemoApp app;
    DvrEvents log;
    DvrFakeControl control{log};
    DvrFakeHelper helper{log};
    SelectedHandles selection;
    FakeViewPreferences preferences;
    std::unique_ptr<DvrTunerAppAdapter> adapter;
    std::unique_ptr<TunerManager> manager;
    bool initialised = false;
};

}  // namespace

TEST_F(DvrTunerAppAdapterTimers, SilenceAbortsTheHeadAfter15Seconds) {
    select("Radio 4");
    ASSERT_EQ(1, queued());
    timePasses(TunerManager::REQUEST_TIMEOUT_MS - 1);
    EXPECT_EQ(1, queued()) << "a millisecond before";
    timePasses(1);
    EXPECT_EQ(0, queued());
    // An answer in time keeps the next selection from the time-out.
    select("Radio X");
    timePasses(TunerManager::REQUEST_TIMEOUT_MS - 1);
    run.run([&] { manager->onServiceStatus(UIServiceStatusMessage(handle("Radio X"), 0, DECODER_SET_MAIN, 1)); });
    EXPECT_EQ(0, queued());
    timePasses(TunerManager::REQUEST_TIMEOUT_MS);
    run.run([&] { EXPECT_EQ(index("Radio X"), manager->getNotifiedServiceIndex(0)); });
}

TEST_F(DvrTunerAppAdapterTimers, InstantRecordingRetriedAtSevenAndAHalfSeconds) {
    select("BBC ONE");
    run.run([&] { manager->onServiceStatus(UIServiceStatusMessage(handle("BBC ONE"), 0, DECODER_SET_MAIN, 1)); });
    ASSERT_EQ(0, queued());
    helper.instant = 10;
    control.addReminder(10, handle("BBC ONE"), control.clock.cTime32());
    control.startStatuses = {20, 20};
    run.run([&] { manager->requestServiceRecord(index("BBC ONE"), 10); });
    EXPECT_EQ(1, log.count("start recording 10 tuner 0 0"));
    timePasses(TunerManager::RECORD_RETRY_TIMEOUT_MS - 1);
    EXPECT_EQ(1, log.count("start recording 10 tuner 0 0"));
    timePasses(1);
    EXPECT_EQ(2, log.count("start recording 10 tuner 0 0")) << "tried once more";
    timePasses(TunerManager::REQUEST_TIMEOUT_MS - 1);
    EXPECT_EQ(1, queued());
    timePasses(1);
    EXPECT_EQ(0, queued());
    EXPECT_EQ(2, log.count("start recording 10 tuner 0 0"));
    EXPECT_TRUE(log.has("booking deleted 10"));
}

TEST_F(DvrTunerAppAdapterTimers, PretuneCheckEveryMinute) {
    // The tuner shows nothing yet; an event's recording is due in 140 s on another multiplex.
    control.addReminder(10, handle("Radio X"), control.clock.cTime32() + 140).m_eventId = 5;
    control.reminders[10].m_ignoreEventTracking = false;
    timePasses(TunerManager::PRETUNE_PERIOD_MS);
    EXPECT_TRUE(selection.selected.empty()) << "140 s ahead at the first check";
    control.clock = DateTime(control.clock.cTime32() + 60);
    timePasses(TunerManager::PRETUNE_PERIOD_MS - 1);
    EXPECT_TRUE(selection.selected.empty()) << "a millisecond before the second check";
    timePasses(1);
    ASSERT_EQ(1u, selection.selected.size());
    EXPECT_EQ(handle("Radio X"), selection.selected[0]);
    run.run([&] { EXPECT_EQ(DECODER_SET_NONE, manager->headRequest()->decoderSet); });
}

// The review buffer playback's wait: "Please wait..." over the picture from the request until it
// plays, then gone (the screens kept and read with PIL).
TEST_F(DvrTunerAppAdapterTimers, ReviewBufferPlaybackWaitPromptOnScreen) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    select("BBC ONE");
    run.run([&] {
        manager->onServiceStatus(UIServiceStatusMessage(handle("BBC ONE"), 0, DECODER_SET_MAIN, 1));
        manager->tunerStatus(0)->notifyTunerAwaitingRecord(-2);
        IVRAReminder reviewBuffer;
        reviewBuffer.m_reminderId = -2;
        manager->onDvrMessage(UIDvrMessage(&reviewBuffer, 1000, 0, 0, DvrStatus(2)));
        ASSERT_TRUE(manager->isRecordingForTimeshift());
        ASSERT_TRUE(manager->requestReviewBufferPlaybackStart(0));
    });
    std::string shown = appscreen::AppScreenRun::shot("tuner_review_buffer_wait");
    ASSERT_TRUE(osdplanes::savePng(shown));
    EXPECT_TRUE(appscreen::AppScreenRun::check(shown, {"82,502,1198,678~14233a", "104,520,1176,551~f2f2f2"})) << shown;
    run.run([&] {
        manager->onServiceStatus(UIServiceStatusMessage(handle("BBC ONE"), 0, DECODER_SET_NONE, 1));
        IVRAReminder none;
        manager->onDvrMessage(UIDvrMessage(&none, 1000, 0, 0, DvrStatus(13)));
        EXPECT_TRUE(manager->isInTimeshiftedPlayback());
    });
    EXPECT_TRUE(log.has("play 1000 speed 0 from -1"));
    std::string gone = appscreen::AppScreenRun::shot("tuner_review_buffer_playing");
    ASSERT_TRUE(osdplanes::savePng(gone));
    EXPECT_TRUE(appscreen::AppScreenRun::check(gone, {"0,0,1280,720!14233a"})) << gone;
}

// The recording's question as the adapter shows it (1157, width 420, Proceed and Cancel), drawn
// without its modal loop: each sentence on a line of its own, the question itself readable above
// the buttons (on one line it was cut off at the prompt's edge).
TEST_F(DvrTunerAppAdapterTimers, RecordingQuestionOnScreen) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    EXPECT_EQ(UString("One.\r\nTwo two.\r\nThree?"), DvrTunerAppAdapter::sentencesOnLines(UString("One. Two two.  Three?")));
    EXPECT_EQ(UString("Kept.\n\rAs it is. Here."), DvrTunerAppAdapter::sentencesOnLines(UString("Kept.\n\rAs it is. Here.")));
    EXPECT_EQ(UString("v1.2 stays. "), DvrTunerAppAdapter::sentencesOnLines(UString("v1.2 stays. ")));
    std::unique_ptr<AutoMessagePrompt> prompt;
    run.run([&] {
        prompt.reset(new AutoMessagePrompt(run.ui(), *run.context,
                                           DvrTunerAppAdapter::sentencesOnLines(adapter->tunerString(TunerManager::RECORDING_ABOUT_TO_START_STRING)),
                                           AutoMessagePrompt::YES_NO_MESSAGE, &app));
        prompt->setWidth(420);
        prompt->setButtonStringId(TunerManager::PROCEED_STRING, TunerManager::CANCEL_STRING);
        ASSERT_TRUE(prompt->create());
        prompt->init();
        EXPECT_EQ((std::vector<std::string>{"A recording is about to start on another channel.",
                                            "It will not be possible to view the current channel while the recording is starting.",
                                            "Proceed or cancel recording?", "Cancel", "Proceed"}),
                  drawntexts::of(*prompt));
    });
    std::string shown = appscreen::AppScreenRun::shot("tuner_recording_question");
    ASSERT_TRUE(osdplanes::savePng(shown));
    // The body's two lines carry ink (light text) left of the middle, over the prompt's opaque body.
    EXPECT_TRUE(appscreen::AppScreenRun::check(shown, {"139,562,660,582~f2f2f2", "139,594,330,612~f2f2f2", "84,556,1196,676~14233a",
                                                       "650,620,850,660~f0a830"}))
        << shown;
    run.run([&] {
        prompt->destroy();
        prompt.reset();
    });
}
