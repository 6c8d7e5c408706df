// The screens the first-time installation's TV type step opens on its codes: the hidden
// configuration (the software's build and the country; only leaving keys act, "power" passed on)
// and the factory test menu over the porting layer's menu (its title and rows, the selection moved
// and wrapped, a row's key, the menu's own requests from another thread, "exit" closing the menu);
// and the TV type step's claim on the test-menu PIN while it is shown.
#include "app/GenericTestMenuDialog.h"
#include "app/HiddenConfigurationDialog.h"
#include "app/InstallationTVTypeDialog.h"
#include "app/UserPreferences.h"
#include "ivra/IVRATestMenu.h"
#include "porting/system/zaz_keys.h"
#include "porting/system/zaz_removable.h"
#include "porting/system/zaz_test_menu.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/app/InstallWorld.h"
#include "tests/app/PreferencesControl.h"
#include "tests/support/AttachedSoftwareProfile.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>
#include <thread>

namespace {

using appscreen::AppScreenRun;

const int kCodeScreenMenu = 557, kCodeScreenBack = 620;

}  // namespace

TEST(HiddenConfigurationDialog, ShowsTheBuildAndLeavesOnlyOnLeavingKeys) {
    struct Case {
        const char* what;
        int key;
        bool passedOn;
    } cases[] = {
        {"exit", ZAZ_KEY_EXIT, false},
        {"menu", kCodeScreenMenu, false},
        {"back", kCodeScreenBack, false},
        {"power, passed on to the screen below", ZAZ_KEY_POWER, true},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        UserPreferences preferences(*run.screen.facade);
        HiddenConfigurationDialog dialog(run.ui(), *run.context, preferences);
        installtest::InstallModal modal(run, dialog);
        ASSERT_TRUE(modal.opened) << c.what;
        // Keys that do not leave keep it open.
        for (int k : {int(ZAZ_KEY_SELECT), int(ZAZ_KEY_ZERO) + 4, int(ZAZ_KEY_LEFT)}) modal.key(k);
        modal.settle();
        EXPECT_FALSE(modal.ended()) << c.what;
        if (c.key == ZAZ_KEY_EXIT) {
            run.run([&] {
                EXPECT_NE(std::string::npos, dialog.shownText().find("Country: ")) << dialog.shownText();
            });
            mkdir(QUOLT_APP_SCREENS, 0755);
            std::string shot = AppScreenRun::shot("hidden_configuration");
            ASSERT_TRUE(osdplanes::savePng(shot));
            // The title and the information lines are drawn on the panel.
            EXPECT_TRUE(AppScreenRun::check(shot, {"240,130,1040,200~f2f2f2", "240,200,1040,590~f2f2f2"})) << shot;
        }
        modal.key(c.key);
        EXPECT_EQ(-1, modal.end()) << c.what;
        EXPECT_EQ(c.passedOn, modal.appSawKey(ZAZ_KEY_POWER)) << c.what;
    }
}

// The two switches of the hidden-menu configuration: "down" to the film database, "right" turns it
// on and a fresh read of the preferences (block 109) has it; "up" back to the favourites lists,
// whose change leaves the film switch as it is; "left" again turns the film switch off.
TEST(HiddenConfigurationDialog, ItsSwitchesAreStoredAtOnce) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    // The preferences over a persistent store the test reads.
    apptest::PreferencesControl control;
    UserPreferences preferences(control.facade);
    ASSERT_FALSE(preferences.tmdbEnabled());
    ASSERT_FALSE(preferences.additionalFavourites());
    HiddenConfigurationDialog dialog(run.ui(), *run.context, preferences);
    installtest::InstallModal modal(run, dialog);
    ASSERT_TRUE(modal.opened);
    auto stored = [&](bool& favourites, bool& film) {
        UserPreferences again(control.facade);
        again.initialise();
        favourites = again.additionalFavourites();
        film = again.tmdbEnabled();
    };
    run.run([&] { EXPECT_EQ(0, dialog.focusedSwitch()); });
    mkdir(QUOLT_APP_SCREENS, 0755);
    std::string shot = AppScreenRun::shot("hidden_configuration_switches");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The favourites lists' chooser focused (the highlight), the film database's plain under it.
    EXPECT_TRUE(AppScreenRun::check(shot, {"632,458,1004,498~f0a830*3000", "632,518,1004,558!f0a830", "264,462,624,554~f2f2f2*100"})) << shot;
    modal.key(ZAZ_KEY_DOWN);
    modal.key(ZAZ_KEY_RIGHT);
    modal.settle();
    bool favourites = true, film = false;
    run.run([&] {
        EXPECT_EQ(1, dialog.focusedSwitch());
        EXPECT_TRUE(preferences.tmdbEnabled());
        stored(favourites, film);
    });
    EXPECT_TRUE(film) << "block 109 holds the film database switch";
    EXPECT_FALSE(favourites);
    modal.key(ZAZ_KEY_UP);
    modal.key(ZAZ_KEY_RIGHT);
    modal.settle();
    run.run([&] { stored(favourites, film); });
    EXPECT_TRUE(favourites);
    EXPECT_TRUE(film) << "the other switch stays";
    modal.key(ZAZ_KEY_DOWN);
    modal.key(ZAZ_KEY_LEFT);
    modal.settle();
    run.run([&] { stored(favourites, film); });
    EXPECT_FALSE(film);
    EXPECT_TRUE(favourites);
    modal.key(ZAZ_KEY_EXIT);
    EXPECT_EQ(-1, modal.end());
}

