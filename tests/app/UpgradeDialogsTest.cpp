// The upgrade options and the over-air upgrade search run modally with keys at the simulated
// remote, over a scripted host (the application and the update control): the options' rows, help
// modes as a device comes, the automatic-scanning switch, the USB paths, the internet search's
// results and the broadcast question with its refusals; the search's start waits (time shift,
// tuner 0), scripted update finder sequences with their signal levels as one table, the keys, and
// the activation (a refused one shows the failure and resets nothing).
#include "app/AnyConfigModeHost.h"
#include "app/AnyUpgradeHost.h"
#include "app/AppKeys.h"
#include "app/AutoMessagePrompt.h"
#include "app/ConfigurationDialog.h"
#include "app/UpgradeOptionsDialog.h"
#include "app/UpgradeSearchDialog.h"
#include "app/UserPreferences.h"
#include "app/WebUpgradeSearchDialog.h"
#include "app/servicelistviews/STBTunerManager.h"
#include "ivra/IVRAControlInterface.h"
#include "porting/system/zaz_hardware_state.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIUpdateFinderMessage.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/ConfigSubDialogBox.h"
#include "tests/app/ModalDialogBox.h"
#include "tests/app/PreferencesControl.h"
#include "tests/app/UpgradeImageOnFlash.h"
#include "tests/app/WebSearchScriptedMonitor.h"
#include "tests/support/HeldTimerClock.h"
#include "tests/support/StoppedStepClock.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// The tuner manager double: time shift, timer recording and tuner 0's service as the test says;
// the requests and re-selections are counted.
class UpgradeTunerDouble : public STBTunerManager {
public:
    bool isATunerRecordingFromTimer() const override { return timerRecording; }
    bool isRecordingForTimeshift() const override { return timeshift; }
    bool requestReviewBufferRecordStop(CompletionAction) override {
        ++reviewStops;
        return true;
    }
    int getPrimaryVideoTunerId() const override { return 0; }
    bool isServiceSelectedOnTuner(int tuner) const override { return tuner == 0 && selectedOnZero; }
    bool requestServiceDeselect(int tuner, CompletionAction) override {
        if (tuner == 0) ++deselects;
        return true;
    }
    int getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const override { return 3; }
    bool selectServiceForDisplay(int viewIndex, bool, bool, ServiceListView*, AuthorisationMethod*) override {
        reselected.push_back(viewIndex);
        return true;
    }
    std::atomic<bool> timerRecording{false}, timeshift{false}, selectedOnZero{false};
    std::atomic<int> reviewStops{0}, deselects{0};
    std::vector<int> reselected;
};

// The scripted host: the signal level of each progress message in turn (then 50), the answers of
// the update control and the USB upgrade, and what was asked of them.
class ScriptedUpgradeHost : public AnyUpgradeHost {
public:
    explicit ScriptedUpgradeHost(UserPreferences& preferences) : m_preferences(preferences) {}
    UserPreferences& preferences() override { return m_preferences; }
    AnyTunerManager* tunerManager() override { return &tuners; }
    AnyAppTuner* appTuner() override { return nullptr; }
    int serviceCount() override { return services; }
    int removableDeviceCount() override { return devices; }
    bool handleRemoveableDeviceSoftwareUpdate(bool& found) override {
        ++usbCalls;
        found = usbFound;
        return usbResult;
    }
    void setInWebSearchMode(bool on) override { webModes.push_back(on); }
    int runWebUpgradeSearch(UIFramework& framework, SVGContext& context) override {
        ++webSearches;
        if (realWebSearch) {
            WebUpgradeSearchDialog search(framework, context, m_preferences);
            webResult = search.doModal();
            webSearchDone = true;
        }
        return webResult;
    }
    bool searchForUpdate(const CountedPointerOfUIMessageTargetPtr& target, unsigned tuner, bool useData) override {
        // The count last: a test that sees it sees the rest.
        searchTuner = int(tuner);
        searchUsedData = useData;
        searchTarget = target;
        ++searches;
        return startAnswer;
    }
    bool stopSearchForUpdate() override {
        ++stops;
        return true;
    }
    bool signalLevel(int, unsigned& level) override {
        if (levels.empty()) {
            level = 50;
            return true;
        }
        int next = levels.front();
        levels.pop_front();
        if (next < 0) return false;  // the reading fails
        level = unsigned(next);
        return true;
    }
    bool activateUpdate() override {
        ++activations;
        return platform != nullptr ? platform->activateUpdate() : activationAnswer;
    }
    void systemReset() override {
        ++resets;
        if (platform != nullptr) platform->systemReset();
    }
    UString buildIdentifier() override { return UString("build-71"); }
    void sleep(unsigned ms) override { sleeps.push_back(ms); }

