// The menu application's channel keys over the real service list and the plain tuner manager:
// programme up and down step through the current view and wrap; digits make a number chosen on
// the third digit, on "select" or on the entry's timer (its message delivered by the test); a
// number no service has changes nothing; a locked service needs the PIN. The middleware's
// selection calls are a fake of the test's own.
#include "app/DemoAppChannelKeys.h"

#include "app/AppKeys.h"
#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "app/servicelistviews/AppTuner.h"
#include "app/servicelistviews/AuthorisationMethod.h"
#include "tests/app/servicelistviews/ServiceListViewsTestBox.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace servicelistviewstest;

namespace {

class ChannelKeysApp : public AnyTunerManagerApp {
public:
    CountedPointerOfUIMessageTargetPtr serviceStatusTarget() override { return CountedPointerOfUIMessageTargetPtr(); }
    void setPasswordSkippingAllowed(bool) override {}
    void pushFrontKeyPress(int) override {}
    void pushFrontNavigation(int) override {}
};

class ChannelKeysPin : public AuthorisationMethod {
public:
    bool authorise(int) override {
        ++asked;
        return grants;
    }
    bool grants = false;
    int asked = 0;
};

class ChannelKeysFixture : public ScannedBoxFixture {
protected:
    void SetUp() override {
        ScannedBoxFixture::SetUp();
        if (HasFatalFailure()) return;
        manager.reset(new STBTunerManager(app, box->services, preferences, control, 1));
        manager->getTuner()->initialiseViews();
        ASSERT_TRUE(manager->initialise(box->indexOf("BBC ONE"), -1));
        keys.reset(new DemoAppChannelKeys(framework, *manager, &pin));
    }
    void TearDown() override {
        keys.reset();
        manager.reset();
        ScannedBoxFixture::TearDown();
    }
    std::string current() { return box->services.name(manager->getLastRequestedService(0)).charArray(); }
    void press(ZAZ_keypressId key) { EXPECT_TRUE(keys->onKey(key)) << key; }
    void digits(const std::string& number) {
        for (char c : number) press(ZAZ_KEY_ZERO + (c - '0'));
    }
    // The number entry's timer fires.
    void timerFires() { EXPECT_TRUE(keys->handleMessage(UITimerMessage(keys->targetHandle(), DemoAppChannelKeys::NUMBER_TIMER_ID, nullptr))); }

    UIFramework framework;
    ChannelKeysApp app;
    SelectedHandles control;
    FakeViewPreferences preferences;
    ChannelKeysPin pin;
    std::unique_ptr<STBTunerManager> manager;
    std::unique_ptr<DemoAppChannelKeys> keys;
};

}  // namespace

TEST_F(ChannelKeysFixture, ProgrammeUpAndDownStepThroughTheCurrentViewAndWrap) {
    ServiceListView* view = manager->getTuner()->getCurrentView();
    ASSERT_NE(nullptr, view);
    const int n = view->size();
    ASSERT_EQ(6, n);
    ASSERT_EQ(0, view->getViewIndex(box->indexOf("BBC ONE")));
    // Up through every service of the view and round to the first; the lock of "Pay TV" is off.
    for (int step = 1; step <= n; ++step) {
        press(ZAZ_KEY_PROGRAM_UP);
        EXPECT_EQ(view->serviceName(step % n).charArray(), current()) << step;
    }
    EXPECT_EQ(static_cast<size_t>(n), control.selected.size());
    // Down from the first wraps to the last.
    press(ZAZ_KEY_PROGRAM_DOWN);
    EXPECT_EQ(view->serviceName(n - 1).charArray(), current());
    EXPECT_EQ(box->services.handle(manager->getLastRequestedService(0)), control.selected.back());
    EXPECT_EQ(n - 1, view->getLastSelected());
    // Keys that are not channel keys are left to others.
    EXPECT_FALSE(keys->onKey(ZAZ_KEY_UP));
    EXPECT_FALSE(keys->onKey(ZAZ_KEY_SELECT));
}

