// The settings the browser plug-ins change, over a running UI: a change the UI queue takes is made
// on the UI thread; one it refuses (the queue closed in standby) is answered false, and the copy
// the engine side reads keeps the value the receiver still has.
#include "app/BrowserDeviceControl.h"

#include "app/UserPreferences.h"
#include "tests/app/PreferencesControl.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using uiframeworktestsupport::StartedApp;

TEST(BrowserDeviceControl, AChangeTheUIQueueRefusesIsAnsweredFalseAndNotKept) {
    StartedApp s;
    ASSERT_TRUE(s.started);
    apptest::PreferencesControl store;
    UserPreferences preferences(store.facade);
    preferences.initialise();
    BrowserDeviceControl control(s.app.framework(), preferences, s.control.facade, nullptr);
    auto uiVolume = [&] {
        int volume = -1;
        s.app.onUIThread([&] { volume = int(preferences.getVolume()); });
        return volume;
    };

    int before = -1;
    ASSERT_TRUE(control.getSetting(AnyBrowserDeviceControl::VOLUME, before));
    const int taken = before == 40 ? 45 : 40;
    ASSERT_TRUE(control.setSetting(AnyBrowserDeviceControl::VOLUME, taken));
    EXPECT_TRUE(testsupport::waitFor([&] { return uiVolume() == taken; }));
    // A menu language other than the one shown: the first of these the menus offer.
    const std::string shown = control.menuLanguage();
    std::string other;
    for (const char* code : {"eng", "deu", "cym", "gla", "gle", "fra"})
        if (code != shown && control.setMenuLanguage(code)) {
            other = code;
            break;
        }
    ASSERT_FALSE(other.empty()) << "no second menu language";

    s.task().standbyStatus(AnyStandbyClient::ENTERING_STANDBY);
    EXPECT_FALSE(control.setSetting(AnyBrowserDeviceControl::VOLUME, taken + 5));
    int now = -1;
    ASSERT_TRUE(control.getSetting(AnyBrowserDeviceControl::VOLUME, now));
    EXPECT_EQ(taken, now) << "the refused value stayed in the copy";
    EXPECT_FALSE(control.setMenuLanguage(shown));
    EXPECT_EQ(other, control.menuLanguage());
    s.task().standbyStatus(AnyStandbyClient::LEFT_STANDBY);

    EXPECT_EQ(taken, uiVolume()) << "nothing of the refused change was made";
}

}  // namespace