TEST(GenericTestMenuDialog, RowsKeysAndTheMenusRequests) {
    zaz_test_menu_reset();
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    IVRATestMenu menu;
    GenericTestMenuDialog dialog(run.ui(), *run.context, menu);
    installtest::InstallModal modal(run, dialog);
    ASSERT_TRUE(modal.opened);
    int rows = 0;
    run.run([&] {
        EXPECT_TRUE(dialog.isMenuOpen());
        EXPECT_TRUE(menu.isOpen());
        rows = int(menu.size());
        EXPECT_EQ(0, dialog.cursor());
        EXPECT_EQ(0u, dialog.shownText().find(menu.title())) << "the title line first";
        std::vector<std::string> drawn = drawntexts::of(dialog);
        ASSERT_FALSE(drawn.empty());
        EXPECT_EQ(std::string(menu.title()), drawn[0]) << "the title line first";
        EXPECT_EQ(size_t(rows) + 1, drawn.size()) << "then a line per row: " << drawntexts::joined(drawn);
        EXPECT_TRUE(drawntexts::has(drawn, "> Front panel key test: select")) << drawntexts::joined(drawn);
    });
    ASSERT_EQ(ZAZ_TEST_MENU_ITEMS, rows);
    mkdir(QUOLT_APP_SCREENS, 0755);
    std::string shot = AppScreenRun::shot("generic_test_menu");
    ASSERT_TRUE(osdplanes::savePng(shot));
    // The title bar and the rows, top to bottom of the full-screen panel.
    EXPECT_TRUE(AppScreenRun::check(shot, {"16,16,1264,80~f2f2f2", "16,90,1264,200~f2f2f2", "16,500,1264,700~f2f2f2"})) << shot;

    // "up" from the first row wraps to the last, "down" comes back.
    modal.key(ZAZ_KEY_UP);
    modal.settle();
    run.run([&] { EXPECT_EQ(rows - 1, dialog.cursor()); });
    modal.key(ZAZ_KEY_DOWN);
    modal.settle();
    run.run([&] { EXPECT_EQ(0, dialog.cursor()); });

    // The menu's requests come from another thread: move the selection, hide, show.
    std::thread([] { zaz_test_menu_send_action(ZAZ_TEST_MENU_MOVE_CURSOR, 5, 0); }).join();
    EXPECT_TRUE(testsupport::waitFor([&] {
        int at = -1;
        run.run([&] { at = dialog.cursor(); });
        return at == 5;
    }));
    std::thread([] { zaz_test_menu_send_action(ZAZ_TEST_MENU_HIDE, 0, 0); }).join();
    EXPECT_TRUE(testsupport::waitFor([&] {
        bool hidden = false;
        run.run([&] { hidden = dialog.isHidden(); });
        return hidden;
    }));
    std::thread([] { zaz_test_menu_send_action(ZAZ_TEST_MENU_SHOW, 0, 0); }).join();
    EXPECT_TRUE(testsupport::waitFor([&] {
        bool hidden = true;
        run.run([&] { hidden = dialog.isHidden(); });
        return !hidden;
    }));

    // The CVBS/RGB row takes "right" and shows its new value.
    int cvbsRow = -1;
    run.run([&] {
        for (int i = 0; i < rows; ++i) {
            if (std::string(menu.item(unsigned(i)).name()) == "CVBS/RGB (pin16) test") cvbsRow = i;
        }
    });
    ASSERT_GE(cvbsRow, 0);
    std::thread([cvbsRow] { zaz_test_menu_send_action(ZAZ_TEST_MENU_MOVE_CURSOR, cvbsRow, 0); }).join();
    EXPECT_TRUE(testsupport::waitFor([&] {
        int at = -1;
        run.run([&] { at = dialog.cursor(); });
        return at == cvbsRow;
    }));
    modal.key(ZAZ_KEY_RIGHT);
    modal.settle();
    run.run([&] {
        std::vector<std::string> drawn = drawntexts::of(dialog);
        EXPECT_TRUE(drawntexts::has(drawn, "> CVBS/RGB (pin16) test: CVBS")) << drawntexts::joined(drawn);
        EXPECT_FALSE(drawntexts::has(drawn, "> Front panel key test: select")) << "one row has the cursor";
    });

    // "exit" closes the menu and the dialog.
    modal.key(ZAZ_KEY_EXIT);
    EXPECT_EQ(-1, modal.end());
    EXPECT_FALSE(menu.isOpen());
    EXPECT_FALSE(dialog.resetAsked());
    // The menu's opening started the removable-device watch, which would outlive the test.
    zaz_removable_stop();
    zaz_test_menu_reset();
}

// While the TV type step is up it matches the test-menu PIN itself: a key watch of the receiver
// leaves the PIN to it, and takes it back once the step is gone.
TEST(InstallationTVTypeDialog, ClaimsTheTestMenuPinWhileShown) {
    ProfileImageBuilder software("swprofile");
    software.setNumber("Config/TestMenu", "Pin", 2468024);
    AttachedSoftwareProfile profile(software);
    ASSERT_TRUE(profile.attached);
    installtest::InstallWorld w;
    ASSERT_TRUE(w.ready);
    zaz_test_menu_set_pin_watched_by_ui(false);
    std::unique_ptr<InstallationTVTypeDialog> dialog;
    w.run.run([&] { dialog.reset(new InstallationTVTypeDialog(w.run.ui(), *w.run.context, *w.preferences, *w.manager, *w.manager->getTuner())); });
    {
        installtest::InstallModal modal(w.run, *dialog);
        ASSERT_TRUE(modal.opened);
        EXPECT_TRUE(zaz_test_menu_pin_watched_by_ui());
        modal.key(ZAZ_KEY_SELECT);
        EXPECT_EQ(1, modal.end());
    }
    w.run.run([&] { dialog.reset(); });
    EXPECT_FALSE(zaz_test_menu_pin_watched_by_ui());
}
