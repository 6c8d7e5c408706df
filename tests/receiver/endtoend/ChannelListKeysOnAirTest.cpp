// The channel list editor in the running receiver on the demo broadcast, driven by keys at the
// simulated remote: "menu", "down" and OK on the main menu's second entry open it on the playing
// service (its screen with the focused Select button and the detail panel read with PIL); OK on
// Select tunes to the highlighted service and shows the banner; "down" then OK tunes to the next
// one. (A rename and its return after a restart are tested on the dialog in test_app.)
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <string>

namespace {

using namespace pcremote;

class ChannelListKeysOnAir : public DemoAppOnAirTest {
protected:
    // Opens the editor from the main menu (its second entry, after the programme guide); false
    // when it did not open.
    bool openEditor() {
        size_t from = receiver->mark();
        press(kMenu);
        if (!receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) return false;
        from = receiver->mark();
        press(kDown);
        press(kSelect);
        return receiver->waitFor("app/demoappscreens: channel list opens\n", 60, from);
    }
    // OK on the focused Select button: the editor closes and the banner names the service.
    std::string selectAndReadBanner() {
        size_t from = receiver->mark();
        press(kSelect);
        if (!receiver->waitFor("app/demoappscreens: channel list gave 0\n", 60, from)) return "";
        std::string shown = lineAfter("app/demoappscreens: banner shows ", from, 60);
        size_t space = shown.find(' ');
        // The banner goes by itself before the next key path starts.
        size_t shownAt = receiver->seen().find("app/demoappscreens: banner shows ", from);
        if (shownAt == std::string::npos || !receiver->waitFor("app/demoappscreens: banner closed\n", 60, shownAt)) return "";
        return space == std::string::npos ? "" : shown.substr(space + 1);
    }
};

}  // namespace

TEST_F(ChannelListKeysOnAir, OpensOnThePlayingServiceAndSelectTunes) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    // A service plays: "program_up" from whatever the scan left.
    press(kProgramUp);
    std::string playing = changedFrom(first("rt_gsn"));
    ASSERT_FALSE(playing.empty());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, 0));

    // ---- Opened on the playing service: OK tunes to it again and the banner names it. ----
    ASSERT_TRUE(openEditor());
    // The focused Select button (highlight colour) under the title, the list's frame and the help
    // bar's row along the bottom (the 1280 x 720 layout drawn on the 1920 x 1080 output).
    EXPECT_TRUE(screenShows("channel_list_editor.png", "66,138,400,192~f0a830 66,690,1860,940~f2f2f2 45,960,1875,1025~1e3352"))
        << "the editor with its detail panel";
    EXPECT_EQ(playing, selectAndReadBanner());
    EXPECT_EQ(playing, first("rt_gsn"));

    // ---- "down" then OK: the next service of the list plays. ----
    ASSERT_TRUE(openEditor());
    press(kDown);
    std::string next = selectAndReadBanner();
    ASSERT_FALSE(next.empty());
    EXPECT_NE(playing, next);
    EXPECT_EQ(next, changedFrom(playing));

    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