    UpgradeTunerDouble tuners;
    int services = 5;
    std::atomic<int> devices{0};
    bool usbFound = false, usbResult = true;
    int usbCalls = 0;
    std::vector<bool> webModes;
    int webResult = -1;
    int webSearches = 0;
    // The internet search dialog itself runs, over the control task's internet monitor.
    bool realWebSearch = false;
    std::atomic<bool> webSearchDone{false};
    std::atomic<int> searches{0};
    int searchTuner = -1;
    bool searchUsedData = true;
    CountedPointerOfUIMessageTargetPtr searchTarget;
    bool startAnswer = true;
    int stops = 0;
    std::deque<int> levels;
    int activations = 0;
    bool activationAnswer = true;
    // When set, activation and reset go to the control API and the simulated platform.
    IVRAControlInterface* platform = nullptr;
    int resets = 0;
    std::vector<unsigned> sleeps;

private:
    UserPreferences& m_preferences;
};

using UpgradeRecordingMenu = configsub::RecordingMenu;

template <class Dialog>
struct UpgradeBox : appscreen::ModalDialogBox<Dialog> {
    using Base = appscreen::ModalDialogBox<Dialog>;
    using Base::dialog;
    using Base::onUI;
    using Base::run;

    UpgradeBox() { preferences.initialise(); }
    explicit UpgradeBox(const std::function<void(uionosd::UIOnOsdPlane&)>& prepare) : Base(prepare) { preferences.initialise(); }
    ~UpgradeBox() { Base::close(); }
    template <class Make>
    bool open(Make make) {
        return Base::openWith(make);
    }
    // The modal dialog on top (a prompt over the dialog) is running, once the keys were handled.
    bool promptUp(const std::string& text) {
        return testsupport::waitFor([&] { return onUI([&] { return dialog->lastPrompt() == text; }); });
    }

    apptest::PreferencesControl control;
    UserPreferences preferences{control.facade};
    ScriptedUpgradeHost host{preferences};
    UpgradeRecordingMenu menu;
};

struct OptionsBox : public UpgradeBox<UpgradeOptionsDialog> {
    using UpgradeBox::UpgradeBox;
    bool open() {
        return UpgradeBox::open([&] { return new UpgradeOptionsDialog(run.ui(), *run.context, host, menu); });
    }
    int row() { return onUI([&] { return dialog->focusedRow(); }); }
    bool running() { return onUI([&] { return dialog->isRunning(); }); }
};

