// The menu and the list in the running receiver: the receiver program with the SVG test UI runs
// a menu of three items whose second opens a sub-menu of two ("svgui menu") and a full-screen
// dialog with a list of 1,000 items ("svgui list"), and every key is pressed at the simulated
// remote: OK on the second item opens the sub-menu beside the menu and its choice ends both;
// "right" opens it too, "left" closes it and leaves the menu open; "menu" and "exit" end the
// menu with -2 and -1. The list moves its selection a row at a time, pages with the programme
// keys (the PC remotes have no page keys), wraps between the first item and the last page, and
// the window follows.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace svgmenulistkeysonairtest {

// RC-5 commands of the PC remote (profile/pc/hwprofile.txt).
const int kMenuRcUp = 80, kMenuRcDown = 81, kMenuRcMenu = 82, kMenuRcExit = 83, kMenuRcLeft = 85, kMenuRcRight = 86, kMenuRcSelect = 87, kMenuRcProgramUp = 32,
          kMenuRcProgramDown = 33;

class SVGMenuAndListKeysOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
    }
    // Presses the key and waits for the line that tells what it did.
    static bool press(ReceiverProcess& receiver, int rc, const std::string& line) {
        size_t from = receiver.mark();
        receiver.type("ir_press " + std::to_string(rc) + "\n");
        return receiver.waitFor("svg test ui: " + line + "\n", 60, from);
    }
    static void type(ReceiverProcess& receiver, int rc) { receiver.type("ir_press " + std::to_string(rc) + "\n"); }
    static bool command(ReceiverProcess& receiver, const std::string& what, const std::string& line) {
        size_t from = receiver.mark();
        receiver.type("svgui " + what + "\n");
        return receiver.waitFor("svg test ui: " + line + "\n", 60, from);
    }
    static void started(ReceiverProcess& receiver) {
        ASSERT_TRUE(receiver.started());
        ASSERT_TRUE(receiver.waitFor("slx/startup: start-up complete\n", 60, 0));
        ASSERT_TRUE(receiver.waitFor("svg test ui: started\n", 60, 0));
    }
    std::string root;
};

TEST_F(SVGMenuAndListKeysOnAir, AMenuWithItsSubMenu) {
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ReceiverOutputOnFailure dump{receiver};
    started(receiver);

    // The focus moves silently; the keys reach the UI in the order pressed.
    ASSERT_TRUE(command(receiver, "menu", "menu open"));
    type(receiver, kMenuRcDown);
    EXPECT_TRUE(press(receiver, kMenuRcSelect, "sub-menu open"));
    size_t from = receiver.mark();
    type(receiver, kMenuRcDown);
    EXPECT_TRUE(press(receiver, kMenuRcSelect, "menu result 22")) << "the sub-menu's choice ends both";
    EXPECT_TRUE(receiver.waitFor("svg test ui: sub-menu closed\n", 60, from));
    EXPECT_TRUE(receiver.waitFor("svg test ui: menu closed\n", 60, from));

    ASSERT_TRUE(command(receiver, "menu", "menu open"));
    type(receiver, kMenuRcDown);
    EXPECT_TRUE(press(receiver, kMenuRcRight, "sub-menu open"));
    EXPECT_TRUE(press(receiver, kMenuRcLeft, "sub-menu closed"));
    type(receiver, kMenuRcLeft);
    EXPECT_TRUE(press(receiver, kMenuRcMenu, "menu result -2")) << "\"left\" in the top menu left it open; \"menu\" ends it";

    ASSERT_TRUE(command(receiver, "menu", "menu open"));
    type(receiver, kMenuRcUp);
    EXPECT_TRUE(press(receiver, kMenuRcSelect, "menu result 13")) << "up from the first item wraps to the last";
    ASSERT_TRUE(command(receiver, "menu", "menu open"));
    EXPECT_TRUE(press(receiver, kMenuRcExit, "menu result -1"));
}

TEST_F(SVGMenuAndListKeysOnAir, ListPagingOverAThousandItems) {
    ReceiverProcess receiver(root, QUOLT_SVG_TEST_UI_RECEIVER_PROGRAM);
    ReceiverOutputOnFailure dump{receiver};
    started(receiver);

    // 20 rows of 30 between bands of 10 in a list 640 high.
    ASSERT_TRUE(command(receiver, "list", "list open (rows 20)"));
    struct Step {
        int rc;
        const char* line;
    };
    // Page up goes by a page while first - 1 - page > 0, else to the top with item
    // max(selected - page - 1, 0); page down near the end shows the last page.
    const Step steps[] = {
        {kMenuRcDown, "list key 523 handled 1 first 0 selected 1"},
        {kMenuRcProgramDown, "list key 563 handled 1 first 20 selected 21"},
        {kMenuRcProgramDown, "list key 563 handled 1 first 40 selected 41"},
        {kMenuRcProgramUp, "list key 562 handled 1 first 20 selected 21"},
        {kMenuRcProgramUp, "list key 562 handled 1 first 0 selected 0"},
        {kMenuRcUp, "list key 522 handled 1 first 980 selected 999"},
        {kMenuRcProgramDown, "list key 563 handled 1 first 980 selected 999"},
        {kMenuRcUp, "list key 522 handled 1 first 980 selected 998"},
        {kMenuRcDown, "list key 523 handled 1 first 980 selected 999"},
        {kMenuRcDown, "list key 523 handled 1 first 0 selected 0"},
        {kMenuRcLeft, "list key 524 handled 0 first 0 selected 0"},
    };
    for (const Step& s : steps) EXPECT_TRUE(press(receiver, s.rc, s.line)) << s.line << "\n" << receiver.seen().substr(receiver.seen().size() > 600 ? receiver.seen().size() - 600 : 0);
    EXPECT_TRUE(press(receiver, kMenuRcExit, "list result 0"));
}

}  // namespace svgmenulistkeysonairtest
