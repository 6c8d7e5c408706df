// The dialog navigator's code table: a registered screen opens on its code (a later registration
// replaces it), a code without a screen is not handled and is traced, the menu lock asks the PIN before the main
// menu (lock 1) and the installation menu (lock 2) and opens nothing when it is refused, and the
// screens of later work are named absent once.
#include "app/DialogNavigator.h"

#include "app/DialogNavigationMessage.h"
#include "app/UserPreferences.h"
#include "ivra/StartupLog.h"
#include "tests/app/PreferencesControl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The trace line of a code without a screen.
std::string noScreenLine(int code) {
    return "warn> app/dialognavigator: navigation code " + std::to_string(code) + " has no screen\n";
}

size_t timesTraced(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

struct NavigatorBox {
    NavigatorBox() : preferences(control.facade), navigator(preferences, [this] {
        ++pinsAsked;
        return pinGiven;
    }) {
        preferences.initialise();
    }
    // Registers a screen that records its code when it opens.
    void screen(int code) {
        navigator.registerHandler(code, [this, code] { opened.push_back(code); });
    }
    apptest::PreferencesControl control;
    UserPreferences preferences;
    DialogNavigator navigator;
    int pinsAsked = 0;
    bool pinGiven = true;
    std::vector<int> opened;
};

}  // namespace

TEST(DialogNavigator, RegisteredScreensOpenOnTheirCodeAndOthersAreNotHandled) {
    NavigatorBox box;
    const int codes[] = {0, 1, 2, 4, 6, 9, 10, 11, 15, 20, 29, 55};
    testing::internal::CaptureStdout();
    for (int code : codes) {
        EXPECT_FALSE(box.navigator.hasHandler(code));
        EXPECT_FALSE(box.navigator.handleNavigationMessage(DialogNavigationMessage(code))) << code;
    }
    std::string traced = testing::internal::GetCapturedStdout();
    // Each code without a screen is traced once, as it was asked for.
    for (int code : codes) EXPECT_EQ(1u, timesTraced(traced, noScreenLine(code))) << code << "\n" << traced;

    box.screen(0);
    box.screen(55);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(box.navigator.handleNavigationMessage(DialogNavigationMessage(55)));
    EXPECT_TRUE(box.navigator.handleNavigationMessage(DialogNavigationMessage(0)));
    EXPECT_FALSE(box.navigator.handleNavigationMessage(DialogNavigationMessage(4)));
    traced = testing::internal::GetCapturedStdout();
    EXPECT_EQ((std::vector<int>{55, 0}), box.opened);
    // Only the code left without a screen is traced.
    EXPECT_EQ(1u, timesTraced(traced, noScreenLine(4))) << traced;
    EXPECT_EQ(1u, timesTraced(traced, "has no screen")) << traced;

    // A later registration replaces the screen; a removed one is gone; bad registrations refused.
    box.navigator.registerHandler(0, [&box] { box.opened.push_back(100); });
    EXPECT_TRUE(box.navigator.navigate(0));
    EXPECT_EQ(100, box.opened.back());
    box.navigator.deregisterHandler(0);
    EXPECT_FALSE(box.navigator.navigate(0));
    EXPECT_FALSE(box.navigator.registerHandler(-1, [] {}));
    EXPECT_FALSE(box.navigator.registerHandler(3, DialogNavigator::Screen()));
    EXPECT_EQ(0, box.pinsAsked);
}

// Which codes ask the PIN under each menu lock, and what a given or refused PIN does.
TEST(DialogNavigator, TheMenuLockAsksThePinBeforeTheMainAndInstallationMenus) {
    struct Case {
        int lock, code;
        bool pinGiven;
        int pinsAsked;
        bool opens;
    };
    const Case cases[] = {
        {0, 9, false, 0, true},  {0, 15, false, 0, true}, {1, 9, true, 1, true},   {1, 9, false, 1, false}, {1, 15, false, 0, true},
        {1, 10, false, 0, true}, {2, 15, true, 1, true},  {2, 15, false, 1, false}, {2, 9, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("lock " + std::to_string(c.lock) + " code " + std::to_string(c.code) + " pin " + std::to_string(c.pinGiven));
        NavigatorBox box;
        box.preferences.setMenuLock(c.lock);
        box.pinGiven = c.pinGiven;
        box.screen(c.code);
        EXPECT_EQ(c.pinsAsked != 0, box.navigator.needsPin(c.code));
        EXPECT_TRUE(box.navigator.navigate(c.code));
        EXPECT_EQ(c.pinsAsked, box.pinsAsked);
        EXPECT_EQ(c.opens ? std::vector<int>{c.code} : std::vector<int>{}, box.opened);
    }
}

TEST(DialogNavigator, TheScreensOfLaterWorkAreNamedAbsentOnce) {
    NavigatorBox first;
    NavigatorBox second;
    std::vector<std::string> names = StartupLog::absentNames();
    for (const char* what : {"navigation code 30 (IP settings)",
                             "navigation codes 46 to 48 (network change)", "navigation code 54 (recommendations)"}) {
        EXPECT_EQ(1, std::count(names.begin(), names.end(), std::string(what))) << what;
    }
    for (int code : {3, 30, 46, 47, 48, 49, 54}) EXPECT_TRUE(DialogNavigator::isLaterCode(code)) << code;
    for (int code : {0, 1, 2, 4, 6, 8, 9, 10, 11, 15, 16, 20, 21, 22, 28, 29, 31, 33, 44, 55}) EXPECT_FALSE(DialogNavigator::isLaterCode(code)) << code;
}
