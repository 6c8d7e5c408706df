// The internet upgrade search and its base GeneralDialog, run modally on the application screen
// with keys at the simulated remote, over the control task with an internet update monitor and an
// IP settings publisher of the test's own: scripted progress messages (0x1043) and their texts,
// the close timer, the cancel and standby questions, five refused starts on the stopped test
// clock, the restart notice before activation (a refused activation shows 1114 and resets
// nothing), the network report from another thread, and the search text's template.
#include "app/AppKeys.h"
#include "app/GeneralDialog.h"
#include "app/UserPreferences.h"
#include "app/WebUpgradeSearchDialog.h"
#include "ivra/AnyIPSettingsListener.h"
#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IPParams.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/PreferencesControl.h"
#include "tests/app/UpgradeImageOnFlash.h"
#include "tests/app/WebSearchScriptedMonitor.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/StoppedStepClock.h"
#include "tests/support/WaitFor.h"
#include "porting/system/zaz_flashburner.h"
#include "porting/system/zaz_hardware_state.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTimer.h"
#include "ui_framework_src/UIWebUpdateFinderMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// The IP settings publisher: calls its listeners under its own lock on the publishing thread.
class WebSearchPublisher : public AnyIPSettingsPublisher {
public:
    bool registerListener(AnyIPSettingsListener* listener) override {
        std::lock_guard<std::mutex> guard(lock);
        listeners.push_back(listener);
        ++registrations;
        return true;
    }
    bool deregisterListener(AnyIPSettingsListener* listener) override {
        std::lock_guard<std::mutex> guard(lock);
        auto found = std::find(listeners.begin(), listeners.end(), listener);
        if (found == listeners.end()) return false;
        listeners.erase(found);
        return true;
    }
    void publish(bool connected) {
        IPParams params;
        params.status = connected ? 1 : 0;
        std::lock_guard<std::mutex> guard(lock);
        for (AnyIPSettingsListener* l : listeners) l->ipSettingsUpdated(params);
    }
    // The control task's own listeners register too.
    bool hears(AnyIPSettingsListener* listener) {
        std::lock_guard<std::mutex> guard(lock);
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }
    std::mutex lock;
    std::vector<AnyIPSettingsListener*> listeners;
    std::atomic<int> registrations{0};
};

// The table's text as the message shows it: its line feed and carriage return one carriage
// return, which breaks the line.
std::string webSearchString(appscreen::AppScreenRun& run, int id) {
    std::string text;
    run.run([&] { text = run.ui().resourceManager()->lookupString(id).charArray(); });
    for (size_t at = text.find("\n\r"); at != std::string::npos; at = text.find("\n\r", at)) text.replace(at, 2, "\r");
    return text;
}

