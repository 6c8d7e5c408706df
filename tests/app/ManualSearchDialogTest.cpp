// The manual search screen run modally over a tuner of the test's own (a plan with or without its
// VHF band, the tunes it is asked for, signal figures per channel): the half second the first tune
// settles, digit entry with the second digit's wait, the range warning and its five seconds,
// "program_up" past the plan, the leaving keys and the channel tuned back, the quality words and
// their refresh every second, "select" with the scan's results; and the one-channel scan screen
// holding the leaving keys while it scans. The step clock is stopped and the UI timers' clock held:
// every wait ends only when the test moves the time on.
#include "app/AppKeys.h"
#include "app/DemoApp.h"
#include "app/ManualSearchDialog.h"
#include "app/ManualSearchServiceDialog.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/AnyAppTuner.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/HelpBarLayoutCheck.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/StoppedStepClock.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UIChannelScanMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "utilities/StepClock.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using appscreen::AppScreenRun;

const int kManualProgramUp = 547, kManualBack = 620, kManualMhegEpg = 588;

// An application tuner the manual search only holds.
class ManualIdleAppTuner : public AnyAppTuner {
public:
    FilterServiceListView* getFilterView() override { return nullptr; }
    ServiceListView* getCurrentView() override { return nullptr; }
    ServiceListView* getAllServicesView() override { return nullptr; }
    DemoServiceList* getUIServiceList() override { return nullptr; }
    int getFavouriteList() const override { return 0; }
    bool isFavouriteModeOn() const override { return false; }
    AppChannelListType getChannelListType() const override { return AppChannelListType(0); }
    void initialiseViews() override {}
    void overrideTunerStatus(bool) override {}
    void setTunersFree(bool) override {}
    bool setFavouritesList(int) override { return false; }
    bool setFavouriteMode(bool) override { return false; }
    bool setChannelListType(AppChannelListType) override { return false; }
};

// The dialog over the test's tuner: the UK plan (UHF 21 to 68, VHF 5 to 12 when asked for), tuned
// to channel 30 when it opens; signal figures per channel (none: the read fails), with a count of
// the reads; the scan's result scripted.
class ManualSearchOnTestTuner : public ManualSearchDialog {
public:
    using ManualSearchDialog::ManualSearchDialog;

    bool vhf = false;
    int current = 30;
    std::vector<int> tunes;
    std::map<int, std::pair<unsigned, unsigned>> figures;  // channel: quality, strength
    std::atomic<int> signalReads{0};
    std::vector<int> scans;
    int scanResult = 0;
    int releases = 0;
    std::string helpWhileScanning = "not scanned";

protected:
    bool getFirstVhfChannel(RFChannelDetails& d) override { return vhf && (d.setChannelNumber(5), true); }
    bool getLastVhfChannel(RFChannelDetails& d) override { return vhf && (d.setChannelNumber(12), true); }
    bool getFirstUhfChannel(RFChannelDetails& d) override { return d.setChannelNumber(21), true; }
    bool getLastUhfChannel(RFChannelDetails& d) override { return d.setChannelNumber(68), true; }
    bool getCurrentTunerChannel(RFChannelDetails& d) override { return d.setChannelNumber(current), true; }
    bool setCurrentTunerChannel(const RFChannelDetails& d) override {
        EXPECT_EQ(ManualSearchDialog::TERRESTRIAL, d.networkType());
        tunes.push_back(d.channelNumber());
        current = d.channelNumber();
        return true;
    }
    bool getSignalParameters(ZAZ_SignalParams& signal) override {
        ++signalReads;
        auto at = figures.find(current);
        if (at == figures.end()) return false;
        signal.quality = at->second.first;
        signal.strength = at->second.second;
        return true;
    }
    void releaseTuner() override { ++releases; }
    int runChannelScan(int channel) override {
        scans.push_back(channel);
        SVGHelpBar* bar = getHelpBar();
        helpWhileScanning = bar != nullptr ? helpbarcheck::panesSideBySide(*bar, 1) : "no help bar";
        return scanResult;
    }
};

