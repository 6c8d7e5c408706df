// The upgrade options in the running receiver, reached by keys at the simulated remote: "menu",
// "Settings", "Configuration", then the "Receiver upgrade..." row. The options screen; "Start"
// with no USB drive ever connected closes without a message; a stick plugged in (without an
// upgrade file) makes the USB row active with its help and "Start" tells that no new software was
// found; the configuration menu's help bar follows the rows as the stick is plugged and unplugged;
// "Scan for upgrade" runs the internet search, whose cancel question ("exit", then "Yes") leads to
// the cancelled notice and the broadcast question and, after "Yes", to the over-air search, which
// without update monitors finds nothing; the service watched before plays again, and "exit" leaves
// the configuration menu. Keys during a running over-air search: "menu" closes the search and the
// options and leaves the configuration menu open; "exit" closes the search and the options and
// reaches the configuration menu, which closes and passes it on.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using namespace pcremote;

// The configuration menu's help bar (1920 x 1080): its second pane's text, or none.
const std::string kSecondHelpPane = "470,960,700,1030~f2f2f2";
const std::string kNoSecondHelpPane = "470,960,700,1030!f2f2f2";
// The upgrade search dialogs' title bar.
const std::string kSearchTitleBar = "400,228,1500,268~f0a830";

class UpgradeOptionsOnAir : public DemoAppOnAirTest {
protected:
    // A key, then the console line that shows its effect.
    void upgradeKeyThen(int rc, const std::string& line) {
        size_t from = receiver->mark();
        press(rc);
        ASSERT_TRUE(receiver->waitFor(line, 120, from)) << line;
    }
    // A row's key in the options: the options' own line and the configuration menu's help line.
    void upgradeRowThen(int rc, int row, int mode) {
        size_t from = receiver->mark();
        upgradeKeyThen(rc, "app/upgradeoptionsdialog: row " + std::to_string(row) + ", help mode " + std::to_string(mode) + "\n");
        ASSERT_TRUE(receiver->waitFor("app/configurationdialog: help for mode " + std::to_string(mode) + ",", 60, from)) << receiver->seen().substr(from);
    }
    // In the configuration menu from its first row: down to the fourth, "Receiver upgrade...".
    void upgradeFocusUpgradeRow() {
        for (int control : {2, 3, 4}) {
            upgradeKeyThen(kDown, "app/configurationdialog: focus on control " + std::to_string(control) + "\n");
            ASSERT_FALSE(HasFatalFailure());
        }
    }
    // With the configuration menu's "Receiver upgrade..." row focused: the upgrade options,
    // "Scan for upgrade", the internet search cancelled ("exit", "Yes"), "Yes" to the broadcast
    // question, until the over-air search runs: the dialog has started it and the download engine
    // searches the demo multiplexes (a search lasts minutes, so it is still running when this
    // returns). Gives where its output began.
    size_t overAirSearchRuns() {
        size_t from = receiver->mark();
        upgradeKeyThen(kSelect, "app/upgradeoptionsdialog: opened, automatic scanning 1, 0 removable devices\n");
        if (HasFatalFailure()) return from;
        upgradeRowThen(kDown, 1, 12);
        if (HasFatalFailure()) return from;
        press(kSelect);
        EXPECT_TRUE(receiver->waitFor("app/webupgradesearchdialog: opened", 120, from)) << receiver->seen().substr(from);
        press(kExit);
        EXPECT_TRUE(receiver->waitFor("app/webupgradesearchdialog: asks: ", 120, from)) << receiver->seen().substr(from);
        press(kSelect);
        EXPECT_TRUE(receiver->waitFor("app/upgradeoptionsdialog: prompt: Do you like to continue searching software upgrade over broadcast channels?\n", 120, from))
            << receiver->seen().substr(from);
        size_t question = receiver->mark();
        press(kRight);
        press(kSelect);
        // The dialog's line and the engine's, in either order (the search starts on the control
        // task while the dialog goes on).
        EXPECT_TRUE(receiver->waitFor("app/upgradesearchdialog: search started\n", 120, question)) << receiver->seen().substr(question);
        EXPECT_TRUE(receiver->waitFor("slx/updatemonitor: search of ", 120, question)) << receiver->seen().substr(question);
        return from;
    }
    // Scans, watches a service ("program_up" from whatever the scan left; watched is its name),
    // opens the configuration menu and moves down to its fourth row, "Receiver upgrade...".
    void watchAndFocusTheUpgradeRow(std::string& watched) {
        startAndWatch(watched);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, 0));
        openConfiguration();
        ASSERT_FALSE(HasFatalFailure());
        upgradeFocusUpgradeRow();
    }
};

