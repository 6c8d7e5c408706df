// The timers list, the timer editor and the recording settings in the running receiver on the
// demo broadcast, a USB stick as the recording drive, driven with the keys: the timers key opens
// "Timers" with the instant recording in progress first; yellow opens "Add timer" (a new timer
// five minutes from now, an hour long: "60 mins"), green books it (the recording profile's
// timers list and editor) and the list shows both; red on the recording offers " Delete Timer ",
// which deletes the timer and stops the recording. A booking still waiting for its broadcast has a
// row of its own; an order chosen with blue is written to block 100 once, when the list closes
// (read back by the preferences' python reader), an unchanged one never. The settings menu's
// "Recordings" opens "Recording configuration": leaving it unchanged leaves the preferences'
// block 100 byte for byte as it was; the HD setting alone writes it and restarts the time-shift;
// a watershed time of 24:00 is refused with the prompt once (exit then closes nothing), 23:59 is
// taken. The editor refuses typed times each with its message and stores an accepted one in UTC
// as python's zoneinfo gives it for Europe/London. Screens are saved with screen_png and read
// with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/LondonZoneinfo.h"

#include <cctype>
#include <fstream>
#include <regex>
#include <string>

namespace timersandsettingstest {

using namespace pcremote;

// Places on the 1920 x 1080 output, from the layouts' 1280 x 720 rectangles (times 1.5), with the
// designs' colours (tools/make-svg-layouts.py): the title band (28,28 1224 x 48, #22477A).
const std::string kTitleBand = "60,50,1860,110~22477a*20000@8";
// The help bar's texts (40,630 1200 x 64).
const std::string kHelpBarText = "60,945,1860,1041~f2f2f2*200";
// The timers list (279): row i at 40,128+40i, 1170 x 36; its name from x 82, its times to 1056.
std::string row(int i, const std::string& check) {
    const int top = (128 + 40 * i) * 3 / 2;
    return "60," + std::to_string(top) + ",1815," + std::to_string(top + 54) + (check[0] == '!' ? "" : "~") + check + "@8";
}
// Inside the row's frame (the button's edges left out).
std::string rowInside(int i, const std::string& check) {
    const int top = (128 + 40 * i) * 3 / 2;
    return "69," + std::to_string(top + 5) + ",1806," + std::to_string(top + 49) + check + "@8";
}
// The row's name and times.
std::string rowText(int i, const std::string& check) {
    const int top = (128 + 40 * i) * 3 / 2;
    return "123," + std::to_string(top) + ",1584," + std::to_string(top + 54) + "~" + check;
}
// The timer editor (97): labels at x 80 (320 wide), values at x 420 (640 wide), rows from y 96
// 52 apart; the channel's chooser (row 1, 420,148 640 x 40) has the focus when it opens.
const std::string kEditorChannelFocused = "633,225,1587,270~f0a830*20000@8";
const std::string kEditorLabels = "120,144,600,924~f2f2f2*700";
const std::string kEditorValues = "630,144,1590,924~f2f2f2*800";
// The recording settings (281): labels at x 100 (400 wide), choosers at x 520 (660 wide), rows
// from y 92 44 apart; the first row's chooser (520,94 660 x 40) has the focus when it opens.
const std::string kSettingsFirstFocused = "783,144,1767,198~f0a830*20000@8";
const std::string kSettingsLabels = "150,138,750,930~f2f2f2*1000";
const std::string kSettingsValues = "780,204,1770,930~f2f2f2*500";
// A message prompt's title band (the prompt lies over the screen's lower part; measured on the
// saved screens).
const std::string kPromptPanel = "200,765,1700,845~22477a*20000@8";
// The messages of the refused timers list (measured on the saved screens): 248 has two lines, the
// second under the band, and an "OK" button; the timed 296 has one line in the band and nothing
// under it.
const std::string kNoChannelsText = "200,775,1700,835~f2f2f2*300 200,850,1700,900~f2f2f2*200 810,930,1110,990~f0a830*5000@8";
const std::string kDriveFailedText = "200,775,1700,835~f2f2f2*300 200,850,1700,1000!f2f2f2 200,850,1700,1000!f0a830@8";

class TimersAndSettingsOnAir : public DemoAppOnAirTest {
protected:
    std::string lineAfter(const std::string& prefix, size_t from, int seconds) {
        if (!receiver->waitFor(prefix, seconds, from)) return std::string();
        size_t at = receiver->seen().find(prefix, from) + prefix.size();
        return receiver->seen().substr(at, receiver->seen().find('\n', at) - at);
    }
    // The preferences block as the data store holds it, in hexadecimal.
    std::string dump() {
        const size_t from = receiver->mark();
        receiver->type("NVDS_DUMP 100\n");
        return lineAfter("nvds_debug: client 100 key 0: ", from, 60);
    }
    // A 32-bit little-endian field of the dumped block ("<n> bytes <hex>").
    static int field(const std::string& dumped, int offset) {
        const size_t hex = dumped.find(" bytes ");
        if (hex == std::string::npos) return -1;
        unsigned value = 0;
        for (int i = 3; i >= 0; --i) value = value << 8 | unsigned(std::stoul(dumped.substr(hex + 7 + size_t(offset + i) * 2, 2), nullptr, 16));
        return int(value);
    }
    // From the picture: the settings menu, then its "Recordings" entry.
    bool openRecordingSettings() {
        if (!openFromMainMenu(2, "app/demoappscreens: menu 10 opens\n")) return false;
        if (!focusEntry(10, kUp, 34)) return false;
        size_t from = receiver->mark();
        press(kSelect);
        return receiver->waitFor("app/dvrconfigurationdialog: opens: ", 60, from);
    }
};

TEST_F(TimersAndSettingsOnAir, TheTimersListAddsATimerAndRedDeletesTheRecordingOne) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick());

    // ---- An instant recording of the programme on air, its dialog closed. ----
    size_t from = receiver->mark();
    press(kRecord);
    ASSERT_TRUE(receiver->waitFor("app/instantrecorddialog: reminder ", 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(" records on tuner ", 120, from)) << receiver->seen().substr(from);
    holdTimers(true);
    from = receiver->mark();
    receiver->type("timers_advance 7100\n");
    ASSERT_TRUE(receiver->waitFor("app/instantrecorddialog: closes with ", 60, from)) << receiver->seen().substr(from);
    holdTimers(false);

    // ---- "timers": the list with the recording. ----
    from = receiver->mark();
    press(kTimers);
    EXPECT_EQ("1 timers listed", lineAfter("app/recordlistdialog: timers list opens: ", from, 60)) << receiver->seen().substr(from);
    // The recording's row selected from the start, one button across the row with no plates of
    // the texts on it; the next row empty (the list's track).
    EXPECT_TRUE(screenShows("timers_list_open.png", kTitleBand + " " + row(0, "f0a830*40000") + " " + rowInside(0, "!14233a") + " " + rowText(0, "1a1a1a*400") + " " +
                                                        row(1, "!1e3352")))
        << "the timers list opens with its first row selected";

    // ---- "yellow": "Add timer", an hour from five minutes on; "green" books it. ----
    from = receiver->mark();
    press(kYellow);
    EXPECT_NE(std::string::npos, lineAfter("app/recordlisteditdialog: new timer ", from, 60).find(" rows to focus, time")) << receiver->seen().substr(from);
    // Title, the rows' labels and values, "60 mins" among them, the help bar's two buttons.
    EXPECT_TRUE(screenShows("timers_add.png", kTitleBand + " " + kEditorChannelFocused + " " + kEditorLabels + " " + kEditorValues + " " + kHelpBarText))
        << "the timer editor shows";
    // The programme on air is being recorded on this channel: the new timer goes to 08:00-09:00
    // (the start row is the fourth), each digit once the one before has been taken.
    for (int i = 0; i < 3; ++i) ASSERT_FALSE(pressFor(kDown, "app/recordlisteditdialog: focus on row ").empty());
    std::string reads;
    for (int d : {0, 8, 0, 0}) reads = pressFor(d, "app/recordlisteditdialog: row 4 reads ");
    EXPECT_EQ("08:00, 23h 05m", reads) << "the end before the start: the next day";
    ASSERT_FALSE(pressFor(kDown, "app/recordlisteditdialog: focus on row ").empty());
    for (int d : {0, 9, 0, 1}) reads = pressFor(d, "app/recordlisteditdialog: row 5 reads ");
    EXPECT_EQ("09:01, 1h 01m", reads) << "an hour and a minute";
    from = receiver->mark();
    press(kGreen);
    EXPECT_TRUE(receiver->waitFor("app/freeviewplayback/freeviewplaybackrecordlisteditdialog: new timer stored", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ("saved", lineAfter("app/freeviewplayback/timersdialog: new timer: ", from, 60));
    // Two rows: the recording (its mark) on top, the new timer under it.
    EXPECT_TRUE(screenShows("timers_list.png", row(0, "f0a830*40000") + " " + rowInside(0, "!14233a") + " " + row(1, "1e3352*40000") + " " +
                                                   rowInside(1, "!14233a") + " " + rowText(1, "f2f2f2*200") + " " + row(2, "!1e3352")))
        << "the list shows the recording and the new timer";

    // ---- "red" on the recording: its options, " Delete Timer " first; OK deletes the timer and
    // stops the recording. ----
    from = receiver->mark();
    press(kRed);
    // The options' title band over the list (layout 87: 252,142 776 x 48).
    EXPECT_TRUE(screenShows("timers_delete_options.png", "380,215,1540,283~22477a*20000@8")) << "the options show";
    from = receiver->mark();
    press(kSelect);
    EXPECT_NE(std::string::npos, lineAfter("app/freeviewplayback/timersdialog: recording ", from, 60).find("stopped: yes")) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/freeviewplayback/timersdialog: timer deleted: reminder ", 60, from)) << receiver->seen().substr(from);

    // ---- "exit": back to live viewing. ----
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/freeviewplayback/freeviewplaybackdialognavigator: timers list closed with 1", 60, from)) << receiver->seen().substr(from);
}

// Two bookings made at the console: Garden Hour's ninth part (its broadcast known: a reminder)
// and a programme the schedule does not hold yet (a booking waiting for its events): the timers
// list shows a row for each. Opened and closed unchanged it writes nothing; a new order from blue
// is written once, when the list closes, and read back from block 100 by the preferences' own
// python reader.
TEST_F(TimersAndSettingsOnAir, ABookingWaitingForItsEventsIsListedAndANewOrderIsWrittenOnce) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick());
    for (const std::string crid : {"crid://demo.quolt.tv/series1/9", "crid://demo.quolt.tv/coming-soon"}) {
        const size_t asked = receiver->mark();
        receiver->type("BOOK " + crid + "\n");
        EXPECT_EQ("booked", lineAfter("BOOK: " + crid + ": ", asked, 60)) << receiver->seen().substr(asked);
    }
    const size_t waiting = receiver->mark();
    receiver->type("BOOKINFO crid://demo.quolt.tv/coming-soon\n");
    EXPECT_NE(std::string::npos, lineAfter("BOOKINFO: crid://demo.quolt.tv/coming-soon: ", waiting, 60).find(" reminders 0"))
        << "no broadcast known yet";
    const std::string before = dump();
    ASSERT_NE(std::string::npos, before.find(" bytes ")) << before;

    // ---- Opened: a row for each booking; closed unchanged: nothing written. ----
    size_t from = receiver->mark();
    press(kTimers);
    const std::string opened = lineAfter("app/freeviewplayback/timersdialog: timers: ", from, 60);
    EXPECT_EQ(0u, opened.find("2 rows, sort ")) << receiver->seen().substr(from);
    const int sort = opened.empty() ? -1 : std::atoi(opened.c_str() + opened.find("sort ") + 5);
    EXPECT_TRUE(screenShows("timers_waiting_booking.png", row(0, "f0a830*40000") + " " + rowText(0, "1a1a1a*300") + " " + row(1, "1e3352*40000") + " " +
                                                              rowText(1, "f2f2f2*200") + " " + row(2, "!1e3352")))
        << "two rows, the first selected";
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/freeviewplayback/freeviewplaybackdialognavigator: timers list closed with ", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(0, count("sort type ", from)) << "an unchanged order is not written";
    EXPECT_EQ(before, dump()) << "block 100 byte for byte";

    // ---- Blue, another order; the list closed: written once. ----
    from = receiver->mark();
    press(kTimers);
    ASSERT_FALSE(lineAfter("app/freeviewplayback/timersdialog: timers: ", from, 60).empty()) << receiver->seen().substr(from);
    press(kBlue);
    press(kDown);
    const std::string chosen = pressFor(kSelect, "app/freeviewplayback/timersdialog: sort chosen: ");
    ASSERT_FALSE(chosen.empty()) << receiver->seen().substr(from);
    const int order = std::atoi(chosen.c_str());
    EXPECT_NE(sort, order) << "the next order";
    press(kExit);
    EXPECT_EQ("yes", lineAfter("app/freeviewplayback/timersdialog: sort type " + std::to_string(order) + " written: ", from, 60))
        << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("timers list closed with ", 60, from));
    EXPECT_EQ(1, count("app/freeviewplayback/timersdialog: sort type ", from)) << "written once";

    // Block 100 through the preferences' reader: the order, and nothing else changed.
    const std::string after = dump();
    const std::string hex = after.substr(after.find(" bytes ") + 7);
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size() && std::isxdigit(static_cast<unsigned char>(hex[i])); i += 2) bytes.push_back(char(std::stoul(hex.substr(i, 2), nullptr, 16)));
    std::ofstream(root + "/block100.bin", std::ios::binary) << bytes;
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/app/peers/read_preferences.py", root + "/block100.bin " + root + "/block100.txt"));
    std::ifstream fields(root + "/block100.txt");
    std::string line, read;
    while (std::getline(fields, line)) {
        if (line.compare(0, 15, "timersSortType=") == 0) read = line.substr(15);
    }
    EXPECT_EQ(std::to_string(order), read);
    EXPECT_EQ(before.size(), after.size());
}