TEST(UpgradeOptionsDialog, RowsHelpModesAutomaticScanningAndADeviceArriving) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    OptionsBox box;
    ASSERT_TRUE(box.open());
    EXPECT_EQ(UpgradeOptionsDialog::AUTO_SCAN_ROW, box.row());
    EXPECT_EQ("Enabled", box.onUI([&] { return std::string(box.dialog->autoScanBox().getSelectedItemText().charArray()); }));
    EXPECT_EQ("Select", box.onUI([&] { return std::string(box.dialog->scanButton().getText().charArray()); }));
    EXPECT_EQ("Start", box.onUI([&] { return std::string(box.dialog->usbButton().getText().charArray()); }));
    EXPECT_FALSE(box.onUI([&] { return box.dialog->usbButton().isActive(); })) << "no removable device known";
    std::string shot = AppScreenRun::shot("upgrade_options_dialog");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // Title and the three rows are written in the layout's text colours on the dialog.
    EXPECT_TRUE(AppScreenRun::check(shot, {"300,100,1000,600~f0a830", "300,100,1000,600~f2f2f2"})) << shot;

    // Automatic scanning off and on again; left/right on the other rows change nothing.
    box.keys({ZAZ_KEY_SELECT, ZAZ_KEY_RIGHT});
    EXPECT_FALSE(box.onUI([&] { return box.preferences.autoUpgradeSearch(); }));
    box.keys({ZAZ_KEY_LEFT});
    EXPECT_TRUE(box.onUI([&] { return box.preferences.autoUpgradeSearch(); }));
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_LEFT, ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT});
    EXPECT_TRUE(box.onUI([&] { return box.preferences.autoUpgradeSearch(); }));
    EXPECT_EQ("Enabled", box.onUI([&] { return std::string(box.dialog->autoScanBox().getSelectedItemText().charArray()); }));
    EXPECT_EQ(UpgradeOptionsDialog::USB_ROW, box.row());
    // Down wraps to row 1, up back to the USB row: 12, 13, 11, 13 without a device.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_UP});
    EXPECT_EQ((std::vector<int>{12, 13, 11, 13}), box.menu.modes);
    // A device arrives: moving onto the USB row makes its button active with help 12.
    box.host.devices = 1;
    box.keys({ZAZ_KEY_UP, ZAZ_KEY_DOWN});
    EXPECT_EQ(12, box.menu.modes.back());
    EXPECT_TRUE(box.onUI([&] { return box.dialog->usbButton().isActive(); }));
    box.keys({AppKeys::MUTE});
    EXPECT_EQ((std::vector<int>{int(AppKeys::MUTE)}), box.menu.keys);
    EXPECT_EQ(0, box.host.usbCalls + box.host.webSearches) << "select on row 1 and left/right start nothing";
    box.modal->key(AppKeys::BACK);
    EXPECT_EQ(0, box.modal->end());
}

TEST(UpgradeOptionsDialog, EndingsAndKeysPassedOn) {
    struct Case {
        int key;
        bool relayed;
    } cases[] = {{AppKeys::EXIT, true}, {AppKeys::POWER, true}, {AppKeys::MENU, false}, {AppKeys::PREVIOUS, false}, {AppKeys::BACK, false}};
    for (const Case& c : cases) {
        OptionsBox box;
        ASSERT_TRUE(box.open()) << c.key;
        box.modal->key(c.key);
        EXPECT_EQ(0, box.modal->end()) << c.key;
        EXPECT_EQ(c.relayed, box.modal->appSawKey(c.key)) << c.key;
    }
}

TEST(UpgradeOptionsDialog, UsbUpgradePaths) {
    // No drive ever connected: closes without a message.
    {
        OptionsBox box;
        ASSERT_TRUE(box.open());
        box.keys({ZAZ_KEY_UP, ZAZ_KEY_SELECT});
        EXPECT_EQ(0, box.modal->end());
        EXPECT_EQ(1, box.host.usbCalls);
        EXPECT_EQ("", box.dialog->lastPrompt());
    }
    // A drive without an upgrade file: "No new software was found." and the dialog stays.
    {
        OptionsBox box;
        box.host.usbResult = false;
        ASSERT_TRUE(box.open());
        box.keys({ZAZ_KEY_UP, ZAZ_KEY_SELECT});
        ASSERT_TRUE(box.promptUp("No new software was found."));
        std::string shot = AppScreenRun::shot("upgrade_options_no_usb_software");
        ASSERT_TRUE(osdplanes::savePng(shot));
        box.keys({ZAZ_KEY_SELECT});
        EXPECT_TRUE(box.running());
        EXPECT_EQ(UpgradeOptionsDialog::USB_ROW, box.row());
        // A declined upgrade (a file found): no message, the dialog stays.
        box.host.usbFound = true;
        box.run.run([&] { box.dialog->handleMessage(UIKeyPressMessage(ZAZ_KEY_SELECT)); });
        EXPECT_TRUE(box.running());
        EXPECT_EQ(2, box.host.usbCalls);
        box.modal->key(AppKeys::BACK);
        EXPECT_EQ(0, box.modal->end());
    }
}

