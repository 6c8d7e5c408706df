// The parental settings dialog run modally with keys at the simulated remote: menu lock, guidance
// and the parental rating changed in memory only (the configuration menu writes them when it
// closes; the control interface has the rating at once), the help modes per row, "Set PIN" opening
// the PIN change dialog over it, and the endings with the keys passed on to the level below.
#include "app/AnyConfigModeHost.h"
#include "app/AppKeys.h"
#include "app/ParentalSettingsDialog.h"
#include "app/UserPreferences.h"

#include "tests/app/AppScreenRun.h"
#include "tests/app/ConfigSubDialogBox.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

using ParentalBox = configsub::ConfigSubDialogBox<ParentalSettingsDialog>;

TEST(ParentalSettingsDialog, MenuLockAndGuidanceInMemoryWithTheirHelp) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    ParentalBox box;
    ASSERT_TRUE(box.open());
    EXPECT_EQ("Disabled", box.shown(&ParentalSettingsDialog::menuLockBox));
    EXPECT_EQ("Disabled", box.shown(&ParentalSettingsDialog::guidanceBox));
    EXPECT_EQ("Select", box.onUI([&] { return std::string(box.dialog->setPinButton().getText().charArray()); }));
    std::string shot = AppScreenRun::shot("parental_settings_dialog");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(AppScreenRun::check(shot, {"300,152,1000,178~f0a830", "600,212,1000,234~f0a830", "600,260,1000,282!f0a830", "290,312,540,332~f2f2f2"})) << shot;
    // Menu lock: round the three values, ending on "Installation".
    box.keys({ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT, ZAZ_KEY_LEFT});
    EXPECT_EQ("Installation", box.shown(&ParentalSettingsDialog::menuLockBox));
    EXPECT_EQ(int(UserPreferences::MENU_LOCK_INSTALLATION), box.onUI([&] { return box.preferences.getMenuLock(); }));
    // Guidance on at once.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT});
    EXPECT_EQ("Enabled", box.shown(&ParentalSettingsDialog::guidanceBox));
    EXPECT_TRUE(box.onUI([&] { return box.preferences.getGuidanceMode() == 1u; }));
    // The parental rating: "left" from "Disabled" wraps round to 18, which the control interface
    // (what the interactive applications ask) has at once; "right" twice from there is 4.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_LEFT});
    EXPECT_EQ("18", box.shown(&ParentalSettingsDialog::parentalRatingBox));
    EXPECT_EQ(18u, box.onUI([&] { return box.preferences.getParentalRating(); }));
    EXPECT_EQ(18u, box.onUI([&] { return box.control.facade.getParentalRating(); }));
    shot = AppScreenRun::shot("parental_settings_rating");
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(AppScreenRun::check(shot, {"600,308,1000,330~f0a830", "600,260,1000,282!f0a830", "600,356,1000,378!f0a830"})) << shot;
    box.keys({ZAZ_KEY_RIGHT, ZAZ_KEY_RIGHT});
    EXPECT_EQ("4", box.shown(&ParentalSettingsDialog::parentalRatingBox));
    EXPECT_EQ(4u, box.onUI([&] { return box.control.facade.getParentalRating(); }));
    box.keys({ZAZ_KEY_LEFT, ZAZ_KEY_LEFT});
    EXPECT_EQ(18u, box.onUI([&] { return box.preferences.getParentalRating(); }));
    // Left/right on Set PIN and "select" on the boxes change nothing.
    box.keys({ZAZ_KEY_DOWN, ZAZ_KEY_LEFT, ZAZ_KEY_RIGHT, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT, ZAZ_KEY_UP, ZAZ_KEY_UP, ZAZ_KEY_SELECT});
    EXPECT_EQ(int(UserPreferences::MENU_LOCK_INSTALLATION), box.onUI([&] { return box.preferences.getMenuLock(); }));
    EXPECT_TRUE(box.onUI([&] { return box.preferences.getGuidanceMode() == 1u; }));
    EXPECT_EQ(18u, box.onUI([&] { return box.preferences.getParentalRating(); }));
    EXPECT_EQ((std::vector<int>{16, 19, 17, 15, 17, 19}), box.menu.modes);
    EXPECT_EQ(0, box.writes()) << "written by the menu when it closes";
    box.keys({AppKeys::INFO, AppKeys::MUTE});
    EXPECT_EQ((std::vector<int>{AppKeys::INFO, AppKeys::MUTE}), box.menu.keys);
    box.modal->key(AppKeys::PREVIOUS);
    EXPECT_EQ(0, box.modal->end());
    EXPECT_FALSE(box.onUI([&] { return box.preferences.writesDeferred(); }));
}

TEST(ParentalSettingsDialog, SetPinOpensThePinChangeOverIt) {
    ParentalBox box;
    ASSERT_TRUE(box.open());
    box.keys({ZAZ_KEY_UP, ZAZ_KEY_SELECT});
    EXPECT_EQ((std::vector<int>{17, 18}), box.menu.modes);
    for (int d : {1, 2, 3, 4, 1, 2, 3, 4}) box.modal->key(ZAZ_KEY_ZERO + d);
    // The PIN change shows its result, closes by itself and hands the keys back.
    ASSERT_TRUE(testsupport::waitFor([&] { return box.onUI([&] { return box.menu.modes.size(); }) == 3u; }));
    EXPECT_EQ(17, box.menu.modes.back());
    EXPECT_TRUE(box.onUI([&] { return box.preferences.isUserPin("1234"); }));
    EXPECT_EQ(0, box.writes());
    box.modal->key(AppKeys::BACK);
    EXPECT_EQ(0, box.modal->end());
}

TEST(ParentalSettingsDialog, EndingsAndKeysPassedOn) {
    struct Case {
        int key;
        bool passedOn;
    } cases[] = {{AppKeys::PREVIOUS, false}, {AppKeys::BACK, false}, {AppKeys::MENU, true}, {AppKeys::EXIT, true}, {ZAZ_KEY_POWER, true}};
    for (const Case& c : cases) {
        ParentalBox box;
        ASSERT_TRUE(box.open()) << c.key;
        box.modal->key(c.key);
        EXPECT_EQ(0, box.modal->end()) << c.key;
        EXPECT_EQ(c.passedOn, box.modal->appSawKey(c.key)) << c.key;
    }
}

}  // namespace
