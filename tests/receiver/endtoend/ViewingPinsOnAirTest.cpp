// The user PIN in the running receiver, by keys at the simulated remote on the demo broadcast:
// a service locked in the channel list editor (behind the PIN) asks the PIN when a digit or
// "program_up" goes to it: the right PIN shows it, a wrong one shows "Wrong PIN" and leaves the
// service watched before. The parental settings' menu lock ("All menus") makes "menu" ask the PIN:
// a wrong one shows "Wrong PIN" and opens nothing, the right one opens the main menu. The PIN
// entry's screens are kept in the build tree and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <string>

namespace {

using namespace pcremote;

class ViewingPinsOnAir : public DemoAppOnAirTest {
protected:
    // The entry's screen (the 1280 x 720 layout on the 1920 x 1080 output): the panel's frame in
    // the middle of the picture, its title band and the light title text in it.
    bool pinEntryShows(const std::string& name, const std::string& more = "") {
        return screenShows(name, "663,540=6f8fc4 680,455,1240,523~22477a 696,467,1224,509~f2f2f2" + more);
    }
};

}  // namespace

TEST_F(ViewingPinsOnAir, ALockedServiceAndTheLockedMenuAskThePin) {
    // ---- "2": "Quolt Two" plays; the editor opens on it. ----
    watchNumberAfterScan(2, "Quolt Two");
    ASSERT_FALSE(HasFatalFailure());
    // Lock, the editor's fourth function button, asks the PIN first (once); it takes the
    // highlighted service, the one playing.
    lockWatchedService([&] { EXPECT_TRUE(pinEntryShows("pin_editor_lock.png")) << "the editor's PIN entry shows"; });
    ASSERT_FALSE(HasFatalFailure());
    std::string watched = "Quolt Two";

    // ---- Away from the locked service, and back by "program_up"... ----
    size_t from = receiver->mark();
    press(kProgramDown);
    std::string below = changedFrom(watched);
    ASSERT_FALSE(below.empty());
    from = receiver->mark();
    press(kProgramUp);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << "the locked service asks the PIN";
    EXPECT_TRUE(pinEntryShows("pin_locked_service.png")) << "the locked service's PIN entry shows";
    // ... a wrong PIN: "Wrong PIN" for a while, then the entry closes and the service stays.
    ASSERT_TRUE(typePin("1234"));
    // "Wrong PIN" (string 903) takes the digits' line for a while: the text the entry shows.
    EXPECT_EQ("Wrong PIN", lineAfter("app/passworddialog: wrong PIN shows ", from, 60));
    ASSERT_TRUE(receiver->waitFor("app/demoapp: PIN refused\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(below, first("rt_gsn")) << "a refused PIN leaves the service watched";
    // ... by a digit with the right PIN: the locked service plays.
    from = receiver->mark();
    press(2);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << "a digit to the locked service asks the PIN";
    ASSERT_TRUE(typePin("0000"));
    ASSERT_TRUE(receiver->waitFor("app/demoapp: PIN given\n", 60, from));
    EXPECT_EQ("Quolt Two", changedFrom(below));

    // ---- The menu lock: Settings, Configuration, its parental row behind the PIN, "All menus". ----
    from = receiver->mark();
    ASSERT_TRUE(openFromMainMenu(2, "app/demoappscreens: menu 10 opens\n")) << receiver->seen().substr(from);
    ASSERT_TRUE(focusEntry(10, kUp, 33)) << receiver->seen().substr(from);
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: opened with ", 60, from)) << receiver->seen().substr(from);
    for (int row = 1; row < 5; ++row) {
        ASSERT_FALSE(pressFor(kDown, "app/configurationdialog: help for mode ").empty()) << receiver->seen().substr(from);
    }
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(typePin("0000"));
    from = receiver->mark();
    press(kRight);
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: preferences written on leaving\n", 60, from)) << receiver->seen().substr(from);

    // ---- "menu" now asks the PIN: a wrong one opens nothing... ----
    from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(pinEntryShows("pin_menu.png")) << "the menu's PIN entry shows";
    ASSERT_TRUE(typePin("9999"));
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: wrong PIN shows ", 60, from));
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: navigation code 9: PIN not given\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("menu 9 opens", from));
    // ... the right one opens the main menu.
    from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(typePin("0000"));
    EXPECT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
