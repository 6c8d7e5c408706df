// Standby, low-power standby and auto standby over the real control facade, the simulated front
// panel and the preferences: power and wake keys bring back the last service with its number on
// the panel; passive standby keeps the box until it wakes; auto standby follows the viewer's
// auto-standby value (not the upgrade-search switch), warns on layout 63 (screen read with PIL)
// and goes into standby when its timers fire (their messages delivered as the framework does).
#include "app/AnyStandbyHost.h"
#include "app/AppKeys.h"
#include "app/AutoStandbyWarningDialog.h"
#include "app/DemoStandbyManager.h"
#include "app/FrontPanelDisplay.h"
#include "app/UserPreferences.h"

#include "ivra/ControlTaskCollaborators.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRAControlTask.h"
#include "platform/chip/FrontPanelDevice.h"
#include "platform/chip/HdmiOutput.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi_private.h"
#include "porting/system/zaz_front_panel.h"
#include "porting/system/zaz_power.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/SimulatedFrontPanel.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/NullSetTop.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A set-top whose passive standby keeps its caller until the test sends the wake key, or is
// refused at once, and that notes what the box showed while it was in it.
class StandbySetTop : public NullSetTop {
public:
    bool enterStandby(unsigned long seconds) override {
        std::unique_lock<std::mutex> lock(mutex);
        standbySeconds.push_back(seconds);
        panelDuringStandby = FrontPanelDevice::instance().shownText();
        ledDuringStandby = FrontPanelDevice::instance().led();
        powerModeDuringStandby = ZAZ_GetPowerMode();
        if (!wakes) return false;
        inStandby = true;
        changed.notify_all();
        changed.wait(lock, [this] { return wakeKeyPressed; });
        inStandby = false;
        return true;
    }
    void pressWakeKey() {
        std::lock_guard<std::mutex> lock(mutex);
        wakeKeyPressed = true;
        changed.notify_all();
    }
    bool isInStandby() {
        std::lock_guard<std::mutex> lock(mutex);
        return inStandby;
    }
    size_t calls() {
        std::lock_guard<std::mutex> lock(mutex);
        return standbySeconds.size();
    }

    std::mutex mutex;  // guards the fields below
    std::condition_variable changed;
    bool wakes = true;
    bool inStandby = false;
    bool wakeKeyPressed = false;
    std::vector<unsigned long> standbySeconds;
    std::string panelDuringStandby;
    int ledDuringStandby = -1;
    int powerModeDuringStandby = -1;
};

// The application's side: services by index with their channel numbers.
class StandbyFakeHost : public AnyStandbyHost {
public:
    explicit StandbyFakeHost(FrontPanelDisplay& panel) : panel(panel) {}
    void stopMainService() override { ++stops; }
    bool selectMainService(int index) override {
        selected.push_back(index);
        return true;
    }
    void showServiceOnFrontPanel(int index) override {
        auto it = numbers.find(index);
        panel.showServiceNumber(it != numbers.end() ? it->second : -1);
    }
    FrontPanelDisplay& panel;
    std::map<int, int> numbers{{0, 1}, {1, 2}, {2, 7}, {3, 801}};
    int stops = 0;
    std::vector<int> selected;
};

struct StandbyBox {
    StandbyBox() : task(setTop, collaborators()), facade(task), preferences(facade), panel(facade, &run.ui()), host(panel) {
        panelOpened = panelDevice.opened;
        zaz_set_power_mode(1);
        preferences.initialise();
        preferences.setCurrentService(2);
        run.run([&] {
            manager.reset(new DemoStandbyManager(run.ui(), *run.context, facade, preferences, panel, host));
            manager->initialise();
            panel.showServiceNumber(7);
            panel.setWatchingDvbServiceLed(true);
        });
    }
    ~StandbyBox() {
        setTop.pressWakeKey();
        run.run([&] { manager.reset(); });
        zaz_set_power_mode(1);
    }
    ControlTaskCollaborators collaborators() {
        ControlTaskCollaborators c;
        c.storage = &storage;
        return c;
    }
    bool key(int k) {
        bool used = false;
        run.run([&] { used = manager->handleKey(ZAZ_keypressId(k)); });
        return used;
    }
    void fire(int timerId) {
        run.run([&] {
            UITimerMessage fired(manager->targetHandle(), timerId, nullptr);
            EXPECT_TRUE(manager->handleMessage(fired));
        });
    }
    template <typename T>
    T ask(std::function<T()> f) {
        T value{};
        run.run([&] { value = f(); });
        return value;
    }
    bool inStandby() { return ask<bool>([&] { return manager->isInStandby(); }); }
    bool warningShown() { return ask<bool>([&] { return manager->isWarningShown(); }); }
    bool timerArmed() { return ask<bool>([&] { return manager->isAutoStandbyTimerArmed(); }); }
    bool passive() { return ask<bool>([&] { return manager->isInPassiveStandby(); }); }
    static std::string shown() { return apptest::SimulatedFrontPanel::shown(); }
    static int led() { return apptest::SimulatedFrontPanel::led(); }