// One internet search dialog open on the screen. The UI timers' clock is held while it is open:
// the start, close and question timers fire when the test moves the time on, never because a
// loaded machine took ten seconds over a few checks.
struct WebSearchBox {
    explicit WebSearchBox(bool withPublisher = true)
        : run([this, withPublisher](uionosd::UIOnOsdPlane& screen) {
              screen.webUpdateMonitor = &monitor;
              if (withPublisher) screen.ipSettingsPublisher = &publisher;
          }) {}
    ~WebSearchBox() {
        modal.reset();
        if (run.started) run.run([&] { dialog.reset(); });
    }
    bool open() {
        // The control task runs its queue: the menu's search request reaches the monitor there.
        if (!run.started || !run.screen.task->initialise()) return false;
        run.run([&] { dialog.reset(new WebUpgradeSearchDialog(run.ui(), *run.context, preferences)); });
        modal.reset(new appscreen::AppModalRun(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
        // A run left open ends as the close timer would end it.
        modal->stop = [this] { dialog->endDialog(-7); };
        return modal->opened;
    }
    // The start timer's second passes; waits for its first attempt.
    bool started() {
        timers.advance(WebUpgradeSearchDialog::START_DELAY_MS);
        return testsupport::waitFor([this] { return dialog->startAttempts() >= 1; }, uiframeworktestsupport::kLongWaitMs);
    }
    void finder(int state, int percentage) {
        CountedPointerOfUIMessageTargetPtr target;
        run.run([&] { target = dialog->targetHandle(); });
        run.ui().postMessage(new UIWebUpdateFinderMessage(target, UIWebUpdateFinderMessage::UpdateFinderState(state), percentage), true);
        modal->settle();
    }
    // 10 s pass on the UI timers' clock (the timer service's test clock): the close timer, when
    // armed, fires and its message reaches the dialog.
    void closeTimeComes() {
        ASSERT_TRUE(QuoltTimerAdvance(WebUpgradeSearchDialog::CLOSE_DELAY_MS));
        modal->settle();
    }
    std::string message() {
        std::string text;
        run.run([&] { text = dialog->messageText().getText().charArray(); });
        return text;
    }
    std::string label() {
        std::string text;
        run.run([&] { text = dialog->progressText().getText().charArray(); });
        return text;
    }
    unsigned bar() {
        unsigned percentage = 0;
        run.run([&] { percentage = dialog->progressBar().getPercentage(); });
        return percentage;
    }
    std::string text(int id) { return webSearchString(run, id); }

    // Held first and released last: no timer of the screen runs on the free clock.
    HeldTimerClock timers;
    WebSearchScriptedMonitor monitor;
    WebSearchPublisher publisher;
    appscreen::AppScreenRun run;
    apptest::PreferencesControl control;
    UserPreferences preferences{control.facade};
    std::unique_ptr<WebUpgradeSearchDialog> dialog;
    std::unique_ptr<appscreen::AppModalRun> modal;
};

const int kNoString = -1;

TEST(WebUpgradeSearchDialog, OpensWithTitleSearchTextAndStartsTheSearchOnce) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    WebSearchBox box;
    ASSERT_TRUE(box.open());
    ASSERT_TRUE(box.started());
    std::string title;
    box.run.run([&] { title = box.dialog->title().getText().charArray(); });
    EXPECT_EQ("Software upgrade over internet", title);
    // The shipped text has no "%s": it shows unchanged.
    EXPECT_EQ("Searching for new software...", box.message());
    EXPECT_EQ("Search progress:", box.label());
    EXPECT_EQ(0u, box.bar());
    // The control task hands the menu's search (trigger 2, search type 2) to the monitor.
    ASSERT_TRUE(testsupport::waitFor([&] { return box.monitor.starts.load() == 1; }));
    EXPECT_EQ(2, box.monitor.lastTrigger.load());
    EXPECT_EQ(2, box.monitor.lastType.load());
    EXPECT_EQ(1, box.dialog->startAttempts());
    EXPECT_TRUE(box.dialog->isListeningToIPSettings());
    EXPECT_TRUE(box.publisher.hears(box.dialog.get()));
    box.finder(0, 40);
    std::string shot = appscreen::AppScreenRun::shot("web_upgrade_search");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // Layout 114's frame with its texts, and the bar's fill at 40 %.
    EXPECT_TRUE(appscreen::AppScreenRun::check(shot, {"0,0,1279,719~ffffff"})) << shot;
}

TEST(WebUpgradeSearchDialog, ProgressMessagesTextsAndTheCloseTimer) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> messages;  // state, percentage
        bool serverAvailable;
        int message;  // string id, kNoString: the search text
        int label;    // string id
        unsigned bar;
        bool closes;  // the close timer ends the dialog with 0
    } cases[] = {
        {"finding below 100 only moves the bar", {{0, 10}, {0, 40}}, true, kNoString, 167, 40, false},
        {"finding at 100, a server answered", {{0, 50}, {0, 100}}, true, 351, 167, 100, true},
        {"finding at 100, no server answered", {{0, 100}}, false, 160, 167, 100, true},
        {"loading", {{0, 100}, {1, 30}}, true, 242, 524, 30, true},
        {"loading at 100", {{1, 20}, {1, 100}}, true, 871, 524, 100, false},
        {"authentication error", {{1, 60}, {3, 0}}, true, 1114, 524, 0, true},
        {"write error", {{4, 0}}, true, 1114, 167, 0, true},
        {"an unknown state only moves the bar", {{7, 25}}, true, kNoString, 167, 25, false},
        {"a percentage out of range is held at the ends", {{0, 250}}, true, 351, 167, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebSearchBox box;
        box.monitor.serverAvailable = c.serverAvailable;
        ASSERT_TRUE(box.open());
        ASSERT_TRUE(box.started());
        for (const auto& m : c.messages) box.finder(m.first, m.second);
        EXPECT_EQ(c.message == kNoString ? std::string("Searching for new software...") : box.text(c.message), box.message());
        EXPECT_EQ(box.text(c.label), box.label());
        EXPECT_EQ(c.bar, box.bar());
        EXPECT_FALSE(box.modal->ended());
        if (c.closes) {
            box.closeTimeComes();
            EXPECT_EQ(WebUpgradeSearchDialog::SEARCH_ENDED, box.modal->end());
            EXPECT_FALSE(box.publisher.hears(box.dialog.get()));
        }
    }
}