// The screen, the test's application objects and the dialog run modally, the step clock stopped
// and the UI timers' clock held; unless told otherwise it opens (the step clock moving on meanwhile
// for the first tune's wait).
struct ManualWorld {
    explicit ManualWorld(bool vhf = false, std::map<int, std::pair<unsigned, unsigned>> figures = {}, bool opening = true) {
        if (!run.started) return;
        preferences.reset(new UserPreferences(*run.screen.facade));
        run.run([&] {
            dialog.reset(new ManualSearchOnTestTuner(run.ui(), *run.context, *preferences, services, appTuner, tuners, app));
            dialog->vhf = vhf;
            dialog->figures = std::move(figures);
        });
        if (opening) steps.advancingWhile([this] { open(); });
    }
    ~ManualWorld() {
        modal.reset();
        if (dialog) run.run([&] { dialog.reset(); });
    }
    // Runs the dialog modally; returns once it runs (or ended at once).
    void open() {
        modal.reset(new appscreen::AppModalRun(run, [this] { return dialog->doModal(); }, [this] { return dialog->isRunning(); }));
        opened = modal->opened;
    }
    // Keys handled one after the other on the UI thread, with no timer between them.
    void keys(const std::vector<int>& ks) {
        run.run([&] {
            for (int k : ks) dialog->handleMessage(UIKeyPressMessage(ZAZ_keypressId(k)));
        });
    }
    // Moves the UI timers' clock on by ms and waits until the UI thread has handled what fired.
    void timePasses(unsigned ms) {
        timers.advance(ms);
        modal->settle();
    }
    template <typename F>
    void onUI(F f) {
        run.run([&] { f(*dialog); });
    }

    AppScreenRun run;
    StoppedStepClock steps;
    HeldTimerClock timers;
    std::unique_ptr<UserPreferences> preferences;
    DemoServiceList services;
    ManualIdleAppTuner appTuner;
    servicelistviewstest::FakeTunerManager tuners;
    DemoApp app;
    std::unique_ptr<ManualSearchOnTestTuner> dialog;
    std::unique_ptr<appscreen::AppModalRun> modal;
    bool opened = false;
};

std::string manualText(const UString& text) { return text.isEmpty() ? std::string() : std::string(text.charArray()); }