TEST(UpgradeOptionsDialog, InternetSearchResultsAndTheBroadcastQuestion) {
    struct Case {
        const char* what;
        int webResult;
        int services;
        bool timerRecording;
        bool yes;                 // "Yes" on the broadcast question
        const char* lastPrompt;   // the last prompt shown
        bool searched;            // the over-air search ran
        unsigned notices;         // the 3 s waits of the cancelled notice
    } cases[] = {
        {"standby during the internet search", 1, 5, false, false, "", false, 0},
        {"not shown, No", -1, 5, false, false, "Do you like to continue searching software upgrade over broadcast channels?", false, 0},
        {"cancelled: notice, then No", 2, 5, false, false, "Do you like to continue searching software upgrade over broadcast channels?", false, 1},
        {"ended, Yes, no services", 0, 0, false, true, "No channels have been added yet. \n\rPlease go to the Installation menu to add channels.", false, 0},
        {"ended, Yes, timer recording", 0, 5, true, true, "Cannot scan for update while recording is in progress.", false, 0},
        {"ended, Yes, search", 0, 5, false, true, "Do you like to continue searching software upgrade over broadcast channels?", true, 0},
    };
    for (const Case& c : cases) {
        OptionsBox box;
        box.host.webResult = c.webResult;
        box.host.services = c.services;
        box.host.tuners.timerRecording = c.timerRecording;
        box.host.startAnswer = false;  // the over-air search closes at once
        ASSERT_TRUE(box.open()) << c.what;
        box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_SELECT});
        if (c.webResult != 1) {
            ASSERT_TRUE(box.promptUp("Do you like to continue searching software upgrade over broadcast channels?")) << c.what;
            // "No" has the focus first.
            if (c.yes) box.modal->key(ZAZ_KEY_RIGHT);
            box.modal->key(ZAZ_KEY_SELECT);
            if (std::string(c.lastPrompt) != "Do you like to continue searching software upgrade over broadcast channels?") {
                ASSERT_TRUE(box.promptUp(c.lastPrompt)) << c.what;
                box.modal->key(ZAZ_KEY_SELECT);
            }
        }
        EXPECT_EQ(0, box.modal->end()) << c.what;
        EXPECT_EQ(c.lastPrompt, box.dialog->lastPrompt()) << c.what;
        EXPECT_EQ(1, box.host.webSearches) << c.what;
        EXPECT_EQ((std::vector<bool>{true, false}), box.host.webModes) << c.what << ": the flag is set for the internet search only";
        EXPECT_EQ(c.searched ? 1 : 0, box.host.searches.load()) << c.what;
        EXPECT_EQ(c.searched ? std::vector<int>{3} : std::vector<int>{}, box.host.tuners.reselected) << c.what << ": the last service comes back";
        EXPECT_EQ(c.notices, unsigned(box.host.sleeps.size())) << c.what;
        if (c.notices != 0) EXPECT_EQ(3000u, box.host.sleeps[0]) << c.what;
        if (c.searched) EXPECT_EQ(13, box.menu.modes.back()) << c.what;
    }
}