TEST_F(UpgradeOptionsOnAir, OptionsUsbAndOverAirSearchByKeys) {
    std::string watched;
    watchAndFocusTheUpgradeRow(watched);
    ASSERT_FALSE(HasFatalFailure());
    // "select" on the fourth row, "Receiver upgrade...".
    upgradeKeyThen(kSelect, "app/upgradeoptionsdialog: opened, automatic scanning 1, 0 removable devices\n");
    ASSERT_FALSE(HasFatalFailure());
    // The dialog over the menu (1920 x 1080): the title bar and the focused first row orange, the
    // other two rows not focused.
    // The configuration menu's help bar below: two panes ("Select Auto Scan Option", "Exit").
    EXPECT_TRUE(screenShows("upgrade_options.png", "400,228,1500,268~f0a830 400,314,820,352~f0a830 400,375,820,470!f0a830 " + kSecondHelpPane))
        << "the upgrade options show";

    // No USB drive ever connected: the USB row shows only "Exit" as help, "Start" closes the
    // dialog without a message.
    upgradeRowThen(kUp, 2, 13);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(screenShows("upgrade_options_usb_exit_only.png", "400,435,820,470~f0a830 " + kNoSecondHelpPane)) << "one help pane";
    size_t from = receiver->mark();
    upgradeKeyThen(kSelect, "app/upgradeoptionsdialog: usb upgrade: done, file not found\n");
    ASSERT_FALSE(HasFatalFailure());
    upgradeKeyThen(kSelect, "app/upgradeoptionsdialog: opened, automatic scanning 1, 0 removable devices\n");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/upgradeoptionsdialog: prompt: ", from)) << "closed without a message";

    // A stick without an upgrade file: the USB row becomes active with the search help, and
    // "Start" says that no new software was found; the dialog stays.
    from = receiver->mark();
    // (With the DVR folder of a stick the receiver records to: no format question comes over the dialog.)
    ASSERT_EQ(0, system(("mkdir -p '" + root + "/stick/DVR/RECS' && QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'").c_str()));
    ASSERT_TRUE(receiver->waitFor("app/removabledevices: removable devices: 1\n", 120, from)) << receiver->seen().substr(from);
    upgradeRowThen(kUp, 2, 12);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(screenShows("upgrade_options_usb_stick.png", "400,435,820,470~f0a830 " + kSecondHelpPane)) << "the search help";
    upgradeKeyThen(kSelect, "app/upgradeoptionsdialog: prompt: No new software was found.\n");
    ASSERT_FALSE(HasFatalFailure());
    // The prompt's focused "OK" under the options, whose USB row has the focus.
    EXPECT_TRUE(screenShows("upgrade_options_no_usb_software.png", "815,935,1100,985~f0a830 400,435,820,470~f0a830")) << "the prompt over the options";
    // The prompt closed, the stick is pulled out: back on the USB row the help is "Exit" alone.
    from = receiver->mark();
    press(kSelect);
    ASSERT_EQ(0, system(("QUOLT_ROOT='" + root + "' quolt-usb unplug sdb").c_str()));
    ASSERT_TRUE(receiver->waitFor("app/removabledevices: removable devices: 0\n", 120, from)) << receiver->seen().substr(from);
    upgradeRowThen(kDown, 0, 11);
    ASSERT_FALSE(HasFatalFailure());
    upgradeRowThen(kUp, 2, 13);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(screenShows("upgrade_options_usb_unplugged.png", "400,435,820,470~f0a830 " + kNoSecondHelpPane)) << "one help pane again";
    upgradeRowThen(kUp, 1, 12);
    ASSERT_FALSE(HasFatalFailure());

    // "Scan for upgrade": the internet search first; "exit" asks whether to cancel ("Yes" first).
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/webupgradesearchdialog: opened", 120, from)) << receiver->seen().substr(from);
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/webupgradesearchdialog: asks: Do you want to cancel the software upgrade process?\n", 120, from))
        << receiver->seen().substr(from);
    // The question over the search dialog: its title bar orange, "Yes" (right) focused.
    EXPECT_TRUE(screenShows("upgrade_internet_cancel_question.png", kSearchTitleBar + " 960,935,1300,985~f0a830 620,935,960,985!f0a830"))
        << "the cancel question over the internet search";
    // "Yes": cancelled, the notice, then the broadcast question ("No" first).
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/upgradeoptionsdialog: internet search result 2\n", 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/upgradeoptionsdialog: notice: Software update over internet has been cancelled.\n", 60, from));
    ASSERT_TRUE(receiver->waitFor("app/upgradeoptionsdialog: prompt: Do you like to continue searching software upgrade over broadcast channels?\n", 120, from));
    EXPECT_TRUE(screenShows("upgrade_broadcast_question.png", "620,935,960,985~f0a830 960,935,1300,985!f0a830")) << "\"No\" focused";
    // "Yes": the over-air search.
    press(kRight);
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("app/upgradesearchdialog: search started\n", 120, from)) << receiver->seen().substr(from);
    // The search visits each multiplex of the demo broadcast in turn (the download engine looks
    // for an announced update on each, about 30 s a multiplex), finds nothing and says so; the
    // dialog closes 3 s later, and the options close after it.
    EXPECT_TRUE(receiver->waitFor("app/upgradesearchdialog: message: Completed searching for upgrade. \nNo new software was found.\n", 600, from));
    ASSERT_TRUE(receiver->waitFor("app/upgradeoptionsdialog: over-air search result 0\n", 120, from)) << receiver->seen().substr(from);
    // The service watched before plays again.
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60));
    EXPECT_EQ(watched, first("rt_gsn"));

    // "exit" leaves the configuration menu, the key passed on.
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/dialognavigator: configuration gave 1\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