TEST(ManualSearchDialog, DigitEntryTunesValidChannelsAndWarnsOfOthers) {
    const int K0 = ZAZ_KEY_ZERO;
    struct Case {
        const char* what;
        bool vhf;
        std::vector<int> keys;
        bool fireDigitWait;
        int shown;
        bool warning;
        std::vector<int> tunes;  // after the tune to 30 on opening
    } cases[] = {
        {"2 then nothing: channel 2, outside the plan", false, {K0 + 2}, true, 2, true, {}},
        {"7 then nothing with a VHF band: tuned", true, {K0 + 7}, true, 7, false, {7}},
        {"2, 5: channel 25 at once", false, {K0 + 2, K0 + 5}, false, 25, false, {25}},
        {"two channels in a row", false, {K0 + 4, K0 + 0, K0 + 5, K0 + 5}, false, 55, false, {40, 55}},
        {"7, 0: channel 70 is past the plan", false, {K0 + 7, K0 + 0}, false, 70, true, {}},
        {"program_up from the last UHF channel does not wrap", false, {K0 + 6, K0 + 8, kManualProgramUp}, false, 69, true, {68}},
        {"program_down steps one back", false, {ZAZ_KEY_ZERO + 3, ZAZ_KEY_ZERO + 3, 548}, false, 32, false, {33, 32}},
    };
    for (const Case& c : cases) {
        ManualWorld w(c.vhf);
        ASSERT_TRUE(w.opened) << c.what;
        w.keys(c.keys);
        w.onUI([&](ManualSearchOnTestTuner& d) { EXPECT_EQ(!c.fireDigitWait, d.isEntryComplete()) << c.what; });
        if (c.fireDigitWait) {
            // A second of the clock: a millisecond before, the single digit still waits untuned.
            w.timePasses(ManualSearchDialog::DIGIT_WAIT_MS - 1);
            w.onUI([&](ManualSearchOnTestTuner& d) {
                EXPECT_FALSE(d.isEntryComplete()) << c.what;
                EXPECT_TRUE(d.isWaitingForSecondDigit()) << c.what;
                EXPECT_FALSE(d.isRangeWarningShown()) << c.what;
                EXPECT_EQ(std::vector<int>{30}, d.tunes) << c.what;
            });
            w.timePasses(1);
        }
        w.onUI([&](ManualSearchOnTestTuner& d) {
            EXPECT_EQ(c.shown, d.channelShown()) << c.what;
            EXPECT_TRUE(d.isEntryComplete()) << c.what;
            EXPECT_FALSE(d.isWaitingForSecondDigit()) << c.what;
            EXPECT_EQ(c.warning, d.isRangeWarningShown()) << c.what;
            EXPECT_EQ(c.warning, d.rangeWarning().isVisible()) << c.what;
            std::vector<int> expected{30};
            expected.insert(expected.end(), c.tunes.begin(), c.tunes.end());
            EXPECT_EQ(expected, d.tunes) << c.what;
        });
        // The warning goes after its five seconds of the clock.
        if (c.warning) {
            w.timePasses(ManualSearchDialog::RANGE_WARNING_MS - 1);
            w.onUI([&](ManualSearchOnTestTuner& d) { EXPECT_TRUE(d.rangeWarning().isVisible()) << c.what; });
            w.timePasses(1);
            w.onUI([&](ManualSearchOnTestTuner& d) {
                EXPECT_FALSE(d.isRangeWarningShown()) << c.what;
                EXPECT_FALSE(d.rangeWarning().isVisible()) << c.what;
            });
        }
        w.modal->key(ZAZ_KEY_EXIT);
        EXPECT_EQ(-1, w.modal->end()) << c.what;
    }
}

TEST(ManualSearchDialog, RangeWarningTextFollowsThePlan) {
    for (bool vhf : {false, true}) {
        ManualWorld w(vhf);
        ASSERT_TRUE(w.opened);
        w.keys({ZAZ_KEY_ZERO + 9, ZAZ_KEY_ZERO + 9});
        w.onUI([&](ManualSearchOnTestTuner& d) {
            EXPECT_TRUE(d.isRangeWarningShown());
            EXPECT_EQ(vhf ? "Please enter a value in this range: 5 - 12 and 21 - 68" : "Please enter a value in this range: 21 - 68",
                      manualText(d.rangeWarning().getText()));
            EXPECT_EQ("Manual channel scan", manualText(d.getTitle()->getText()));
        });
        if (!vhf) {
            mkdir(QUOLT_APP_SCREENS, 0755);
            std::string shot = AppScreenRun::shot("manual_search_range_warning");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The texts; the warning's box whole, its lower edge drawn.
            EXPECT_TRUE(AppScreenRun::check(shot, {"0,0,1280,720~f2f2f2", "200,272,1100,276~6f8fc4*900"})) << shot;
        }
        // A second digit after the warning hides it first.
        w.keys({ZAZ_KEY_ZERO + 2});
        w.onUI([&](ManualSearchOnTestTuner& d) { EXPECT_FALSE(d.isRangeWarningShown()); });
    }
}

