// The window of a PC run (QUOLT_WINDOW=1, what tools/run-receiver.sh --window sets) under SDL's
// offscreen video driver: keys pressed on the window as SDL key events ("window_key") reach the
// receiver as the remote's keys through the IR input, and the window's pixels are display 0's
// picture ("window_png" saves both for one frame; the window is the display's size, 1920 x 1080).
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <cstdlib>
#include <string>

namespace {

class WindowOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        setenv("QUOLT_WINDOW", "1", 1);
        setenv("QUOLT_WINDOW_SIZE", "1920x1080", 1);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        DemoAppOnAirTest::SetUp();
    }
    void TearDown() override {
        DemoAppOnAirTest::TearDown();
        for (const char* name : {"QUOLT_WINDOW", "QUOLT_WINDOW_SIZE", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER"}) unsetenv(name);
    }
    // Presses the key on the window (an SDL key name) and waits until the window has sent it.
    void windowKey(const std::string& name, size_t from) {
        receiver->type("window_key " + name + "\n");
        ASSERT_TRUE(receiver->waitFor("window: key " + name + ", remote command ", 60, from)) << receiver->seen().substr(from);
    }
};

TEST_F(WindowOnAir, KeysOnTheWindowAreTheRemotesKeysAndItShowsDisplayZero) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(std::string::npos, receiver->seen().find("window: open, 1920 x 1080, video driver offscreen")) << receiver->seen();
    scan();
    ASSERT_FALSE(HasFatalFailure());

    // Page Up: programme up, through the remote's path (the key's name as the remote's table
    // gives it), and the banner of the service it changes to.
    const std::string before = first("rt_gsn");
    size_t from = receiver->mark();
    windowKey("PageUp", from);
    ASSERT_FALSE(HasFatalFailure());
    const std::string next = changedFrom(before);
    ASSERT_FALSE(next.empty()) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("[KeyProgramUp]", 60, from)) << receiver->seen().substr(from);
    const std::string banner = lineAfter("app/demoappscreens: banner shows ", from, 60);
    EXPECT_NE(std::string::npos, banner.find(next)) << banner;

    // M: the menu.
    from = receiver->mark();
    windowKey("M", from);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("[KeyMenu]", 60, from));
    const std::string mainMenu = "96,93,693,654~f0a830 96,93,693,654~1e3352 120,750,1800,1020!121f34";
    ASSERT_TRUE(screenShows("window_menu_screen.png", mainMenu)) << "the main menu is on display 0";

    // The window's pixels and display 0's picture of the same frame, kept among the screens.
    holdTimers(true);
    from = receiver->mark();
    receiver->type("window_png /window.png /display0.png\n");
    ASSERT_TRUE(receiver->waitFor("window: saved as ", 60, from)) << receiver->seen().substr(from);
    holdTimers(false);
    mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
    for (const char* name : {"window.png", "display0.png"}) {
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/window_menu_" + name;
        EXPECT_EQ(0, system(("cp '" + root + "/" + name + "' '" + kept + "'").c_str()));
    }
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/compare_screens.py",
                              root + "/window.png " + root + "/display0.png 0,0,1920,1080 same"));
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", root + "/window.png " + mainMenu));
}

}  // namespace
