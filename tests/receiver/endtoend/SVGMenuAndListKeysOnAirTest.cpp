// The menu and the list in the running receiver: the receiver program with the SVG test UI runs
// a menu of three items whose second opens a sub-menu of two ("svgui menu") and a full-screen
// dialog with a list of 1,000 items ("svgui list"), and every key is pressed at the simulated
// remote: OK on the second item opens the sub-menu beside the menu and its choice ends both;
// "right" opens it too, "left" closes it and leaves the menu open; "menu" and "exit" end the
// menu with -2 and -1. The list moves its selection a row at a time, pages with the programme
// keys (the PC remotes have no page keys), wraps between the first item and the last page, and
// the window follows.
#include "tests/receiver/endtoend/SVGTestUIOnAir.h"

#include <gtest/gtest.h>

#include <string>

namespace svgmenulistkeysonairtest {

using namespace svgtestuionair;

class SVGMenuAndListKeysOnAir : public SVGTestUIOnAir {
protected:
    static bool command(ReceiverProcess& receiver, const std::string& what, const std::string& line) {
        size_t from = receiver.mark();
        receiver.type("svgui " + what + "\n");
        return receiver.waitFor("svg test ui: " + line + "\n", 60, from);
    }
};

TEST_F(SVGMenuAndListKeysOnAir, AMenuWithItsSubMenu) {
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(started(receiver));

    // The focus moves silently; the keys reach the UI in the order pressed.
    ASSERT_TRUE(command(receiver, "menu", "menu open"));
    type(receiver, kRcDown);
    EXPECT_TRUE(press(receiver, kRcSelect, "sub-menu open"));
    size_t from = receiver.mark();
    type(receiver, kRcDown);
    EXPECT_TRUE(press(receiver, kRcSelect, "menu result 22")) << "the sub-menu's choice ends both";
    EXPECT_TRUE(receiver.waitFor("svg test ui: sub-menu closed\n", 60, from));
    EXPECT_TRUE(receiver.waitFor("svg test ui: menu closed\n", 60, from));

    ASSERT_TRUE(command(receiver, "menu", "menu open"));
    type(receiver, kRcDown);
    EXPECT_TRUE(press(receiver, kRcRight, "sub-menu open"));
    EXPECT_TRUE(press(receiver, kRcLeft, "sub-menu closed"));
    type(receiver, kRcLeft);
    EXPECT_TRUE(press(receiver, kRcMenu, "menu result -2")) << "\"left\" in the top menu left it open; \"menu\" ends it";

    ASSERT_TRUE(command(receiver, "menu", "menu open"));
    type(receiver, kRcUp);
    EXPECT_TRUE(press(receiver, kRcSelect, "menu result 13")) << "up from the first item wraps to the last";
    ASSERT_TRUE(command(receiver, "menu", "menu open"));
    EXPECT_TRUE(press(receiver, kRcExit, "menu result -1"));
}

TEST_F(SVGMenuAndListKeysOnAir, ListPagingOverAThousandItems) {
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ReceiverOutputOnFailure dump{receiver};
    ASSERT_TRUE(started(receiver));

    // 20 rows of 30 between bands of 10 in a list 640 high.
    ASSERT_TRUE(command(receiver, "list", "list open (rows 20)"));
    struct Step {
        int rc;
        const char* line;
    };
    // Page up goes by a page while first - 1 - page > 0, else to the top with item
    // max(selected - page - 1, 0); page down near the end shows the last page.
    const Step steps[] = {
        {kRcDown, "list key 523 handled 1 first 0 selected 1"},
        {kRcProgramDown, "list key 563 handled 1 first 20 selected 21"},
        {kRcProgramDown, "list key 563 handled 1 first 40 selected 41"},
        {kRcProgramUp, "list key 562 handled 1 first 20 selected 21"},
        {kRcProgramUp, "list key 562 handled 1 first 0 selected 0"},
        {kRcUp, "list key 522 handled 1 first 980 selected 999"},
        {kRcProgramDown, "list key 563 handled 1 first 980 selected 999"},
        {kRcUp, "list key 522 handled 1 first 980 selected 998"},
        {kRcDown, "list key 523 handled 1 first 980 selected 999"},
        {kRcDown, "list key 523 handled 1 first 0 selected 0"},
        {kRcLeft, "list key 524 handled 0 first 0 selected 0"},
    };
    for (const Step& s : steps) EXPECT_TRUE(press(receiver, s.rc, s.line)) << s.line << "\n" << receiver.seen().substr(receiver.seen().size() > 600 ? receiver.seen().size() - 600 : 0);
    EXPECT_TRUE(press(receiver, kRcExit, "list result 0"));
}

}  // namespace svgmenulistkeysonairtest