    apptest::SimulatedFrontPanel panelDevice;
    appscreen::AppScreenRun run;
    storagetest::MemoryStorage storage;
    StandbySetTop setTop;
    IVRAControlTask task;
    IVRAControlInterface facade;
    UserPreferences preferences;
    FrontPanelDisplay panel;
    StandbyFakeHost host;
    std::unique_ptr<DemoStandbyManager> manager;
    bool panelOpened = false;
};

TEST(DemoStandbyManager, PowerKeyStandbyAndEachWakeKeyBringBackTheLastService) {
    const int wakeKeys[] = {ZAZ_KEY_POWER, ZAZ_KEY_ZERO + 5, ZAZ_KEY_PROGRAM_UP, ZAZ_KEY_PROGRAM_DOWN};
    for (int wakeKey : wakeKeys) {
        StandbyBox box;
        ASSERT_TRUE(box.run.started && box.panelOpened);
        box.preferences.setLowPower(false);
        EXPECT_TRUE(box.key(ZAZ_KEY_POWER)) << wakeKey;
        EXPECT_TRUE(box.inStandby());
        EXPECT_EQ(1, box.host.stops) << "the service stops";
        EXPECT_EQ("    ", StandbyBox::shown()) << "the panel is blank";
        EXPECT_EQ(FrontPanelDevice::LED_OFF, StandbyBox::led());
        EXPECT_EQ(0, ZAZ_GetPowerMode()) << "outputs off";
        HdmiOutput* hdmi = hdmi_output();
        ASSERT_NE(nullptr, hdmi);
        EXPECT_TRUE(hdmi->avMuted()) << "HDMI muted in standby";
        EXPECT_FALSE(box.timerArmed()) << "no auto standby in standby";
        EXPECT_EQ(0u, box.setTop.calls()) << "no passive standby with low power off";
        // Keys that do not wake are swallowed.
        EXPECT_TRUE(box.key(AppKeys::MENU));
        EXPECT_TRUE(box.key(ZAZ_KEY_SELECT));
        EXPECT_TRUE(box.inStandby());
        // The current service changed meanwhile (a stored change): that one comes back.
        box.preferences.setCurrentService(3);
        EXPECT_TRUE(box.key(wakeKey));
        EXPECT_FALSE(box.inStandby()) << wakeKey;
        EXPECT_EQ(std::vector<int>{3}, box.host.selected) << wakeKey;
        EXPECT_EQ("0801", StandbyBox::shown()) << wakeKey;
        EXPECT_EQ(FrontPanelDevice::LED_ON, StandbyBox::led());
        EXPECT_EQ(1, ZAZ_GetPowerMode());
        EXPECT_FALSE(hdmi->avMuted()) << "the box does not wake dark";
        EXPECT_TRUE(box.timerArmed()) << "auto standby runs again";
        EXPECT_EQ(1, box.host.stops);
    }
}

