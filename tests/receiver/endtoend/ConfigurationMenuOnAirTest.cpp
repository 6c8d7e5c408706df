// The configuration menu in the running receiver, reached by keys at the simulated remote: "menu",
// then "Settings" and "Configuration"; a row changed, a channel type without services refused on
// leaving, "menu" back to the main menu, and the changed setting still there after a restart.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <chrono>
#include <string>
#include <thread>

namespace {

using namespace pcremote;

class ConfigurationMenuOnAir : public DemoAppOnAirTest {
protected:
    // A key pressed again: the remote takes the same key within 250 ms for a held key's repeat,
    // which the menus do not take, so a second press comes after that.
    void pressAgain(int rc) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        press(rc);
    }
    // From the picture: the main menu, its entry before the last ("Settings"), then the settings
    // menu's entry before the last ("Configuration"); the lists wrap from the first to the last.
    void openConfiguration() {
        size_t from = receiver->mark();
        press(kMenu);
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from));
        press(kUp);
        pressAgain(kUp);
        press(kSelect);
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 opens\n", 60, from)) << receiver->seen().substr(from);
        press(kUp);
        pressAgain(kUp);
        press(kSelect);
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 gave 33\n", 60, from)) << receiver->seen().substr(from);
        opened = lineAfter("app/configurationdialog: opened with ", from, 60);
    }
    std::string opened;
};

TEST_F(ConfigurationMenuOnAir, ARowChangedIsStoredAndARefusedChannelTypeIsTold) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());

    openConfiguration();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("10 rows, version UK-v1.29.0, auto standby 1", opened);
    // The menu over the whole screen (1920 x 1080): the focused first row (orange) at the top
    // left, the controls of the rows below it unfocused (blue) and no other row focused.
    EXPECT_TRUE(screenShows("configuration_menu.png", "60,138,1200,186~f0a830 513,200,1200,720~1e3352 60,200,1200,720!f0a830"))
        << "the configuration menu shows";

    // "Text only" (left from "Show all"); auto standby (the seventh row) one step right: "4 hours".
    size_t from = receiver->mark();
    press(kLeft);
    for (int row = 1; row < 7; ++row) pressAgain(kDown);
    press(kRight);
    press(kMenu);
    std::string prompt = lineAfter("app/configurationdialog: prompt: ", from, 60);
    EXPECT_EQ("You have chosen to display text channels only, but no channels of this type are available.", prompt);
    press(kSelect);
    EXPECT_TRUE(receiver->waitFor("app/configurationdialog: preferences written on leaving\n", 60, from));
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << "\"menu\" leads to the main menu";
    press(kExit);

    // The setting stays across a restart.
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    openConfiguration();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("10 rows, version UK-v1.29.0, auto standby 2", opened);
    from = receiver->mark();
    press(kPrevious);
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 opens\n", 60, from)) << "\"previous\" leads to the settings menu";
    EXPECT_EQ(std::string::npos, receiver->seen().find("preferences written on leaving", from)) << "an unchanged visit writes nothing";
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

}  // namespace