TEST_F(TimersAndSettingsOnAir, RecordingSettingsWriteOnlyWhatChangedAndRefuseABadWatershed) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick());
    const std::string before = dump();
    ASSERT_NE(std::string::npos, before.find(" bytes ")) << before;

    // ---- Opened and left with "exit": nothing written. ----
    ASSERT_TRUE(openRecordingSettings()) << receiver->seen();
    EXPECT_TRUE(screenShows("dvr_settings.png", kTitleBand + " " + kSettingsFirstFocused + " " + kSettingsLabels + " " + kSettingsValues))
        << "the recording settings show";
    size_t from = receiver->mark();
    press(kExit);
    EXPECT_EQ("1: nothing changed", lineAfter("app/dvrconfigurationdialog: closes with ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(before, dump()) << "block 100 byte for byte";

    // ---- The HD setting alone (up wraps to its row): written, the time-shift restarted. ----
    ASSERT_TRUE(openRecordingSettings()) << receiver->seen();
    press(kUp);
    from = receiver->mark();
    press(kRight);
    EXPECT_EQ("0", lineAfter("app/dvrconfigurationdialog: row 11: ", from, 60)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kExit);
    EXPECT_EQ("1: settings written (yes), time-shift restarted", lineAfter("app/dvrconfigurationdialog: closes with ", from, 60))
        << receiver->seen().substr(from);
    const std::string afterHd = dump();
    EXPECT_NE(before, afterHd);
    EXPECT_EQ(2, field(before, 216)) << "HD: ask each time by default";
    EXPECT_EQ(0, field(afterHd, 216)) << "HD: never (right wraps from the last choice)";

    // ---- The watershed: OK and the PIN unlock it; an hour of 24 is not taken, 29:00 is refused
    // once on the way out, 23:59 taken. ----
    ASSERT_TRUE(openRecordingSettings()) << receiver->seen();
    std::string row;
    for (int i = 0; i < 5; ++i) row = pressFor(kDown, "app/dvrconfigurationdialog: focus on row ");
    EXPECT_EQ("8", row) << "the watershed's from (the hidden unplayed row skipped)";
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(typePin("0000")) << receiver->seen().substr(from);
    EXPECT_EQ("unlocked", lineAfter("app/dvrconfigurationdialog: watershed ", from, 60)) << receiver->seen().substr(from);
    std::string reads;
    for (int d : {2, 4}) reads = pressFor(d, "app/dvrconfigurationdialog: row 8 reads ");
    EXPECT_EQ("20:00", reads) << "the time field takes no hour beyond 23 digit by digit";
    // The rest of the field (the cursor back at its start), then 19:00 and a 2 over its first
    // digit: the field holds 29:00, which only the way out refuses.
    for (int d : {0, 0, 0, 1, 9, 0, 0, 2}) reads = pressFor(d, "app/dvrconfigurationdialog: row 8 reads ");
    EXPECT_EQ("29:00", reads);
    from = receiver->mark();
    press(kExit);
    EXPECT_EQ("29:00-00:00 refused", lineAfter("app/dvrconfigurationdialog: watershed ", from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("dvr_settings_refused.png", kPromptPanel)) << "the prompt shows";
    press(kSelect);
    // The exit key is not passed on while the dialog stays: the prompt does not come again.
    from = receiver->mark();
    receiver->type("timers_advance 3000\n");
    receiver->waitFor("nothing-expected", 3, from);
    EXPECT_EQ(1, count("app/dvrconfigurationdialog: watershed 29:00-00:00 refused", 0)) << receiver->seen().substr(from);
    // The field as typed, its cursor back at its start after the prompt.
    for (int d : {2, 3, 5, 9}) reads = pressFor(d, "app/dvrconfigurationdialog: row 8 reads ");
    EXPECT_EQ("23:59", reads);
    from = receiver->mark();
    press(kExit);
    EXPECT_EQ("1: settings written (yes), time-shift restarted", lineAfter("app/dvrconfigurationdialog: closes with ", from, 60))
        << receiver->seen().substr(from);
    EXPECT_EQ(23 * 60 + 59, field(dump(), 196)) << "watershed from";
}

// A stick of 2 GB: the time-shift's reserve of half an hour (900 MB) fits, that of 2 hours
// (3.6 GB) does not, and there is no recording to discard: raised to 2 hours, the way out shows
// 714 (for 8 s), puts the maximum back at half an hour and keeps the settings open; leaving again
// then writes nothing.
TEST_F(TimersAndSettingsOnAir, ARaisedTimeshiftMaximumWithoutRoomOnTheStickIsPutBack) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick("2097152"));
    ASSERT_TRUE(openRecordingSettings()) << receiver->seen();
    std::string row;
    for (int i = 0; i < 2; ++i) row = pressFor(kDown, "app/dvrconfigurationdialog: focus on row ");
    EXPECT_EQ("2", row) << "the maximum time-shift";
    std::string value;
    for (int i = 0; i < 3; ++i) value = pressFor(kRight, "app/dvrconfigurationdialog: row 2: ");
    EXPECT_EQ("120", value);
    holdTimers(true);
    size_t from = receiver->mark();
    press(kExit);
    EXPECT_EQ("120 refused: no room", lineAfter("app/dvrconfigurationdialog: maximum time-shift ", from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("dvr_settings_no_room.png", kPromptPanel, nullptr, false)) << "the prompt shows";
    // The prompt closes by itself.
    from = receiver->mark();
    receiver->type("timers_advance 8100\n");
    EXPECT_EQ("30", lineAfter("app/dvrconfigurationdialog: maximum time-shift back to ", from, 60)) << receiver->seen().substr(from);
    holdTimers(false);
    from = receiver->mark();
    press(kExit);
    EXPECT_EQ("1: nothing changed", lineAfter("app/dvrconfigurationdialog: closes with ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(30, field(dump(), 204)) << "the maximum time-shift as it was";
}

// The timers codes refused on air: the timers key's code (42) with a ready stick and no channels
// yet gives "No channels have been added yet." (248); the main menu's code (43) without a
// recording drive gives the drive failure (296). Neither opens the timers list.
TEST_F(TimersAndSettingsOnAir, TimersCodesWithoutChannelsOrWithoutADriveAreRefused) {
    for (const std::string& command : {"mkdir -p '" + root + "/stick/DVR/RECS'", "QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'",
                                       "sed -i 's/^size_kb=.*/size_kb=16777216/' '" + root + "/sys/quolt/block/sdb1'"}) {
        ASSERT_EQ(0, system(command.c_str())) << command;
    }
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR module status 0", 120, 0)) << "the stick is the recording drive";
    const std::string navigator = "app/freeviewplayback/freeviewplaybackdialognavigator: ";
    size_t from = receiver->mark();
    receiver->type("NAVIGATE 42\n");
    ASSERT_TRUE(receiver->waitFor(navigator + "no timers list: no channels\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("): No channels have been added yet.", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("timers_no_channels.png", kPromptPanel + " " + kNoChannelsText)) << "the message shows";
    press(kSelect);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/recordlistdialog: timers list opens", from));
    receiver.reset();

    // Started again with the stick taken out: no recording drive.
    ASSERT_EQ(0, system(("QUOLT_ROOT='" + root + "' quolt-usb unplug sdb").c_str()));
    ASSERT_NO_FATAL_FAILURE(start());
    from = receiver->mark();
    holdTimers(true);
    receiver->type("NAVIGATE 43\n");
    ASSERT_TRUE(receiver->waitFor(navigator + "no timers list: the drive failed\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("): Hard drive initialisation failed.", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("timers_drive_failed.png", kPromptPanel + " " + kDriveFailedText, nullptr, false)) << "the message shows";
    holdTimers(false);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/recordlistdialog: timers list opens", from));
}

// The editor's checks of typed times, under TZ Europe/London on the broadcast clock (Monday
// 14/12/2026 06:00): each refusal with its message, the editor staying until red; the accepted
// 23:30 to 00:30 stored ending the next day, both times in UTC as python's zoneinfo gives them.
TEST_F(TimersAndSettingsOnAir, TheEditorsChecksOfTypedTimesUnderLondonTime) {
    testsupport::LondonTz london;
    const std::vector<unsigned> accepted = testsupport::londonUtc({{{2026, 12, 14, 23, 30}}, {{2026, 12, 15, 0, 30}}});
    ASSERT_EQ(2u, accepted.size()) << "python's zoneinfo";
    ASSERT_NO_FATAL_FAILURE(watchWithStick());
    size_t from = receiver->mark();
    press(kTimers);
    ASSERT_FALSE(lineAfter("app/recordlistdialog: timers list opens: ", from, 60).empty()) << receiver->seen().substr(from);

    const int down = kDown;
    struct Case {
        const char* what;
        std::vector<int> keys;  // from the channel row
        const char* message;    // empty: stored
    } cases[] = {
        {"equal times", {down, down, down, 2, 0, 0, 0, down, 2, 0, 0, 0}, "The end time must be later than the start time."},
        {"a start that has passed", {down, down, down, 0, 5, 0, 0, down, 0, 5, 3, 0}, "Please enter a date and time in the future."},
        {"an end beyond 31 days", {down, down, 1, 6, 0, 1, 2, 0, 2, 7, down, 2, 0, 0, 0, down, 2, 1, 0, 0}, "Timers must start and end in the next 31 days."},
        {"day 00", {down, down, 0, 0, 1, 2, 2, 0, 2, 6}, "The entered time is not valid."},
        {"23:30 to 00:30 ends the next day", {down, down, down, 2, 3, 3, 0, down, 0, 0, 3, 0}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        from = receiver->mark();
        press(kYellow);
        ASSERT_FALSE(lineAfter("app/recordlisteditdialog: new timer ", from, 60).empty()) << receiver->seen().substr(from);
        for (int k : c.keys) {
            if (k == down) ASSERT_FALSE(pressFor(kDown, "app/recordlisteditdialog: focus on row ").empty());
            else ASSERT_FALSE(pressFor(k, "app/recordlisteditdialog: row ").empty()) << k;
        }
        from = receiver->mark();
        press(kGreen);
        if (c.message[0] == 0) {
            EXPECT_TRUE(receiver->waitFor("app/freeviewplayback/freeviewplaybackrecordlisteditdialog: new timer stored", 60, from)) << receiver->seen().substr(from);
            continue;
        }
        const std::string shown = lineAfter("app/automessageprompt: prompt shows at ", from, 60);
        EXPECT_NE(std::string::npos, shown.find(std::string(": ") + c.message)) << shown;
        // OK closes the message; red then leaves the editor without saving.
        press(kSelect);
        from = receiver->mark();
        press(kRed);
        ASSERT_EQ("not saved", lineAfter("app/freeviewplayback/timersdialog: new timer: ", from, 60)) << receiver->seen().substr(from);
    }
    const size_t asked = receiver->mark();
    receiver->type("DUMPREMINFO\n");
    const std::string stored = lineAfter("DUMPREMINFO: reminder ", asked, 60);
    // Padded by the guard times, two minutes each by default.
    EXPECT_NE(std::string::npos, stored.find(" start " + std::to_string(accepted[0] - 120) + " end " + std::to_string(accepted[1] + 120) + " ")) << stored;
    press(kExit);
}

}  // namespace timersandsettingstest
