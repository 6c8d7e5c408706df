// The channel list editor in the running receiver on the demo broadcast, driven by keys at the
// simulated remote: "menu", "down" and OK on the main menu's second entry open it on the playing
// service (its screen with the focused Select button and the detail panel read with PIL); OK on
// Select tunes to the highlighted service and shows the banner; "down" then OK tunes to the next
// one; a name changed in the editor is written when it closes and comes back after a restart.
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
    // Whether the editor shows its function button `n` (0 Select ... 4 Favourites, in a row under
    // the title) focused, in the highlight colour, once the screen has caught up.
    bool buttonFocused(int n) {
        int left = (40 + n * 242) * 3 / 2 + 6, right = left + 336;
        return screenShows("channel_list_button.png", std::to_string(left) + ",138," + std::to_string(right) + ",192~f0a830");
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

TEST_F(ChannelListKeysOnAir, OpensOnThePlayingServiceSelectsAndKeepsARename) {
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

    // ---- A rename: Edit name, "2" on the first letter, OK; then Select shows the new name. The
    // remote drops a key while the same key still waits in its queue (no build-up of keys), so a
    // key pressed twice is pressed again only once the first has moved the focus. ----
    ASSERT_TRUE(openEditor());
    ASSERT_TRUE(buttonFocused(0));
    press(kRight);
    ASSERT_TRUE(buttonFocused(1));
    press(kRight);
    ASSERT_TRUE(buttonFocused(2));
    press(kSelect);
    press(2);
    press(kSelect);
    press(kLeft);
    ASSERT_TRUE(buttonFocused(1));
    press(kLeft);
    ASSERT_TRUE(buttonFocused(0));
    std::string renamed = selectAndReadBanner();
    ASSERT_FALSE(renamed.empty());
    EXPECT_NE(next, renamed);
    EXPECT_EQ(next.substr(1), renamed.substr(1)) << "only the first letter changed";

    // ---- After a restart the editor still lists the new name. ----
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntil("rt_gss", [&](const std::string& s) { return s == "0" || s == "2"; }, 30));
    ASSERT_TRUE(openEditor());
    EXPECT_EQ(renamed, selectAndReadBanner());
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