TEST(WebUpgradeSearchDialog, KeysQuestionsAndResults) {
    const int kYes = ZAZ_KEY_SELECT;
    struct Case {
        const char* what;
        std::vector<int> keys;
        int result;  // -100: still open
        bool stopped;
        bool powerPassedOn;
    } cases[] = {
        {"exit, Yes: cancelled", {ZAZ_KEY_EXIT, kYes}, WebUpgradeSearchDialog::CANCELLED, true, false},
        {"menu, Yes: cancelled", {AppKeys::MENU, kYes}, WebUpgradeSearchDialog::CANCELLED, true, false},
        {"exit, No: the search goes on", {ZAZ_KEY_EXIT, ZAZ_KEY_LEFT, kYes}, -100, false, false},
        {"exit, exit on the question: goes on", {ZAZ_KEY_EXIT, ZAZ_KEY_EXIT}, -100, false, false},
        {"power, Yes: standby", {ZAZ_KEY_POWER, kYes}, WebUpgradeSearchDialog::LEFT_FOR_STANDBY, true, true},
        {"power, No: the key is dropped", {ZAZ_KEY_POWER, ZAZ_KEY_LEFT, kYes}, -100, false, false},
        {"previous, back, select, volume and mute do nothing",
         {AppKeys::PREVIOUS, AppKeys::BACK, ZAZ_KEY_SELECT, AppKeys::VOLUME_UP, AppKeys::VOLUME_DOWN, AppKeys::MUTE},
         -100,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WebSearchBox box;
        ASSERT_TRUE(box.open());
        ASSERT_TRUE(box.started());
        ASSERT_TRUE(testsupport::waitFor([&] { return box.monitor.running.load(); }));
        unsigned volume = box.preferences.getVolume();
        bool muted = box.preferences.isMuted();
        for (int k : c.keys) box.modal->key(k);
        box.modal->settle();
        if (c.result == -100) {
            EXPECT_FALSE(box.modal->ended());
            EXPECT_EQ(0, box.monitor.stops.load());
            EXPECT_TRUE(box.modal->appSawKey(ZAZ_KEY_POWER) == false);
        } else {
            EXPECT_EQ(c.result, box.modal->end());
            EXPECT_EQ(c.powerPassedOn, box.modal->appSawKey(ZAZ_KEY_POWER));
        }
        if (c.stopped) {
            EXPECT_TRUE(testsupport::waitFor([&] { return box.monitor.stops.load() == 1; }));
        }
        EXPECT_EQ(volume, box.preferences.getVolume());
        EXPECT_EQ(muted, box.preferences.isMuted());
    }
}

TEST(WebUpgradeSearchDialog, FiveRefusedStartsEndWithZeroAfterFiveWaits) {
    StoppedStepClock clock;
    // The start timer waits until the dialog is seen open (the box holds the timers' clock): the
    // step clock, moving on by itself while the dialog opens, would otherwise take the UI thread
    // through every attempt and its wait before the test sees the dialog open on a loaded machine.
    WebSearchBox box;
    box.monitor.stuck = true;
    bool opened = false;
    clock.advancingWhile([&] { opened = box.open(); });
    ASSERT_TRUE(opened);
    EXPECT_EQ(0, box.dialog->startAttempts());
    ASSERT_TRUE(box.started());
    for (int attempt = 2; attempt <= WebUpgradeSearchDialog::START_ATTEMPTS; ++attempt) {
        // The UI thread waits 15 s of the test clock before each next attempt.
        ASSERT_TRUE(testsupport::waitFor([&] {
            clock.advance(1000);
            return box.dialog->startAttempts() >= attempt;
        })) << attempt;
        EXPECT_FALSE(box.modal->ended());
    }
    // After the fifth refusal and its wait the dialog ends with 0.
    ASSERT_TRUE(testsupport::waitFor([&] {
        clock.advance(1000);
        return box.modal->ended();
    }));
    EXPECT_EQ(WebUpgradeSearchDialog::SEARCH_ENDED, box.modal->end());
    EXPECT_EQ(WebUpgradeSearchDialog::START_ATTEMPTS, box.dialog->startAttempts());
    EXPECT_EQ(0, box.monitor.starts.load());
    // Each refused request of the menu asks the search that runs to stop.
    EXPECT_TRUE(testsupport::waitFor([&] { return box.monitor.stops.load() >= 1; }));
}

TEST(WebUpgradeSearchDialog, CompleteWaitsForOkThenARefusedActivationShows1114AndDoesNotReset) {
    WebSearchBox box;
    ASSERT_TRUE(box.open());
    ASSERT_TRUE(box.started());
    // The finder's complete message opens the restart notice; "exit" on it does not go on.
    box.finder(2, 0);
    EXPECT_EQ(box.text(237), box.message());
    box.modal->key(ZAZ_KEY_EXIT);
    box.modal->settle();
    box.modal->key(AppKeys::MENU);
    box.modal->settle();
    EXPECT_EQ(box.text(237), box.message());
    std::string shot = appscreen::AppScreenRun::shot("web_upgrade_restart_notice");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The notice's "OK" focused below the message, which is broken into its two lines.
    EXPECT_TRUE(appscreen::AppScreenRun::check(shot, {"540,620,740,660~f0a830", "300,292,640,316~f2f2f2", "650,250,1000,320!f2f2f2"})) << shot;
    // "OK": the test root has no downloaded image, so the activation fails: no reset (the test
    // process goes on), the failure text and the close timer.
    box.modal->key(ZAZ_KEY_SELECT);
    box.modal->settle();
    EXPECT_EQ(box.text(1114), box.message());
    EXPECT_FALSE(box.modal->ended());
    box.closeTimeComes();
    EXPECT_EQ(WebUpgradeSearchDialog::SEARCH_ENDED, box.modal->end());
}

// The complete download on a box whose flash takes the downloaded image: "OK" on the notice, the
// activation writes the image, and the reset ends the process as a box restart does.
void webSearchOkActivatesAndResets() {
    if (!upgradeflash::prepare(true)) return;
    WebSearchBox box;
    if (!box.open() || !box.started()) return;
    box.finder(2, 0);
    box.modal->key(ZAZ_KEY_SELECT);
    // The reset ends the process; a dialog still open after the long wait is a failure.
    box.modal->end();
    fprintf(stderr, "no reset: %s\n", box.message().c_str());
}

TEST(WebUpgradeSearchDialogDeathTest, CompleteDownloadOkActivatesTheImageAndResets) {
    upgradeflash::expectActivatedAndReset(webSearchOkActivatesAndResets);
}

TEST(WebUpgradeSearchDialog, NetworkLostFromAnotherThreadChangesTheTextOnTheUIThread) {
    WebSearchBox box;
    ASSERT_TRUE(box.open());
    ASSERT_TRUE(box.started());
    EXPECT_TRUE(box.publisher.hears(box.dialog.get()));
    std::thread connected([&] { box.publisher.publish(true); });
    connected.join();
    box.modal->settle();
    EXPECT_EQ("Searching for new software...", box.message());
    std::thread lost([&] { box.publisher.publish(false); });
    lost.join();
    // The report became a message: the UI thread changes the text when it takes it.
    ASSERT_TRUE(testsupport::waitFor([&] { return box.message() == box.text(160); }));
    // The search goes on; its final message overwrites the text.
    box.finder(0, 100);
    EXPECT_EQ(box.text(351), box.message());
    // The final text on two lines, the bar full.
    std::string shot = appscreen::AppScreenRun::shot("web_upgrade_no_new_software");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(appscreen::AppScreenRun::check(shot, {"0,0,1279,719~ffffff"})) << shot;
    // The title bar orange (as the over-air search has it); the text on two lines.
    EXPECT_TRUE(appscreen::AppScreenRun::check(shot, {"264,150,1016,182~f0a830", "300,292,610,312~f2f2f2", "620,250,1000,320!f2f2f2"})) << shot;
    box.closeTimeComes();
    EXPECT_EQ(WebUpgradeSearchDialog::SEARCH_ENDED, box.modal->end());
    EXPECT_FALSE(box.publisher.hears(box.dialog.get()));
}

TEST(WebUpgradeSearchDialog, ReportsWhileTheDialogClosesAreDropped) {
    WebSearchBox box;
    ASSERT_TRUE(box.open());
    ASSERT_TRUE(box.started());
    std::atomic<bool> done{false};
    std::thread reporter([&] {
        while (!done) {
            box.publisher.publish(false);
            // Spaced a little, so that the queue is not flooded with redraws.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    box.finder(4, 0);
    box.closeTimeComes();
    EXPECT_EQ(WebUpgradeSearchDialog::SEARCH_ENDED, box.modal->end());
    done = true;
    reporter.join();
    EXPECT_FALSE(box.publisher.hears(box.dialog.get()));
    // Messages still queued for the closed dialog find no target; the application takes them
    // and nothing else happens.
    box.modal->settle();
}

TEST(WebUpgradeSearchDialog, WithoutAPublisherItRegistersNowhere) {
    WebSearchBox box(false);
    ASSERT_TRUE(box.open());
    ASSERT_TRUE(box.started());
    EXPECT_FALSE(box.dialog->isListeningToIPSettings());
    EXPECT_EQ(0, box.publisher.registrations.load());
}

TEST(WebUpgradeSearchDialog, SearchTextIsATemplateOfPlainPlacesOnly) {
    const char* id = "main-2026-12-17-04-01-34";
    std::string longText(3000, 'x');
    struct Case {
        const char* what;
        std::string format;
        const char* buildId;
        std::string expected;
    } cases[] = {
        {"the shipped text", "Searching for new software...", id, "Searching for new software..."},
        {"date and time", "Build %s %s: searching", id, "Build 2026-12-17 04:01:34: searching"},
        {"a long translation grows the text", longText + " %s", id, longText + " 2026-12-17"},
        {"%n is no conversion: the text ends there", "Suche %n%s", id, "Suche "},
        {"%d is no conversion either", "%d %s %s", id, ""},
        {"a third place has no argument", "%s %s %s!", id, "2026-12-17 04:01:34 "},
        {"an identifier without a stamp gives empty places", "[%s][%s]", "x", "[][]"},
        {"no identifier", "[%s]", nullptr, "[]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.expected, WebUpgradeSearchDialog::searchingText(UString(c.format.c_str()), c.buildId).charArray());
    }
}

TEST(GeneralDialog, PowerEndsWith46AndPassesTheKeyVolumeAndMuteGoToThePreferences) {
    appscreen::AppScreenRun run;
    ASSERT_TRUE(run.started);
    apptest::PreferencesControl control;
    UserPreferences preferences{control.facade};
    std::unique_ptr<GeneralDialog> dialog;
    run.run([&] { dialog.reset(new GeneralDialog(run.ui(), *run.context, preferences, WebUpgradeSearchDialog::LAYOUT)); });
    {
        appscreen::AppModalRun modal(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
        ASSERT_TRUE(modal.opened);
        bool repeating = false;
        run.run([&] { repeating = run.screen.facade->isKeyRepeatOn(AppKeys::VOLUME_UP) && run.screen.facade->isKeyRepeatOn(AppKeys::VOLUME_DOWN); });
        EXPECT_TRUE(repeating);
        unsigned volume = preferences.getVolume();
        bool muted = preferences.isMuted();
        modal.key(AppKeys::VOLUME_UP);
        modal.settle();
        EXPECT_EQ(std::min(100u, volume + 5), preferences.getVolume());
        modal.key(AppKeys::VOLUME_DOWN);
        modal.settle();
        EXPECT_EQ(volume, preferences.getVolume());
        modal.key(AppKeys::MUTE);
        modal.settle();
        EXPECT_NE(muted, preferences.isMuted());
        EXPECT_FALSE(modal.ended());
        modal.key(ZAZ_KEY_POWER);
        EXPECT_EQ(GeneralDialog::STANDBY_RESULT, modal.end());
        EXPECT_TRUE(modal.appSawKey(ZAZ_KEY_POWER));
    }
    run.run([&] { dialog.reset(); });
}

}  // namespace