TEST(UpgradeOptionsDialog, FiveRefusedInternetStartsThenTheBroadcastQuestion) {
    // The control task's internet monitor is stuck in a search: every start is refused.
    StoppedStepClock clock;
    WebSearchScriptedMonitor monitor;
    monitor.stuck = true;
    OptionsBox box([&](uionosd::UIOnOsdPlane& screen) { screen.webUpdateMonitor = &monitor; });
    ASSERT_TRUE(box.run.started);
    ASSERT_TRUE(box.run.screen.task->initialise());
    box.host.realWebSearch = true;
    ASSERT_TRUE(box.open());
    // The search's start timer may fire before the keys' settling reaches the UI thread, which
    // then waits on the test clock.
    clock.advancingWhile([&] { box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}); });
    // Each refusal waits 15 s of the test clock on the UI thread; the fifth ends the search with 0.
    ASSERT_TRUE(testsupport::waitFor([&] {
        clock.advance(1000);
        return box.host.webSearchDone.load();
    }));
    EXPECT_EQ(WebUpgradeSearchDialog::SEARCH_ENDED, box.host.webResult);
    EXPECT_EQ(0, monitor.starts.load());
    ASSERT_TRUE(box.promptUp("Do you like to continue searching software upgrade over broadcast channels?"));
    EXPECT_TRUE(box.host.sleeps.empty()) << "no cancelled notice";
    box.modal->key(ZAZ_KEY_SELECT);  // "No"
    EXPECT_EQ(0, box.modal->end());
    EXPECT_EQ(0, box.host.searches.load());
}

// ---- The over-air search ----

// The search's start and close timers run on the held UI timer clock: the search starts, and a
// closing dialog ends, only when the test moves that clock on, never while it still looks at the
// dialog on a loaded machine.
struct SearchBox : public UpgradeBox<UpgradeSearchDialog> {
    bool open() {
        return UpgradeBox::open([&] { return new UpgradeSearchDialog(run.ui(), *run.context, host); });
    }
    // One period of the start timer passes and the dialog has handled what it brought.
    void tick() {
        timers.advance(UpgradeSearchDialog::START_PERIOD_MS);
        modal->settle();
    }
    // The first tick starts the search when nothing holds tuner 0.
    bool waitSearchStarted() {
        tick();
        return host.searches.load() > 0;
    }
    // The close timer's time passes: a dialog that armed it ends.
    void closeTimeComes() { timers.advance(UpgradeSearchDialog::CLOSE_PERIOD_MS); }
    void finder(int state, int percentage) {
        run.ui().postMessage(new UIUpdateFinderMessage(host.searchTarget, UIUpdateFinderMessage::UpdateFinderState(state), percentage), true);
    }
    std::string text() {
        return onUI([&] {
            UString t = dialog->messageText();
            return t.isEmpty() ? std::string() : std::string(t.charArray());
        });
    }

    HeldTimerClock timers;
};

const int kFinding = 0, kLoading = 1, kComplete = 2, kAuthError = 3, kWriteError = 4;

// The message area of layout 114 on the 1280 x 720 screen: a first and a second line of text, and
// nothing right of where "Completed searching for upgrade." ends.
const char* const kFirstLine = "300,256,610,282~f2f2f2";
const char* const kSecondLine = "300,292,610,312~f2f2f2";
const char* const kNothingRightOfTheBreak = "620,250,1000,320!f2f2f2";