// Digits, what ends the entry, and what is chosen; the entry's listener hears the digits as
// typed (leading zeros kept) after each one, and none once the entry ends, however it ends. The
// change listener hears each change that moved the picture to another service, the time-out's
// as a key's (the application shows the banner from it), and none for a number that changes
// nothing.
TEST_F(ChannelKeysFixture, DigitsChooseANumber) {
    std::vector<std::string> heard;
    keys->setEntryListener([&](const std::string& shown) { heard.push_back(shown); });
    int asked = 0, changed = 0;
    keys->setChangeListener([&](bool done) { ++(done ? changed : asked); });
    struct Case {
        const char* typed;
        const char* end;  // "timer", "select", "" (three digits end it), "up" (a programme key ends it)
        const char* chosen;
    };
    const Case cases[] = {
        {"50", "timer", "HD One"},  {"704", "", "Radio 4"},  {"60", "select", "Pay TV"}, {"1", "timer", "BBC ONE"},
        {"99", "timer", "BBC ONE"}, {"005", "", "BBC ONE"}, {"70", "up", "HD One"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + c.end);
        ASSERT_TRUE(manager->initialise(box->indexOf("BBC ONE"), -1));
        heard.clear();
        asked = changed = 0;
        digits(c.typed);
        std::string end = c.end;
        if (end.empty()) {
            EXPECT_EQ(-1, keys->pendingNumber());
        } else {
            EXPECT_EQ(std::stoi(c.typed), keys->pendingNumber());
            EXPECT_EQ("BBC ONE", current());
            if (end == "timer") timerFires();
            if (end == "select") press(ZAZ_KEY_SELECT);
            if (end == "up") press(ZAZ_KEY_PROGRAM_UP);
        }
        EXPECT_EQ(c.chosen, current());
        EXPECT_EQ(-1, keys->pendingNumber());
        std::vector<std::string> shown;
        for (size_t n = 1; n <= std::string(c.typed).size(); ++n) shown.push_back(std::string(c.typed).substr(0, n));
        shown.push_back("");
        EXPECT_EQ(shown, heard);
        EXPECT_EQ(std::string(c.chosen) == "BBC ONE" ? 0 : 1, changed) << "a change is heard once, after it";
        EXPECT_GE(asked, changed);
    }
    // A timer with no entry open does nothing.
    size_t before = control.selected.size();
    timerFires();
    EXPECT_EQ(before, control.selected.size());
}

TEST_F(ChannelKeysFixture, ALockedServiceNeedsThePin) {
    box->services.setLocked(box->indexOf("HD One"), true);
    pin.grants = false;
    digits("50");
    timerFires();
    EXPECT_EQ(1, pin.asked);
    EXPECT_EQ("BBC ONE", current());
    EXPECT_TRUE(control.selected.empty());
    // Programme up lands on it too and asks again; given, the service changes.
    pin.grants = true;
    press(ZAZ_KEY_PROGRAM_UP);
    EXPECT_EQ(2, pin.asked);
    EXPECT_EQ("HD One", current());
    ASSERT_EQ(1u, control.selected.size());
    EXPECT_EQ(box->services.handle(box->indexOf("HD One")), control.selected[0]);
}

// "previous" flips between the service watched and the one before it, whichever way the viewer
// came to it; with none before it nothing changes, and a number being typed is dropped unchosen.
TEST_F(ChannelKeysFixture, PreviousFlipsBetweenTheLastTwoServices) {
    press(AppKeys::PREVIOUS);
    EXPECT_EQ("BBC ONE", current()) << "nothing before the first service";
    EXPECT_TRUE(control.selected.empty());

    digits("704");
    ASSERT_EQ("Radio 4", current());
    press(AppKeys::PREVIOUS);
    EXPECT_EQ("BBC ONE", current());
    press(AppKeys::PREVIOUS);
    EXPECT_EQ("Radio 4", current());
    press(ZAZ_KEY_PROGRAM_DOWN);
    const std::string below = current();
    ASSERT_NE("Radio 4", below);
    press(AppKeys::PREVIOUS);
    EXPECT_EQ("Radio 4", current());

    // An open entry ends without its number ("5", HD One) being chosen.
    digits("5");
    press(AppKeys::PREVIOUS);
    EXPECT_EQ(-1, keys->pendingNumber());
    EXPECT_EQ(below, current());

    // A refused PIN keeps the service and its previous one.
    box->services.setLocked(box->indexOf("Radio 4"), true);
    pin.grants = false;
    press(AppKeys::PREVIOUS);
    EXPECT_EQ(below, current());
    pin.grants = true;
    press(AppKeys::PREVIOUS);
    EXPECT_EQ("Radio 4", current());
}
