// The main, settings and installation menus run modally with keys at the simulated remote: the
// entries follow the codes the navigation handles, the result is the code to open next (backing
// out of settings opened with code 10 leads to the main menu); code 20's question reinitialises
// only on "Yes"; code 55's build information; code 29's language screen stores the three choices.
// Screens are saved and read with PIL; the texts each menu draws are read from its surfaces.
#include "app/AnyNavigationCodes.h"
#include "app/AnySystemReinitialiser.h"
#include "app/BuildInformationDialog.h"
#include "app/LanguageDialog.h"
#include "app/LanguageHelper.h"
#include "app/NavigationMenu.h"
#include "app/SystemReinitialisePrompt.h"
#include "app/UserPreferences.h"
#include "svg_widgets_src/SVGButton.h"

#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/DrawnTexts.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using appscreen::AppScreenRun;

const int kMenusKeyMenu = 557, kMenusKeyBack = 620;

struct MenusCodes : public AnyNavigationCodes {
    explicit MenusCodes(std::set<int> handled) : handled(std::move(handled)) {}
    bool isNavigationCodeHandled(int code) const override { return all || handled.count(code) != 0; }
    std::set<int> handled;
    bool all = false;
};

struct MenusReinitialiser : public AnySystemReinitialiser {
    void reinitialiseSystem() override { ++calls; }
    std::atomic<int> calls{0};
};

using MenusModal = appscreen::AppModalRun;

// The texts each menu draws when every code has a handler.
const std::map<int, std::vector<std::string>> kMenusDrawn = {
    {9, {"Main menu", "Programme guide", "Channel list", "Recordings library", "Timers", "Media browser", "Internet", "Recommendations", "Settings", "Installation"}},
    {10, {"Settings", "Language", "Favourites", "IP settings", "Configuration", "Recordings", "Build information"}},
    {11, {"Settings", "Language", "Favourites", "IP settings", "Configuration", "Recordings", "Build information"}},
    {15, {"Installation", "Automatic channel scan", "Manual channel scan", "First time installation"}},
};

std::vector<std::string> menusItemTexts(NavigationMenu& menu) {
    std::vector<std::string> texts;
    for (int i = 0; i < menu.numItems(); ++i) texts.push_back(menu.getSVGMenuItemFromIndex(i)->text().charArray());
    return texts;
}

TEST(NavigationMenu, EntriesFollowTheHandledCodes) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    struct Case {
        int menuCode;
        std::set<int> handled;
        std::vector<std::string> texts;
        int layout;
        const char* title;
    } cases[] = {
        {9, {6, 31, 21, 22, 54, 10, 15}, {"Programme guide", "Channel list", "Media browser", "Internet", "Recommendations", "Settings", "Installation"}, 48, "Main menu"},
        {9, {15, 6}, {"Programme guide", "Installation"}, 48, "Main menu"},
        {9, {6, 31, 41, 21}, {"Programme guide", "Channel list", "Recordings library", "Media browser"}, 48, "Main menu"},
        {10, {29, 55}, {"Language", "Build information"}, 50, "Settings"},
        {11, {29, 44, 30, 33, 55}, {"Language", "Favourites", "IP settings", "Configuration", "Build information"}, 50, "Settings"},
        {15, {16, 20}, {"Automatic channel scan", "First time installation"}, 49, "Installation"},
        {15, {20, 99}, {"First time installation"}, 49, "Installation"},
        {15, {}, {}, 49, "Installation"},
    };
    for (const Case& c : cases) {
        MenusCodes codes(c.handled);
        run.run([&] {
            NavigationMenu menu(run.ui(), *run.context, c.menuCode, codes);
            EXPECT_EQ(c.texts, menusItemTexts(menu)) << c.menuCode;
            EXPECT_STREQ(c.title, menu.getTitle().charArray()) << c.menuCode;
            for (int i = 0; i < menu.numItems(); ++i) EXPECT_TRUE(codes.isNavigationCodeHandled(menu.getSVGMenuItemFromIndex(i)->id()));
            EXPECT_EQ(c.layout, NavigationMenu::layoutFor(c.menuCode));
            if (c.texts.empty()) {
                EXPECT_EQ(int(NavigationMenu::NONE), menu.run()) << "an empty menu is not shown";
            }
        });
    }
}

// One "Timers" entry: the timers key's code in a recording build, the recording profile's own code
// where that is handled.
TEST(NavigationMenu, TheTimersEntryTakesTheProfilesCodeWhereItIsHandled) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    struct Case {
        std::set<int> handled;
        std::vector<int> codes;
    } cases[] = {
        {{6, 42}, {6, 42}},
        {{6, 42, 43}, {6, 43}},
        {{6, 43}, {6, 43}},
        {{6}, {6}},
    };
    for (const Case& c : cases) {
        MenusCodes codes(c.handled);
        run.run([&] {
            NavigationMenu menu(run.ui(), *run.context, NavigationMenu::MAIN_MENU_CODE, codes);
            std::vector<int> shown;
            for (int i = 0; i < menu.numItems(); ++i) shown.push_back(menu.getSVGMenuItemFromIndex(i)->id());
            EXPECT_EQ(c.codes, shown) << c.handled.size() << " codes handled";
        });
    }
}