TEST(UpgradeSearchDialog, StartWaitsForTimeShiftAndTunerZero) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    SearchBox box;
    box.host.tuners.timeshift = true;
    box.host.tuners.selectedOnZero = true;
    ASSERT_TRUE(box.open());
    EXPECT_EQ(1, box.host.tuners.reviewStops.load()) << "the time-shift recording is asked to stop at opening";
    EXPECT_EQ("Searching for new software...\r(build-71)", box.text());
    std::string shot = AppScreenRun::shot("upgrade_search_dialog");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The texts; the progress bar (20 high) centred on its label's row: its lower edge at 406.
    EXPECT_TRUE(AppScreenRun::check(shot, {"200,100,1080,620~f2f2f2", "600,405,1000,408~6f8fc4*600", "600,378,1000,386!6f8fc4"})) << shot;
    // While the time shift records, each tick only looks again.
    box.tick();
    EXPECT_EQ(0, box.host.tuners.deselects.load());
    EXPECT_EQ(0, box.host.searches.load());
    // The time shift ends: the next tick deselects tuner 0, the search waits for it.
    box.host.tuners.timeshift = false;
    box.tick();
    EXPECT_EQ(1, box.host.tuners.deselects.load());
    EXPECT_EQ(0, box.host.searches.load());
    box.host.tuners.selectedOnZero = false;
    ASSERT_TRUE(box.waitSearchStarted());
    EXPECT_EQ(1, box.host.tuners.deselects.load());
    EXPECT_EQ(0, box.host.searchTuner);
    EXPECT_FALSE(box.host.searchUsedData);
    box.modal->key(AppKeys::MENU);
    EXPECT_EQ(0, box.modal->end());
    EXPECT_EQ(1, box.host.stops);
}

TEST(UpgradeSearchDialog, ASearchThatCannotStartClosesAtOnce) {
    SearchBox box;
    box.host.startAnswer = false;
    ASSERT_TRUE(box.open());
    EXPECT_EQ(0, box.host.searches.load()) << "the first attempt comes with the start timer";
    box.tick();
    EXPECT_EQ(0, box.modal->end());
    EXPECT_EQ(1, box.host.searches.load());
}

TEST(UpgradeSearchDialog, ScriptedFinderSequences) {
    const char* searching = "Searching for new software...\r(build-71)";
    const char* nothing = "Completed searching for upgrade. \rNo new software was found.";
    const char* failed = "The new software could not be correctly loaded.";
    const char* noSignal = "No broadcast signal cancelling download...";
    const char* downloading = "Downloading upgrade. Press MENU to cancel.";
    struct Step {
        int state, percentage, level;  // level -1: the signal cannot be read
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* text;        // the message text after the steps
        const char* label;       // the progress label
        bool closing;            // the close timer is armed
        bool endsByMenu;         // 14 messages without signal put "menu" first
        int percentage;
    } cases[] = {
        {"finding below 100", {{kFinding, 40, 50}}, searching, "Search progress:", false, false, 40},
        {"nothing found", {{kFinding, 40, 50}, {kFinding, 100, 50}}, nothing, "Search progress:", true, false, 100},
        {"authentication error, then 100", {{kAuthError, 0, 50}, {kFinding, 100, 50}}, failed, "Search progress:", true, false, 100},
        {"write error, then 100", {{kWriteError, 0, 50}, {kFinding, 100, 50}}, failed, "Search progress:", true, false, 100},
        {"write error at 100", {{kWriteError, 100, 50}}, failed, "Search progress:", true, false, 100},
        {"loading", {{kLoading, 30, 50}}, downloading, "Download progress:", false, false, 30},
        {"loaded", {{kLoading, 30, 50}, {kLoading, 100, 50}}, "New software loaded. Please wait...", "Download progress:", false, false, 100},
        {"percentage capped", {{kFinding, 250, 50}}, nothing, "Search progress:", true, false, 100},
        {"unknown state ignored", {{7, 20, 50}}, searching, "Search progress:", false, false, 20},
        {"10 without signal", std::vector<Step>(10, Step{kFinding, 10, 0}), searching, "Search progress:", false, false, 10},
        {"11 without signal warns", std::vector<Step>(11, Step{kFinding, 10, 0}), noSignal, "Search progress:", false, false, 10},
        {"14 without signal cancels", std::vector<Step>(14, Step{kFinding, 10, 0}), noSignal, "Search progress:", false, true, 10},
    };
    for (const Case& c : cases) {
        SearchBox box;
        for (const Step& s : c.steps) box.host.levels.push_back(s.level);
        ASSERT_TRUE(box.open()) << c.what;
        ASSERT_TRUE(box.waitSearchStarted()) << c.what;
        for (const Step& s : c.steps) box.finder(s.state, s.percentage);
        box.modal->settle();
        if (c.endsByMenu) {
            EXPECT_EQ(0, box.modal->end()) << c.what;
            EXPECT_EQ(1, box.host.stops) << c.what << ": stopped as by \"menu\"";
            EXPECT_FALSE(box.modal->appSawKey(AppKeys::MENU)) << c.what << ": the dialog took it";
        }
        EXPECT_EQ(c.text, box.text()) << c.what;
        if (std::string(c.what) == "nothing found") {
            std::string shot = AppScreenRun::shot("upgrade_search_nothing_found");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The title bar orange; the text on two lines, broken where the table marks it.
            EXPECT_TRUE(AppScreenRun::check(shot, {"264,150,1016,182~f0a830", kFirstLine, kSecondLine, kNothingRightOfTheBreak})) << shot;
        }
        EXPECT_EQ(c.label, box.onUI([&] { return std::string(box.dialog->progressLabel().charArray()); })) << c.what;
        EXPECT_EQ(c.percentage, box.onUI([&] { return box.dialog->percentage(); })) << c.what;
        if (c.endsByMenu) continue;
        EXPECT_EQ(c.closing, box.onUI([&] { return box.dialog->isCloseTimerArmed(); })) << c.what;
        if (c.closing) {
            // The close timer ends it with 0; the search is not stopped again.
            EXPECT_TRUE(box.onUI([&] { return box.dialog->isRunning(); })) << c.what;
            box.closeTimeComes();
            EXPECT_EQ(0, box.modal->end()) << c.what;
            EXPECT_EQ(0, box.host.stops) << c.what;
        }
    }
}