TEST(ManualSearchDialog, LeavingKeysAndTheChannelTunedBack) {
    struct Case {
        const char* what;
        int key;
        int result;
        bool tunedBack;
        bool relayed;
    } cases[] = {
        {"exit", ZAZ_KEY_EXIT, -1, true, false},          {"menu", AppKeys::MENU, -3, true, false},
        {"previous", AppKeys::PREVIOUS, -4, true, false}, {"back", kManualBack, -4, true, false},
        {"power", ZAZ_KEY_POWER, -2, false, true},
    };
    for (const Case& c : cases) {
        ManualWorld w;
        ASSERT_TRUE(w.opened) << c.what;
        w.keys({ZAZ_KEY_ZERO + 4, ZAZ_KEY_ZERO + 4, ZAZ_KEY_ZERO + 5, ZAZ_KEY_ZERO + 0});
        // Keys without effect: the dialog stays as it was.
        for (int ignored : {int(AppKeys::EPG), kManualMhegEpg, int(AppKeys::TIMERS), int(AppKeys::PLAYLIST)}) w.keys({ignored});
        w.onUI([&](ManualSearchOnTestTuner& d) {
            EXPECT_TRUE(d.isRunning()) << c.what;
            EXPECT_EQ((std::vector<int>{30, 44, 50}), d.tunes) << c.what;
        });
        w.modal->key(c.key);
        EXPECT_EQ(c.result, w.modal->end()) << c.what;
        w.onUI([&](ManualSearchOnTestTuner& d) {
            EXPECT_EQ(c.tunedBack ? 30 : 50, d.tunes.back()) << c.what;
            EXPECT_EQ(1, d.releases) << c.what << ": the tuner is released when the screen goes";
            if (c.relayed) {
                EXPECT_EQ(-2, d.lastScanResult()) << c.what;
            }
        });
        EXPECT_EQ(c.relayed, w.modal->appSawKey(c.key)) << c.what;
    }
}

TEST(ManualSearchDialog, SelectScansTheChannelShown) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int scanResult;
        std::vector<int> scans;
        bool ends;
    } cases[] = {
        {"select on an invalid channel before any scan", {ZAZ_KEY_ZERO + 7, ZAZ_KEY_ZERO + 5, ZAZ_KEY_SELECT}, 1, {}, false},
        {"a scan that finds nothing keeps the screen", {ZAZ_KEY_ZERO + 2, ZAZ_KEY_ZERO + 2, ZAZ_KEY_SELECT}, 0, {22}, false},
        {"a scan that finds services ends it with 1", {ZAZ_KEY_ZERO + 2, ZAZ_KEY_ZERO + 2, ZAZ_KEY_SELECT}, 1, {22}, true},
        {"select with the channel in force", {ZAZ_KEY_SELECT}, 1, {30}, true},
    };
    for (const Case& c : cases) {
        ManualWorld w;
        ASSERT_TRUE(w.opened) << c.what;
        w.onUI([&](ManualSearchOnTestTuner& d) { d.scanResult = c.scanResult; });
        w.keys(c.keys);
        w.onUI([&](ManualSearchOnTestTuner& d) {
            EXPECT_EQ(c.scans, d.scans) << c.what;
            EXPECT_FALSE(d.isSearching()) << c.what;
            EXPECT_EQ(c.scans.empty(), d.isRangeWarningShown()) << c.what;
            EXPECT_EQ(c.scans.empty() ? -1 : c.scanResult, d.lastScanResult()) << c.what;
        });
        if (c.ends) {
            EXPECT_EQ(1, w.modal->end()) << c.what;
            // A scan's end leaves the tuner where it is.
            w.onUI([&](ManualSearchOnTestTuner& d) { EXPECT_EQ(c.scans.back(), d.tunes.back()) << c.what; });
        } else {
            w.onUI([&](ManualSearchOnTestTuner& d) { EXPECT_TRUE(d.isRunning()) << c.what; });
        }
    }
}

// The help bar's panes stand side by side, whole: "Enter channel", "Search" and "Exit", and
// "Cancel" alone while a scan runs (each pane on the bar's first line).
TEST(ManualSearchDialog, HelpBarPanesStandSideBySide) {
    ManualWorld w;
    ASSERT_TRUE(w.opened);
    w.onUI([&](ManualSearchOnTestTuner& d) {
        SVGHelpBar* bar = d.getHelpBar();
        ASSERT_NE(nullptr, bar);
        EXPECT_EQ(3, bar->numberOfFirstLineItems());
        EXPECT_EQ("", helpbarcheck::panesSideBySide(*bar, 3));
        EXPECT_EQ("Enter channel", manualText(bar->paneText(0)->getText()));
        EXPECT_EQ("Search", manualText(bar->paneText(1)->getText()));
        EXPECT_EQ("Exit", manualText(bar->paneText(2)->getText()));
    });
    mkdir(QUOLT_APP_SCREENS, 0755);
    std::string shot = AppScreenRun::shot("manual_search_help_bar");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The three panes' texts along the bottom, the last one ("Exit") well right of the first.
    EXPECT_TRUE(AppScreenRun::check(shot, {"20,640,300,710~f2f2f2", "300,640,700,710~f2f2f2"})) << shot;
    w.keys({ZAZ_KEY_SELECT});
    w.onUI([&](ManualSearchOnTestTuner& d) { EXPECT_EQ("", d.helpWhileScanning); });
    w.modal->key(ZAZ_KEY_EXIT);
    EXPECT_EQ(-1, w.modal->end());
}