TEST(DemoStandbyManager, LowPowerIsPassiveStandbyUntilTheBoxWakes) {
    StandbyBox box;
    ASSERT_TRUE(box.run.started && box.panelOpened);
    ASSERT_TRUE(box.preferences.lowPower()) << "low power is the default";
    EXPECT_TRUE(box.key(ZAZ_KEY_POWER));
    ASSERT_TRUE(testsupport::waitFor([&] { return box.setTop.isInStandby(); }));
    {
        std::lock_guard<std::mutex> lock(box.setTop.mutex);
        ASSERT_EQ(1u, box.setTop.standbySeconds.size());
        EXPECT_EQ(static_cast<unsigned long>(DemoStandbyManager::PASSIVE_STANDBY_SECONDS), box.setTop.standbySeconds[0]);
        EXPECT_EQ("    ", box.setTop.panelDuringStandby);
        EXPECT_EQ(FrontPanelDevice::LED_OFF, box.setTop.ledDuringStandby);
        EXPECT_EQ(0, box.setTop.powerModeDuringStandby);
    }
    // The UI thread goes on meanwhile; a key other than a wake key changes nothing, a wake key
    // that reaches it (it came before the platform listened) is passed on to the platform.
    EXPECT_TRUE(box.inStandby());
    EXPECT_TRUE(box.passive());
    EXPECT_TRUE(box.key(ZAZ_KEY_SELECT));
    EXPECT_EQ(0, zaz_standby_wake_requested());
    EXPECT_TRUE(box.key(ZAZ_KEY_POWER));
    EXPECT_EQ(1, zaz_standby_wake_requested());
    EXPECT_TRUE(box.inStandby());
    EXPECT_TRUE(box.host.selected.empty());
    // The platform's wake key ends the call: the box wakes with the last service.
    box.setTop.pressWakeKey();
    ASSERT_TRUE(testsupport::waitFor([&] { return !box.inStandby(); }));
    EXPECT_FALSE(box.passive());
    EXPECT_EQ(std::vector<int>{2}, box.host.selected);
    EXPECT_EQ("0007", StandbyBox::shown());
    EXPECT_EQ(FrontPanelDevice::LED_ON, StandbyBox::led());
    EXPECT_EQ(1, ZAZ_GetPowerMode());
    EXPECT_EQ(1u, box.setTop.calls());
    EXPECT_EQ(0, zaz_standby_wake_requested()) << "the request ends with the standby call";
}

TEST(DemoStandbyManager, RefusedPassiveStandbyLeavesActiveStandbyThatAKeyEnds) {
    StandbyBox box;
    ASSERT_TRUE(box.run.started && box.panelOpened);
    box.setTop.wakes = false;
    EXPECT_TRUE(box.key(ZAZ_KEY_POWER));
    ASSERT_TRUE(testsupport::waitFor([&] { return !box.passive(); }));
    EXPECT_EQ(1u, box.setTop.calls());
    EXPECT_TRUE(box.inStandby());
    EXPECT_EQ(0, ZAZ_GetPowerMode());
    EXPECT_TRUE(box.host.selected.empty());
    EXPECT_TRUE(box.key(ZAZ_KEY_POWER));
    EXPECT_FALSE(box.inStandby());
    EXPECT_EQ(std::vector<int>{2}, box.host.selected);
    EXPECT_EQ("0007", StandbyBox::shown());
}

TEST(DemoStandbyManager, AutoStandbyFollowsItsOwnSettingNotTheUpgradeSearch) {
    struct Case {
        int value;
        bool upgradeSearch;
        unsigned hours;  // 0: off
    } cases[] = {
        {0, true, 2}, {1, true, 3}, {2, true, 4}, {3, true, 6}, {4, true, 8},
        {5, true, 0},  // "Disabled", though the upgrade search is on
        {1, false, 3}, // on, though the upgrade search is off
        {5, false, 0},
    };
    StandbyBox box;
    ASSERT_TRUE(box.run.started);
    for (const Case& c : cases) {
        box.preferences.setAutoStandby(c.value);
        box.preferences.setAutoUpgradeSearch(c.upgradeSearch);
        EXPECT_FALSE(box.key(ZAZ_KEY_SELECT)) << "an ordinary key goes on to the application";
        EXPECT_EQ(c.hours != 0, box.ask<bool>([&] { return box.manager->autoStandbyEnabled(); })) << c.value;
        EXPECT_EQ(c.hours != 0, box.timerArmed()) << c.value << " " << c.upgradeSearch;
        EXPECT_EQ(c.hours * 3600000u, box.ask<unsigned>([&] { return box.manager->autoStandbyPeriodMs(); })) << c.value;
        if (c.hours != 0) {
            EXPECT_EQ(c.hours * 3600000u - DemoStandbyManager::WARNING_MS, box.ask<unsigned>([&] { return box.manager->armedDelayMs(); }));
        }
    }
}