TEST(UpgradeSearchDialog, OneMessageWithSignalResetsTheCount) {
    SearchBox box;
    for (int i = 0; i < 10; ++i) box.host.levels.push_back(0);
    box.host.levels.push_back(-1);  // a failed reading leaves the count
    box.host.levels.push_back(0);
    box.host.levels.push_back(60);
    ASSERT_TRUE(box.open());
    ASSERT_TRUE(box.waitSearchStarted());
    for (int i = 0; i < 11; ++i) box.finder(kLoading, 5);
    box.modal->settle();
    EXPECT_EQ(10, box.onUI([&] { return box.dialog->noSignalCount(); }));
    box.finder(kLoading, 6);
    box.modal->settle();
    EXPECT_EQ(11, box.onUI([&] { return box.dialog->noSignalCount(); }));
    EXPECT_EQ("No broadcast signal cancelling download...", box.text());
    // Signal again: the count returns to 0 and the download texts come back.
    box.finder(kLoading, 7);
    box.modal->settle();
    EXPECT_EQ(0, box.onUI([&] { return box.dialog->noSignalCount(); }));
    EXPECT_EQ("Downloading upgrade. Press MENU to cancel.", box.text());
    box.modal->key(AppKeys::BACK);
    EXPECT_EQ(0, box.modal->end());
}