TEST(ManualSearchDialog, QualityWordsAndLevelFromTheSignalFigures) {
    struct Case {
        int channel;
        unsigned quality, strength;
        const char* word;
    } cases[] = {
        {21, 0, 5, "None"},   {22, 9, 20, "None"},    {23, 10, 30, "Poor"},      {24, 39, 40, "Poor"},      {25, 40, 50, "Medium"},
        {26, 59, 60, "Medium"}, {27, 60, 70, "Good"}, {28, 79, 80, "Good"},      {29, 80, 90, "Very good"}, {31, 100, 100, "Very good"},
        {32, 95, 180, "Very good"},
    };
    std::map<int, std::pair<unsigned, unsigned>> figures;
    for (const Case& c : cases) figures[c.channel] = {c.quality, c.strength};
    ManualWorld w(false, figures);
    ASSERT_TRUE(w.opened);
    // Channel 30, where the tuner stood, gives no figures: "None" and an empty bar.
    w.onUI([&](ManualSearchOnTestTuner& d) {
        EXPECT_EQ("None", manualText(d.signalQuality().getText()));
        EXPECT_EQ(0u, d.signalStrength().getPercentage());
    });
    for (const Case& c : cases) {
        w.keys({ZAZ_KEY_ZERO + c.channel / 10, ZAZ_KEY_ZERO + c.channel % 10});
        w.onUI([&](ManualSearchOnTestTuner& d) {
            EXPECT_EQ(c.word, manualText(d.signalQuality().getText())) << c.quality;
            EXPECT_EQ(c.strength > 100 ? 100u : c.strength, d.signalStrength().getPercentage()) << c.channel;
        });
    }
    // The refresh reads the figures again each second of the clock: the channel's quality
    // changed meanwhile, then again.
    w.onUI([&](ManualSearchOnTestTuner& d) { d.figures[32] = {45, 10}; });
    w.timePasses(ManualSearchDialog::SIGNAL_PERIOD_MS - 1);
    w.onUI([&](ManualSearchOnTestTuner& d) { EXPECT_EQ("Very good", manualText(d.signalQuality().getText())) << "not read yet"; });
    w.timePasses(1);
    w.onUI([&](ManualSearchOnTestTuner& d) {
        EXPECT_EQ("Medium", manualText(d.signalQuality().getText()));
        EXPECT_EQ(10u, d.signalStrength().getPercentage());
        d.figures[32] = {5, 0};
    });
    w.timePasses(ManualSearchDialog::SIGNAL_PERIOD_MS);
    w.onUI([&](ManualSearchOnTestTuner& d) {
        EXPECT_EQ("None", manualText(d.signalQuality().getText()));
        EXPECT_EQ(0u, d.signalStrength().getPercentage());
    });
}