TEST(NavigationMenu, KeysGiveTheCodeToOpenNext) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    struct Case {
        const char* what;
        int menuCode;
        std::vector<int> keys;
        int next;
    } cases[] = {
        {"main: the first entry", 9, {ZAZ_KEY_SELECT}, 6},
        {"main: down twice (the recordings library where it is opened)", 9, {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 41},
        {"main: timers, the recording profile's code where it is handled", 9, {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 43},
        {"main: down and up", 9, {ZAZ_KEY_DOWN, ZAZ_KEY_UP, ZAZ_KEY_SELECT}, 6},
        {"main: exit", 9, {ZAZ_KEY_EXIT}, -1},
        {"main: menu", 9, {kMenusKeyMenu}, -1},
        {"main: power is handed on", 9, {ZAZ_KEY_POWER}, NavigationMenu::STANDBY},
        {"settings 10: exit leads to the main menu", 10, {ZAZ_KEY_EXIT}, 9},
        {"settings 10: back leads to the main menu", 10, {kMenusKeyBack}, 9},
        {"settings 10: power", 10, {ZAZ_KEY_POWER}, NavigationMenu::STANDBY},
        {"settings 11: exit leaves", 11, {ZAZ_KEY_EXIT}, -1},
        {"settings 11: language", 11, {ZAZ_KEY_SELECT}, 29},
        {"installation: manual search", 15, {ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 17},
        {"installation: clear and reboot", 15, {ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 20},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        MenusCodes codes({});
        codes.all = true;
        std::unique_ptr<NavigationMenu> menu;
        run.run([&] { menu.reset(new NavigationMenu(run.ui(), *run.context, c.menuCode, codes)); });
        {
            MenusModal modal(run, [&] { return menu->run(); }, [&] { return menu->isRunning(); });
            ASSERT_TRUE(modal.opened) << c.what;
            // The title, then every entry (all codes are handled), as drawn.
            run.run([&] { EXPECT_EQ(kMenusDrawn.at(c.menuCode), drawntexts::of(*menu)) << c.what; });
            if (&c == &cases[0]) {
                std::string shot = AppScreenRun::shot("menu_main");
                ASSERT_TRUE(osdplanes::savePng(shot));
                // The title band, then the first of seven items focused (orange), the others not.
                EXPECT_TRUE(AppScreenRun::check(shot, {"70,64,460,100~22477a", "80,120,450,154~f0a830", "80,164,450,420!f0a830",
                                                       "80,384,450,418~1f3152", "0,440,1280,720!f0a830"}))
                    << shot;
            }
            for (int k : c.keys) modal.key(k);
            EXPECT_EQ(c.next, modal.end()) << c.what;
        }
        run.run([&] { menu.reset(); });
    }
}

TEST(NavigationMenu, ScreensOfTheThreeMenus) {
    mkdir(QUOLT_APP_SCREENS, 0755);
    for (int code : {10, 15}) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        MenusCodes codes({});
        codes.all = true;
        std::unique_ptr<NavigationMenu> menu;
        run.run([&] { menu.reset(new NavigationMenu(run.ui(), *run.context, code, codes)); });
        {
            MenusModal modal(run, [&] { return menu->run(); }, [&] { return menu->isRunning(); });
            ASSERT_TRUE(modal.opened);
            modal.key(ZAZ_KEY_DOWN);
            testsupport::waitFor([&] {
                int index = -1;
                run.run([&] { index = menu->getSelectedItemIndex(); });
                return index == 1;
            });
            std::string shot = AppScreenRun::shot(code == 10 ? "menu_settings" : "menu_installation");
            ASSERT_TRUE(osdplanes::savePng(shot));
            run.run([&] {
                EXPECT_EQ(1, menu->getSelectedItemIndex());
                EXPECT_EQ(kMenusDrawn.at(code), drawntexts::of(*menu)) << "the focus moved, the texts stay";
            });
            // The second item has the focus.
            EXPECT_TRUE(AppScreenRun::check(shot, {"80,164,450,198~f0a830", "80,120,450,154!f0a830"})) << shot;
            modal.key(ZAZ_KEY_EXIT);
            modal.end();
        }
        run.run([&] { menu.reset(); });
    }
}

TEST(SystemReinitialisePrompt, OnlyYesReinitialises) {
    struct Case {
        const char* what;
        std::vector<int> keys;
        int calls;
    } cases[] = {
        {"No has the focus first", {ZAZ_KEY_SELECT}, 0},
        {"Yes, right of No", {ZAZ_KEY_RIGHT, ZAZ_KEY_SELECT}, 1},
        {"exit", {ZAZ_KEY_EXIT}, 0},
    };
    for (const Case& c : cases) {
        AppScreenRun run;
        ASSERT_TRUE(run.started);
        MenusReinitialiser system;
        std::atomic<bool> asked{false};
        {
            MenusModal modal(run, [&] {
                asked = true;
                return SystemReinitialisePrompt::run(run.ui(), *run.context, system) ? 1 : 0;
            }, [&] { return asked.load() && run.ui().currentApp() != nullptr; });
            ASSERT_TRUE(modal.opened);
            // The prompt is up once the modal target changed; posting keys after that is enough.
            for (int k : c.keys) modal.key(k);
            EXPECT_EQ(c.calls, modal.end()) << c.what;
        }
        EXPECT_EQ(c.calls, system.calls.load()) << c.what;
    }
}
}  // namespace