TEST(UpgradeSearchDialog, KeysEndingsAndSwallowedKeys) {
    struct Case {
        int key;
        int result;
        bool relayed;
    } cases[] = {{AppKeys::EXIT, 0, true}, {AppKeys::MENU, 0, false}, {AppKeys::PREVIOUS, 0, false}, {AppKeys::BACK, 0, false}, {AppKeys::POWER, 1, true}};
    for (const Case& c : cases) {
        SearchBox box;
        ASSERT_TRUE(box.open()) << c.key;
        ASSERT_TRUE(box.waitSearchStarted()) << c.key;
        // Keys outside the table are swallowed.
        box.keys({ZAZ_KEY_SELECT, ZAZ_KEY_LEFT, ZAZ_KEY_UP, AppKeys::INFO, AppKeys::MUTE});
        EXPECT_TRUE(box.onUI([&] { return box.dialog->isRunning(); })) << c.key;
        EXPECT_FALSE(box.modal->appSawKey(AppKeys::INFO)) << c.key;
        box.modal->key(c.key);
        EXPECT_EQ(c.result, box.modal->end()) << c.key;
        EXPECT_EQ(1, box.host.stops) << c.key;
        EXPECT_EQ(c.relayed, box.modal->appSawKey(c.key)) << c.key;
    }
}

TEST(UpgradeSearchDialog, CompleteDownloadActivatesAndResetsOrReportsARefusal) {
    for (bool accepted : {true, false}) {
        SearchBox box;
        box.host.activationAnswer = accepted;
        ASSERT_TRUE(box.open()) << accepted;
        ASSERT_TRUE(box.waitSearchStarted()) << accepted;
        box.finder(kLoading, 100);
        box.finder(kComplete, 0);
        box.modal->settle();
        EXPECT_EQ(1, box.host.activations) << accepted;
        EXPECT_EQ(accepted ? 1 : 0, box.host.resets) << accepted << ": a refused activation resets nothing";
        if (accepted) {
            EXPECT_EQ("A new software has been downloaded. \rYour receiver will reboot shortly.", box.text());
            continue;  // the receiver resets: the test ends the dialog itself
        }
        EXPECT_EQ("The new software could not be correctly loaded.", box.text());
        EXPECT_TRUE(box.onUI([&] { return box.dialog->isCloseTimerArmed(); }));
        box.closeTimeComes();
        EXPECT_EQ(0, box.modal->end());
    }
}

// On the simulated platform: the flash takes the received image (or, without one, the activation
// fails), and a reset ends the process as a box restart does.
struct PlatformSearchBox : public SearchBox {
    bool openOnPlatform() {
        host.platform = run.screen.facade.get();
        return open() && waitSearchStarted();
    }
    void complete() {
        finder(kLoading, 100);
        finder(kComplete, 0);
        modal->settle();
    }
};

void overAirCompleteActivatesAndResets() {
    if (!upgradeflash::prepare(true)) return;
    PlatformSearchBox box;
    if (!box.openOnPlatform()) return;
    box.complete();
    // The reset ends the process; a dialog still there after the last message is a failure.
    fprintf(stderr, "no reset: %s\n", box.text().c_str());
}

TEST(UpgradeSearchDialogDeathTest, CompleteDownloadActivatesTheImageOnTheFlashAndResets) {
    upgradeflash::expectActivatedAndReset(overAirCompleteActivatesAndResets);
}

TEST(UpgradeSearchDialog, AnActivationThePlatformRefusesShowsTheFailureAndDoesNotReset) {
    // The partitions are there, the received image is not: the activation fails.
    upgradeflash::PreparedHere restored;
    ASSERT_TRUE(upgradeflash::prepare(false));
    PlatformSearchBox box;
    ASSERT_TRUE(box.openOnPlatform());
    box.complete();
    EXPECT_EQ(1, box.host.activations);
    EXPECT_EQ(0, box.host.resets);
    EXPECT_EQ("The new software could not be correctly loaded.", box.text());
    std::string shot = AppScreenRun::shot("upgrade_search_activation_refused");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(AppScreenRun::check(shot, {"264,150,1016,182~f0a830", "300,270,740,300~f2f2f2"})) << shot;
    box.closeTimeComes();
    EXPECT_EQ(0, box.modal->end()) << "closed by its close timer";
    // The flag that would start new software is not set.
    EXPECT_NE("\x55", upgradeflash::partitionStart(quoltRootFolder(), 3, 1));
}

}  // namespace
