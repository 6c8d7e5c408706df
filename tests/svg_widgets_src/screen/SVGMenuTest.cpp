// The menu on a started UI thread over the 1280 x 720 ARGB8888 OSD plane, from the fixture layouts
// (menu 0: title 40 high, body bands of 10, items 40 high 4 apart reaching 4 into the top band;
// position 1: top-left (100, 100), 300 wide; items 6-9 one colour per state): modal runs ended by
// keys posted to the UI queue as the remote's keys are, a sub-menu opened beside its parent, the
// screen with the sub-menu open read with PIL, the refusals, and a menu without its layouts.
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGMenu.h"
#include "tests/svg_widgets_src/screen/SVGScreenCanvas.h"
#include "tests/svg_widgets_src/screen/SVGWidgetsRun.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <vector>

namespace svgmenutest {

// Either key ends a top menu with -2. The menu key does so as the first exit key, which
// setMenuExitKey can replace.
const int kMenuKey = 557, kBackKey = 620;

// A menu that counts its runs once its buttons are made.
class MenuCounting : public SVGMenu {
public:
    using SVGMenu::SVGMenu;
    // The base init goes first, so a raised count tells a waiting thread that the buttons already
    // exist.
    void init() override {
        SVGMenu::init();
        ++opened;
    }
    // Raised on the UI thread and polled from the test thread, hence atomic. It is not reset
    // between runs, so a test that runs one menu three times waits for 1, 2 and 3.
    std::atomic<int> opened{0};
};

// Three items (11, 12 with a sub-menu of 21 and 22, 13) under a title.
struct MenuPair {
    // Items without a sub-menu end the run with their own id, so 11, 13, 21 and 22 are the
    // possible choices. The ids differ between the two menus, so a result tells which menu it came
    // from.
    MenuPair(UIFramework& ui, SVGContext& context) : top(ui, context, 1), sub(ui, context, 2) {
        sub.appendSVGMenuItem(21, UString("Sub one"), nullptr);
        sub.appendSVGMenuItem(22, UString("Sub two"), nullptr);
        top.setTitle(UString("Menu"));
        top.appendSVGMenuItem(11, UString("First"), nullptr);
        // The item keeps this pointer itself, so the sub-menu must live as long as the menu;
        // holding both in one struct sees to that.
        top.appendSVGMenuItem(12, UString("More"), &sub);
        top.appendSVGMenuItem(13, UString("Last"), nullptr);
    }
    MenuCounting top;
    MenuCounting sub;
};

// Runs the menu modally on the UI thread; its result once the run ends.
std::future<int> menuRun(svgwidgetstest::WidgetsRun& run, SVGMenu& menu) {
    // doMenu holds its caller until the run ends, so a thread of its own waits for it and the test
    // thread stays free to post keys. Deferred launch would not start the menu before get(). Both
    // references must outlive the future, whose destructor also waits, so a run has to be ended by
    // a key or endMenu.
    return std::async(std::launch::async, [&run, &menu] {
        // Stays -100 if the menu never gives a result; no case expects that value.
        int r = -100;
        run.onUI([&] { r = menu.doMenu(); });
        return r;
    });
}

void menuPress(UIFramework& ui, int key) {
    // The message carries this address and is handled later on the UI thread, so the object has to
    // outlive the call; being static, it serves all presses.
    static uiframeworktestsupport::CountingKeyResult s_answers;
    ui.postMessage(new UIRemoteKeyPressMessage(ZAZ_keypressId(key), &s_answers), true);
}

// Tests wait here before they post keys or read buttons, so that both find a menu that is made.
// False means that the time limit passed.
bool menuOpened(const MenuCounting& menu, int runs) {
    return testsupport::waitFor([&] { return menu.opened.load() >= runs; }, uiframeworktestsupport::kLongWaitMs);
}

std::string menuShot(const std::string& name) {
    // The result is not looked at: the call also fails when the directory is already there, which
    // is the usual case after the first shot.
    mkdir(QUOLT_SVG_SCREENS, 0755);
    return std::string(QUOLT_SVG_SCREENS) + "/" + name + ".png";
}

// A run that does not end in time gives -100 and a failed comparison instead of blocking here.
// get() empties the future, so each run needs a new one from menuRun.
int menuResult(std::future<int>& result) {
    if (result.wait_for(std::chrono::milliseconds(uiframeworktestsupport::kLongWaitMs)) != std::future_status::ready) return -100;
    return result.get();
}

TEST(SVGMenu, KeysEndTheRunAsTheCasesSay) {
    svgwidgetstest::WidgetsRun run;
    ASSERT_TRUE(run.started);
    ASSERT_TRUE(run.layouts.complete());
    // The keys are posted in order, result is what doMenu of the top menu returns, and subRuns is
    // how often the sub-menu was initialised on the way.
    struct Case {
        const char* what;
        std::vector<int> keys;
        int result;
        int subRuns;
    };
    const int OK = ZAZ_KEY_SELECT, DOWN = ZAZ_KEY_DOWN, UP = ZAZ_KEY_UP, LEFT = ZAZ_KEY_LEFT, RIGHT = ZAZ_KEY_RIGHT, EXIT = ZAZ_KEY_EXIT;
    // A longer row traced: in {DOWN, OK, back, OK, UP, OK} the focus goes to item 12, OK opens the
    // sub-menu, back closes it, OK opens it a second time, UP wraps from 21 to 22, and the last OK
    // ends both menus with 22.
    const Case cases[] = {
        {"exit", {EXIT}, -1, 0},
        {"back", {kBackKey}, -2, 0},
        {"menu", {kMenuKey}, -2, 0},
        {"OK on the first item", {OK}, 11, 0},
        {"down twice and OK", {DOWN, DOWN, OK}, 13, 0},
        {"up from the first wraps to the last", {UP, OK}, 13, 0},
        {"OK on an item with a sub-menu runs it; its choice ends both", {DOWN, OK, DOWN, OK}, 22, 1},
        {"right opens the sub-menu too", {DOWN, RIGHT, OK}, 21, 1},
        {"left in the sub-menu returns to the menu, which stays open", {DOWN, RIGHT, LEFT, DOWN, OK}, 13, 1},
        {"exit in the sub-menu returns to the menu", {DOWN, OK, EXIT, UP, UP, OK}, 13, 1},
        {"back in the sub-menu returns to the menu; the sub-menu runs again", {DOWN, OK, kBackKey, OK, UP, OK}, 22, 2},
        {"left in the top menu does nothing", {LEFT, OK}, 11, 0},
        {"right on an item without a sub-menu does nothing", {RIGHT, DOWN, DOWN, OK}, 13, 0},
        {"the unset second exit key closes nothing", {ZAZ_KEY_NONE, 600, OK}, 11, 0},
    };
    for (const Case& c : cases) {
        // A new pair for each case, so the selection and the run counts start afresh.
        MenuPair menus(run.ui(), run.context);
        std::future<int> result = menuRun(run, menus.top);
        ASSERT_TRUE(menuOpened(menus.top, 1)) << c.what;
        // All keys are posted at once, without waiting for the sub-menu. Those meant for it stay
        // in the queue until its own run, nested in that of the top menu, takes them.
        for (int key : c.keys) menuPress(run.ui(), key);
        EXPECT_EQ(c.result, menuResult(result)) << c.what;
        EXPECT_EQ(c.subRuns, menus.sub.opened.load()) << c.what;
        // Once the result is there, both windows must be gone and the sub-menu detached from its
        // parent, whichever way the run ended.
        EXPECT_FALSE(menus.top.isCreated()) << c.what;
        EXPECT_FALSE(menus.sub.isCreated()) << c.what;
        EXPECT_EQ(nullptr, menus.sub.parentWindow()) << c.what;
    }
}

TEST(SVGMenu, TheSecondExitKeyAndEndMenu) {
    svgwidgetstest::WidgetsRun run;
    ASSERT_TRUE(run.started);
    MenuPair menus(run.ui(), run.context);
    // The second exit key gives the same -2 as the first. The two are set independently, so the
    // first can be switched off with ZAZ_KEY_NONE while this one works.
    menus.top.setMenuExitKey2(600);
    menus.top.setMenuExitKey(ZAZ_KEY_NONE);
    std::future<int> result = menuRun(run, menus.top);
    ASSERT_TRUE(menuOpened(menus.top, 1));
    menuPress(run.ui(), kMenuKey);
    menuPress(run.ui(), 600);
    EXPECT_EQ(-2, menuResult(result)) << "the second exit key; the menu key is no longer one";
    // Other navigation keys: "5" opens, "4" closes.
    menus.top.setMenuNavigationKeys(517, 516);
    // Each menu has its own navigation keys: the top menu needs the one that opens, the sub-menu
    // the one that closes.
    menus.sub.setMenuNavigationKeys(517, 516);
    result = menuRun(run, menus.top);
    ASSERT_TRUE(menuOpened(menus.top, 2));
    // DOWN goes to item 12, 517 opens the sub-menu and 516 closes it. The sub-menu has no second
    // exit key set, so 600 can end the run only after control is back in the top menu.
    for (int key : {int(ZAZ_KEY_DOWN), int(ZAZ_KEY_RIGHT), 517, int(ZAZ_KEY_LEFT), 516, 600}) menuPress(run.ui(), key);
    EXPECT_EQ(-2, menuResult(result));
    EXPECT_EQ(1, menus.sub.opened.load());
    result = menuRun(run, menus.top);
    ASSERT_TRUE(menuOpened(menus.top, 3));
    // The modal run still serves calls to the UI thread, so endMenu can be called from outside
    // while doMenu waits; its argument becomes the result.
    run.onUI([&] { menus.top.endMenu(42); });
    EXPECT_EQ(42, menuResult(result));
}

TEST(SVGMenu, MeasuresPlacesAndPaintsItsSubMenuBesideIt) {
    svgwidgetstest::WidgetsRun run;
    ASSERT_TRUE(run.started);
    MenuPair menus(run.ui(), run.context);
    std::future<int> result = menuRun(run, menus.top);
    ASSERT_TRUE(menuOpened(menus.top, 1));
    // Title 40; body 6 (top band less the item's reach into it) + 3 x 40 + 2 x 4 + 10.
    IVRARect window, title, body;
    std::vector<IVRARect> buttons;
    // Geometry is read on the UI thread while the menu is open, because the items have buttons
    // only then.
    run.onUI([&] {
        window = menus.top.getWindowRect();
        title = menus.top.getTitleRect();
        body = menus.top.getBodyRect();
        for (int i = 0; i < menus.top.numItems(); ++i) buttons.push_back(menus.top.getSVGMenuItemFromIndex(i)->button()->getWindowRect());
    });
    // Rectangles are left, top, right, bottom. The body is 6 + 120 + 8 + 10 = 144 high, so the
    // window ends at 100 + 40 + 144 = 284.
    EXPECT_EQ(IVRARect(100, 100, 400, 284), window);
    EXPECT_EQ(IVRARect(100, 100, 400, 140), title);
    EXPECT_EQ(IVRARect(100, 140, 400, 284), body);
    EXPECT_EQ(40, menus.top.itemHeight());
    EXPECT_EQ(4, menus.top.itemGap());
    ASSERT_EQ(3u, buttons.size());
    // The first item starts at 140 + 6 = 146 and each next one 44 lower; the third ends at 274,
    // which leaves the bottom band of 10 up to 284.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(IVRARect(110, 146 + i * 44, 390, 186 + i * 44), buttons[size_t(i)]) << "as much room right of the items as left: " << i;

    menuPress(run.ui(), ZAZ_KEY_DOWN);
    menuPress(run.ui(), ZAZ_KEY_SELECT);
    ASSERT_TRUE(menuOpened(menus.sub, 1));
    IVRARect subWindow, subBody, firstSub;
    // Starts with a state other than the expected one, so a read that did not happen fails the
    // check.
    SVGWindow::WIDGET_STATE parentButton = SVGWindow::ACTIVE_UNFOCUSED;
    run.onUI([&] {
        subWindow = menus.sub.getWindowRect();
        subBody = menus.sub.getBodyRect();
        firstSub = menus.sub.getSVGMenuItemFromIndex(0)->button()->getWindowRect();
        parentButton = menus.top.getSVGMenuItemFromIndex(1)->button()->getState();
    });
    // At the parent's right + 2; the button's top - 5 - the parent's title height.
    const int subTop = 190 - 5 - 40;
    EXPECT_EQ(IVRARect(402, subTop, 702, subTop + 40 + 6 + 2 * 40 + 4 + 10), subWindow);
    EXPECT_EQ(IVRARect(402, subTop + 40, 702, subTop + 40 + 100), subBody);
    EXPECT_EQ(IVRARect(412, subTop + 46, 692, subTop + 86), firstSub);
    EXPECT_EQ(SVGWindow::INACTIVE_FOCUSED, parentButton) << "the item that opened it is inactive while it runs";

    std::string shot = menuShot("menu_with_sub_menu");
    // An empty round trip through the UI thread before this thread reads the plane.
    run.onUI([] {});
    ASSERT_TRUE(osdplanes::savePng(shot));
    // "x,y=colour" asks for that colour at one point; "left,top,right,bottom!colour" asks that it
    // appear nowhere in the area. The points follow from the rectangles above: y 204 lies in the
    // second button (190 to 230), y 244 in the sub-menu's second item (235 to 275).
    const std::vector<std::string> checks = {
        "150,110=804000",           // the menu's title
        "102,200=00a0a0",           // its frame
        "105,145=00a0a0",
        "200,160=405060",           // its first item, unfocused
        "200,204=806060",           // the item that opened the sub-menu: inactive, focused
        "200,248=405060",
        "200,283=00a0a0",           // the bottom band
        "400,100,402,720!00a0a0",
        "403,200=00a0a0",           // the sub-menu's frame from x 402
        "700,200=00a0a0",
        "500,200=e04040",           // its first item, focused
        "500,244=405060",           // its second item
        "402,145,702,185!804000",   // a sub-menu draws no title by default
        "703,140,1280,720!00a0a0",  // nothing right of it
        "402,0,702,185!00a0a0",     // nor above its body
    };
    EXPECT_TRUE(svgscreen::checkScreen(QUOLT_UI_PEERS, shot, checks)) << shot;
    // The choice made in the sub-menu closes the parent as well, so one key ends the whole run
    // with 21.
    menuPress(run.ui(), ZAZ_KEY_SELECT);
    EXPECT_EQ(21, menuResult(result));
    std::string closed = menuShot("menu_closed");
    run.onUI([] {});
    ASSERT_TRUE(osdplanes::savePng(closed));
    // Neither the frame colour nor the title colour may remain anywhere on the plane after
    // closing.
    EXPECT_TRUE(svgscreen::checkScreen(QUOLT_UI_PEERS, closed, {"0,0,1280,720!00a0a0", "0,0,1280,720!804000"})) << closed;
}

TEST(SVGMenu, ItemsTitlesSelectionAndRefusals) {
    svgwidgetstest::WidgetsRun run;
    ASSERT_TRUE(run.started);
    MenuPair menus(run.ui(), run.context);
    MenuCounting empty(run.ui(), run.context, 3, 0);
    run.onUI([&] {
        EXPECT_EQ(3, menus.top.numItems());
        EXPECT_EQ(12, menus.top.getSVGMenuItem(12)->id());
        EXPECT_EQ(&menus.sub, menus.top.getSVGMenuItem(12)->menu());
        EXPECT_EQ(nullptr, menus.top.getSVGMenuItem(99));
        EXPECT_EQ(nullptr, menus.top.getSVGMenuItemFromIndex(-1));
        EXPECT_EQ(nullptr, menus.top.getSVGMenuItemFromIndex(3));
        EXPECT_EQ(nullptr, menus.top.getSVGMenuItemFromIndex(0)->button()) << "no button before the menu is shown";
        EXPECT_EQ(-1, menus.top.getSVGMenuItemFromIndex(0)->text_resource_id());
        // Without a text of its own the item needs its string looked up, and an unknown string
        // adds no item. The form with a text takes that text and keeps the id unchecked.
        EXPECT_FALSE(menus.top.appendSVGMenuItem(14, 12345, nullptr)) << "no such UI string";
        EXPECT_TRUE(menus.top.appendSVGMenuItem(14, 12345, UString("Kept"), nullptr));
        EXPECT_EQ(12345, menus.top.getSVGMenuItem(14)->text_resource_id());
        EXPECT_TRUE(menus.top.appendSVGMenuItem(14, UString("Same id again"), nullptr)) << "duplicates are not checked";
        // The argument is an index, not an id. There are five items by now, so 0 to 4 are valid
        // and 5 is just past the end.
        EXPECT_FALSE(menus.top.setSelectedItem(5));
        EXPECT_FALSE(menus.top.setSelectedItem(-1));
        // No buttons exist yet, so the index is stored and applied when the menu opens.
        EXPECT_TRUE(menus.top.setSelectedItem(2));
        // Unlike an item, a title with an unknown string is accepted.
        EXPECT_TRUE(menus.top.setTitle(12345));
        EXPECT_EQ("", std::string(menus.top.getTitle().charArray())) << "an unknown UI string gives an empty title";
        EXPECT_TRUE(menus.top.setTitle(UString("Menu")));
        // These refusals return at once; a sub-menu that could run would hold the call until its
        // run ended.
        EXPECT_FALSE(menus.top.doSubMenuFromId(11)) << "no sub-menu";
        EXPECT_FALSE(menus.top.doSubMenuFromId(99)) << "no item";
        EXPECT_TRUE(menus.sub.appendSVGMenuItem(30, UString("x"), &empty));
        EXPECT_FALSE(menus.sub.doSubMenuFromId(30)) << "an empty sub-menu";
    });
    std::future<int> result = menuRun(run, menus.top);
    ASSERT_TRUE(menuOpened(menus.top, 1));
    run.onUI([&] {
        EXPECT_EQ(2, menus.top.getSelectedItemIndex()) << "the stored selection";
        EXPECT_FALSE(menus.top.appendSVGMenuItem(15, UString("Late"), nullptr)) << "refused once created";
        EXPECT_EQ(5, menus.top.numItems());
        IVRARect body = menus.top.getBodyRect();
        // Same corner and width, 10 less in height: the whole rectangle is refused and the old one
        // stays. A larger one is taken as given.
        menus.top.setBodyRect(IVRARect(body.topLeft(), body.width(), body.height() - 10));
        EXPECT_EQ(body, menus.top.getBodyRect()) << "a shorter body is not taken";
        menus.top.setBodyRect(IVRARect(body.topLeft(), body.width() + 20, body.height() + 10));
        EXPECT_EQ(IVRARect(body.topLeft(), body.width() + 20, body.height() + 10), menus.top.getBodyRect());
        EXPECT_TRUE(menus.top.setSelectedItem(0));
        EXPECT_EQ(0, menus.top.getSelectedItemIndex());
    });
    menuPress(run.ui(), ZAZ_KEY_SELECT);
    EXPECT_EQ(11, menuResult(result));
    EXPECT_EQ(0, menus.top.getSelectedItemIndex()) << "the group goes back to the first item";
    // The same menu runs again with the items it keeps; the empty menu still runs.
    result = menuRun(run, menus.top);
    ASSERT_TRUE(menuOpened(menus.top, 2));
    // The selection is back at the first item, so UP wraps to the fifth, which has id 14.
    menuPress(run.ui(), ZAZ_KEY_UP);
    menuPress(run.ui(), ZAZ_KEY_SELECT);
    EXPECT_EQ(14, menuResult(result)) << "the last item of five";
    result = menuRun(run, empty);
    ASSERT_TRUE(menuOpened(empty, 1));
    // With no items there is nothing to move to or choose, so both keys pass without ending the
    // run and only the back key closes it.
    menuPress(run.ui(), ZAZ_KEY_DOWN);
    menuPress(run.ui(), ZAZ_KEY_SELECT);
    menuPress(run.ui(), kBackKey);
    EXPECT_EQ(-2, menuResult(result));
}

// UI string 1 is "Hello" in English and "Bonjour" in French.
TEST(SVGMenu, TextsFollowTheUILanguageAndTheWholeMenuMoves) {
    svgwidgetstest::WidgetsRun run;
    ASSERT_TRUE(run.started);
    MenuCounting menu(run.ui(), run.context, 4);
    run.onUI([&] {
        EXPECT_TRUE(menu.setTitle(1));
        EXPECT_TRUE(menu.appendSVGMenuItem(1, 1, UString("Hello"), nullptr)) << "keeps its string id";
        // The string is looked up once and its id dropped, so this item keeps the English text
        // when the language changes.
        EXPECT_TRUE(menu.appendSVGMenuItem(2, 1, nullptr)) << "the text only";
        EXPECT_TRUE(menu.appendSVGMenuItem(3, UString("Plain"), nullptr));
        EXPECT_EQ("Hello", std::string(menu.getTitle().charArray()));
        EXPECT_EQ(-1, menu.getSVGMenuItem(2)->text_resource_id());
        run.table.language = "fre";
        // Texts are fetched again only where a string id was kept: the title and item 1 change,
        // items 2 and 3 stay.
        menu.setMenuTexts();
        EXPECT_EQ("Bonjour", std::string(menu.getTitle().charArray()));
        EXPECT_EQ("Bonjour", std::string(menu.getSVGMenuItem(1)->text().charArray()));
        EXPECT_EQ("Hello", std::string(menu.getSVGMenuItem(2)->text().charArray()));
        EXPECT_EQ("Plain", std::string(menu.getSVGMenuItem(3)->text().charArray()));
        run.table.language = "eng";
    });
    std::future<int> result = menuRun(run, menu);
    ASSERT_TRUE(menuOpened(menu, 1));
    IVRARect window, title, body, first;
    run.onUI([&] {
        // The point is the window's new top-left corner. Title, body and items have to follow
        // while the menu is open.
        EXPECT_TRUE(menu.setWindowPosition(IVRAPoint(500, 300)));
        window = menu.getWindowRect();
        title = menu.getTitleRect();
        body = menu.getBodyRect();
        first = menu.getFirstItemRect();
    });
    // 144, as for any three items in these layouts, so the moved window ends at 340 + 144 = 484.
    const int bodyHeight = 6 + 3 * 40 + 2 * 4 + 10;
    EXPECT_EQ(IVRARect(500, 300, 800, 340 + bodyHeight), window);
    EXPECT_EQ(IVRARect(500, 300, 800, 340), title);
    EXPECT_EQ(IVRARect(500, 340, 800, 340 + bodyHeight), body);
    EXPECT_EQ(IVRARect(510, 346, 790, 386), first);
    std::string shot = menuShot("menu_moved");
    run.onUI([] {});
    ASSERT_TRUE(osdplanes::savePng(shot));
    EXPECT_TRUE(svgscreen::checkScreen(QUOLT_UI_PEERS, shot, {"550,310=804000", "502,400=00a0a0", "600,366=e04040", "0,0,499,720!00a0a0"})) << shot;
    menuPress(run.ui(), ZAZ_KEY_EXIT);
    EXPECT_EQ(-1, menuResult(result));
}

// Without its menu, position and item layouts a menu has no size and draws nothing, and still
// runs: keys act as on any menu.
TEST(SVGMenuDamage, AMenuWithoutItsLayouts) {
    svgwidgetstest::WidgetsRun run;
    ASSERT_TRUE(run.started);
    // Removed before the menus are built: menu layout 0, position 1 and the four item states 6 to
    // 9.
    for (int index : {0, 1, 6, 7, 8, 9}) run.layouts.remove(index);
    struct Case {
        std::vector<int> keys;
        int result;
    };
    // In the last case EXIT gives -1 only if LEFT has already closed the sub-menu; inside the
    // sub-menu it would just return to the parent and leave the run open.
    const Case cases[] = {{{ZAZ_KEY_EXIT}, -1}, {{kBackKey}, -2}, {{ZAZ_KEY_DOWN, ZAZ_KEY_DOWN, ZAZ_KEY_SELECT}, 13}, {{ZAZ_KEY_DOWN, ZAZ_KEY_RIGHT, ZAZ_KEY_LEFT, ZAZ_KEY_EXIT}, -1}};
    int runs = 0;
    for (const Case& c : cases) {
        MenuPair menus(run.ui(), run.context);
        std::future<int> result = menuRun(run, menus.top);
        ASSERT_TRUE(menuOpened(menus.top, 1));
        ++runs;
        IVRARect window;
        run.onUI([&] { window = menus.top.getWindowRect(); });
        EXPECT_EQ(0, window.width());
        EXPECT_EQ(0, window.height());
        for (int key : c.keys) menuPress(run.ui(), key);
        std::string shot = menuShot("menu_without_layouts_" + std::to_string(runs));
        EXPECT_EQ(c.result, menuResult(result));
        // Only the first case reads the plane, once its run has ended; the four colours are those
        // of frame, title, unfocused item and focused item.
        if (runs == 1) {
            ASSERT_TRUE(osdplanes::savePng(shot));
            EXPECT_TRUE(svgscreen::checkScreen(QUOLT_UI_PEERS, shot, {"0,0,1280,720!00a0a0", "0,0,1280,720!804000", "0,0,1280,720!405060", "0,0,1280,720!e04040"})) << shot;
        }
    }
}

}  // namespace svgmenutest