// Opening, the dialog tunes the channel in force and then waits half a second of the step clock
// for the tuner to settle before it reads the signal and shows the screen: at 499 ms it still
// waits, at 500 ms it goes on.
TEST(ManualSearchDialog, FirstTuneSettlesForHalfASecondOfTheClock) {
    ManualWorld w(false, {{30, {70, 55}}}, false);
    ASSERT_TRUE(w.run.started);
    StepClock& clock = StepClock::instance();
    const ZIDAD_Time_t start = clock.now();
    std::thread opening([&] { w.open(); });
    // The UI thread waits on the stopped clock (the modal run cannot open meanwhile).
    bool waiting = testsupport::waitFor([&] { return clock.hasSleeperUntil(start + ManualSearchDialog::SETTLE_MS); });
    EXPECT_TRUE(waiting) << "no wait of 500 ms began";
    if (waiting) {
        EXPECT_EQ(std::vector<int>{30}, w.dialog->tunes) << "tuned before the wait";
        w.steps.advance(ManualSearchDialog::SETTLE_MS - 1);
        EXPECT_TRUE(clock.hasSleeperUntil(start + ManualSearchDialog::SETTLE_MS));
        EXPECT_EQ(0, w.dialog->signalReads.load()) << "the signal is read only after the wait";
        w.steps.advance(1);
        EXPECT_FALSE(clock.hasSleeperUntil(start + ManualSearchDialog::SETTLE_MS)) << "the wait ended at 500 ms";
    }
    // (When no such wait began, the time moves on until whatever wait there was ends.)
    w.steps.advancingWhile([&] { opening.join(); });
    ASSERT_TRUE(w.opened);
    w.onUI([&](ManualSearchOnTestTuner& d) {
        EXPECT_EQ(1, d.signalReads.load());
        EXPECT_EQ("Good", manualText(d.signalQuality().getText()));
        EXPECT_EQ(55u, d.signalStrength().getPercentage());
        EXPECT_TRUE(d.channelNumber().gotFocus());
        EXPECT_EQ(std::vector<int>{30}, d.tunes);
    });
}

// The one-channel scan with its start answered here.
class ManualServiceScanStarting : public ManualSearchServiceDialog {
public:
    using ManualSearchServiceDialog::ManualSearchServiceDialog;
    bool startScan() override { return true; }
};

TEST(ManualSearchServiceDialog, LeavingKeysWaitForTheScan) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    storagetest::DataStore store;
    ASSERT_TRUE(store.started());
    servicelistviewstest::ScannedBox box(store);
    ASSERT_TRUE(box.made);
    box.scanAll();
    HeldTimerClock timers;
    UserPreferences preferences(*run.screen.facade);
    std::unique_ptr<ManualServiceScanStarting> dialog;
    run.run([&] { dialog.reset(new ManualServiceScanStarting(run.ui(), *run.context, preferences, box.services, 35)); });
    appscreen::AppModalRun modal(run, [&] { return dialog->doModal(); }, [&] { return dialog->isRunning(); });
    ASSERT_TRUE(modal.opened);
    const int leaving[] = {ZAZ_KEY_EXIT, AppKeys::MENU, ZAZ_KEY_POWER, AppKeys::PREVIOUS, AppKeys::EPG, kManualMhegEpg, AppKeys::TIMERS, AppKeys::PLAYLIST};
    for (int k : leaving) {
        modal.key(k);
        modal.settle();
        run.run([&] { EXPECT_TRUE(dialog->isRunning() && dialog->isScanning()) << k; });
        EXPECT_FALSE(modal.appSawKey(k)) << k;
    }
    // Services found: the list pauses on the screen, and the keys still wait.
    RFChannelDetails channel(35);
    run.run([&] {
        int* found = new int[1]{box.handles[0]};
        dialog->handleMessage(UIChannelScanMessage(dialog->targetHandle(), found, 1, channel, UIChannelScanMessage::CHANNEL_FINISHED, 100, false));
        dialog->handleMessage(UIChannelScanMessage(dialog->targetHandle(), nullptr, 0, channel, UIChannelScanMessage::SCAN_FINISHED, 100, false));
        EXPECT_TRUE(dialog->isPausing());
    });
    for (int k : leaving) {
        modal.key(k);
        modal.settle();
        run.run([&] { EXPECT_TRUE(dialog->isRunning() && dialog->isPausing()) << k; });
    }
    // The pause ends after 2.5 s of the clock, not sooner.
    timers.advance(ManualSearchServiceDialog::PAUSE_MS - 1);
    modal.settle();
    EXPECT_FALSE(modal.ended());
    timers.advance(1);
    EXPECT_EQ(1, modal.end());
    run.run([&] { dialog.reset(); });
}

}  // namespace