TEST(DemoStandbyManager, AutoStandbyWarnsAKeyKeepsTheBoxOnOtherwiseItGoesIntoStandby) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    StandbyBox box;
    ASSERT_TRUE(box.run.started && box.panelOpened);
    box.preferences.setLowPower(false);
    box.preferences.setAutoStandby(0);
    box.key(ZAZ_KEY_SELECT);
    ASSERT_TRUE(box.timerArmed());
    std::string before = appscreen::AppScreenRun::shot("auto_standby_before");
    ASSERT_TRUE(osdplanes::savePng(before));

    box.fire(DemoStandbyManager::AUTO_STANDBY_TIMER_ID);
    ASSERT_TRUE(box.warningShown());
    EXPECT_FALSE(box.inStandby());
    std::string text = box.ask<std::string>([&] { return std::string(box.manager->warning()->text().charArray()); });
    EXPECT_NE(std::string::npos, text.find("2 hours")) << text;
    EXPECT_NE(std::string::npos, text.find("2 minutes")) << text;
    std::string warned = appscreen::AppScreenRun::shot("auto_standby_warning");
    ASSERT_TRUE(osdplanes::savePng(warned));
    // Layout 63's panel and title bar, with the message's light text in the panel under the title.
    EXPECT_TRUE(appscreen::AppScreenRun::check(warned, {"250,200,1030,580~14233a", "252,142,1028,190~22477a", "280,280,1000,420~f2f2f2",
                                                         "0,0,230,720!14233a"}))
        << warned;
    EXPECT_TRUE(appscreen::AppScreenRun::check(before, {"242,132,1038,588!22477a"})) << before;

    // A key takes the warning down, does nothing else, and starts the period again.
    EXPECT_TRUE(box.key(AppKeys::VOLUME_UP));
    EXPECT_FALSE(box.warningShown());
    EXPECT_TRUE(box.timerArmed());
    EXPECT_EQ(0, box.host.stops);
    std::string after = appscreen::AppScreenRun::shot("auto_standby_dismissed");
    ASSERT_TRUE(osdplanes::savePng(after));
    EXPECT_TRUE(appscreen::AppScreenRun::check(after, {"242,132,1038,588!22477a"})) << after;

    // Left alone: the warning, then standby.
    box.fire(DemoStandbyManager::AUTO_STANDBY_TIMER_ID);
    ASSERT_TRUE(box.warningShown());
    box.fire(DemoStandbyManager::WARNING_TIMER_ID);
    EXPECT_FALSE(box.warningShown());
    EXPECT_TRUE(box.inStandby());
    EXPECT_EQ(1, box.host.stops);
    EXPECT_EQ("    ", StandbyBox::shown());
    EXPECT_EQ(FrontPanelDevice::LED_OFF, StandbyBox::led());

    // Woken by a key: the last service and its number.
    EXPECT_TRUE(box.key(ZAZ_KEY_POWER));
    EXPECT_FALSE(box.inStandby());
    EXPECT_EQ(std::vector<int>{2}, box.host.selected);
    EXPECT_EQ("0007", StandbyBox::shown());
}

TEST(DemoStandbyManager, PowerWhileTheWarningShowsGoesIntoStandbyAtOnce) {
    StandbyBox box;
    ASSERT_TRUE(box.run.started);
    box.preferences.setLowPower(false);
    box.fire(DemoStandbyManager::AUTO_STANDBY_TIMER_ID);
    ASSERT_TRUE(box.warningShown());
    EXPECT_TRUE(box.key(ZAZ_KEY_POWER));
    EXPECT_FALSE(box.warningShown());
    EXPECT_TRUE(box.inStandby());
    // A warning timer that was already on its way changes nothing in standby.
    box.fire(DemoStandbyManager::WARNING_TIMER_ID);
    EXPECT_TRUE(box.inStandby());
    EXPECT_EQ(1, box.host.stops);
}

}  // namespace