// A running over-air search (the download engine busy with the demo multiplexes) left by keys.
// "menu": the search stops and closes, the options close after it, and the configuration menu
// stays open on the screen. "exit": the search and the options close and the same key reaches the
// configuration menu, which closes and passes it on; the service watched before plays again, so
// the search let tuner 0 go. That the second search starts at all shows the first was stopped:
// no new search starts while one runs.
TEST_F(UpgradeOptionsOnAir, KeysDuringARunningOverAirSearch) {
    std::string watched;
    watchAndFocusTheUpgradeRow(watched);
    ASSERT_FALSE(HasFatalFailure());

    // "menu" while the search runs.
    size_t searching = overAirSearchRuns();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(screenShows("upgrade_search_running.png", kSearchTitleBar)) << "the over-air search shows";
    size_t from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/upgradeoptionsdialog: over-air search result 0\n", 60, from)) << receiver->seen().substr(from);
    // The options closed: the menu's help is its own again.
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: help for mode 0, ", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/upgradesearchdialog: message: ", searching)) << "the search had not ended by itself";
    // The configuration menu alone: its rows (blue controls), no dialog title bar over it.
    EXPECT_TRUE(screenShows("upgrade_search_menu_key.png", "513,200,1200,720~1e3352 400,228,1500,268!f0a830"))
        << "the configuration menu stays open";
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/dialognavigator: configuration gave ", from)) << "the menu did not close";
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60));

    // "exit" while the next search runs (the menu's focus is still on the upgrade row).
    searching = overAirSearchRuns();
    ASSERT_FALSE(HasFatalFailure());
    from = receiver->mark();
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/upgradeoptionsdialog: over-air search result 0\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/configurationdialog: help for mode 0, ", 60, from)) << receiver->seen().substr(from);
    // Key passed on (1): the menu ended on the key itself, not by "menu" or "previous".
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: configuration gave 1\n", 60, from)) << receiver->seen().substr(from);
    const std::string after = receiver->seen().substr(from);
    EXPECT_LT(after.find("over-air search result 0"), after.find("help for mode 0, ")) << "the search closed before the options";
    EXPECT_LT(after.find("help for mode 0, "), after.find("configuration gave 1")) << "the options closed before the menu";
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/upgradesearchdialog: message: ", searching)) << "the search had not ended by itself";
    // Neither the menu nor a dialog over the picture.
    EXPECT_TRUE(screenShows("upgrade_search_exit_key.png", "513,200,1200,720!1e3352 400,228,1500,268!f0a830")) << "the menu closed";
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60));
    EXPECT_EQ(watched, first("rt_gsn"));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

}  // namespace
