// The timers list, the timer editor and the recording settings in the running receiver on the
// demo broadcast, a USB stick as the recording drive, driven with the keys: the timers key opens
// "Timers" with the instant recording in progress first; yellow opens "Add timer" (a new timer
// five minutes from now, an hour long: "60 mins"), green books it and the list shows both; red on
// the recording asks before it deletes the timer and stops the recording. The settings menu's
// "Recordings" opens "Recording configuration": leaving it unchanged leaves the preferences'
// block 100 byte for byte as it was; the HD setting alone writes it and restarts the time-shift;
// a watershed time of 24:00 is refused with the prompt once (exit then closes nothing), 23:59 is
// taken. Screens are saved with screen_png and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <regex>
#include <string>

namespace timersandsettingstest {

using namespace pcremote;

class TimersAndSettingsOnAir : public DemoAppOnAirTest {
protected:
    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }
    void watchWithStick() {
        run("mkdir -p '" + root + "/stick/DVR/RECS'");
        run("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
        run("sed -i 's/^size_kb=.*/size_kb=16777216/' '" + root + "/sys/quolt/block/sdb1'");
        ASSERT_NO_FATAL_FAILURE(watchOnBroadcastClock());
        ASSERT_NE(std::string::npos, receiver->seen().find("app/dvrhelper: DVR module status 0")) << "the stick is the recording drive";
    }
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
        return receiver->waitFor("app/DvrConfigurationDialog: opens: ", 60, from);
    }
    int count(const std::string& text, size_t from) {
        int n = 0;
        for (size_t at = receiver->seen().find(text, from); at != std::string::npos; at = receiver->seen().find(text, at + 1)) ++n;
        return n;
    }
};

TEST_F(TimersAndSettingsOnAir, DISABLED_TheTimersListAddsATimerAndRedDeletesTheRecordingOne) {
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

    // ---- "yellow": "Add timer", an hour from five minutes on; "green" books it. ----
    from = receiver->mark();
    press(kYellow);
    EXPECT_NE(std::string::npos, lineAfter("app/recordlisteditdialog: new timer ", from, 60).find(" rows to focus, time")) << receiver->seen().substr(from);
    // Title, the rows' labels and values, "60 mins" among them, the help bar's two buttons.
    EXPECT_TRUE(screenShows("timers_add.png", "60,54,1860,100~f2f2f2*300 120,150,600,900~f2f2f2*2000 680,150,1700,900~f2f2f2*2000 "
                                              "40,945,1860,1040~f2f2f2*200"))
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
    EXPECT_NE(std::string::npos, lineAfter("app/recordlisteditdialog: timer booked: ", from, 60).find("1 (reminder ")) << receiver->seen().substr(from);
    EXPECT_EQ("saved", lineAfter("app/recordlistdialog: new timer: ", from, 60));
    // Two rows: the recording (its mark) on top, the new timer under it.
    EXPECT_TRUE(screenShows("timers_list.png", "130,192,1100,246~1a1a1a*200 130,252,1100,306~f2f2f2*200 130,312,1100,366!f2f2f2"))
        << "the list shows the recording and the new timer";

    // ---- "red" on the recording: the question 166, "Yes" deletes it and stops the recording. ----
    from = receiver->mark();
    press(kRed);
    EXPECT_TRUE(screenShows("timers_delete_question.png", "200,760,1700,1000~f2f2f2*300")) << "the question shows";
    from = receiver->mark();
    press(kSelect);
    EXPECT_EQ("(recording): yes", lineAfter("app/recordlistdialog: delete timer 0 ", from, 60)) << receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, lineAfter("app/recordlistdialog: recording ", from, 60).find("stopped: yes")) << receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, lineAfter("app/recordlistdialog: timer 0 (reminder ", from, 60).find("removed")) << receiver->seen().substr(from);

    // ---- "exit": back to live viewing. ----
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/recordlistdialog: reminder list saved: yes", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: timers list closed with 1", 60, from)) << receiver->seen().substr(from);
}

TEST_F(TimersAndSettingsOnAir, DISABLED_RecordingSettingsWriteOnlyWhatChangedAndRefuseABadWatershed) {
    ASSERT_NO_FATAL_FAILURE(watchWithStick());
    const std::string before = dump();
    ASSERT_NE(std::string::npos, before.find(" bytes ")) << before;

    // ---- Opened and left with "exit": nothing written. ----
    ASSERT_TRUE(openRecordingSettings()) << receiver->seen();
    EXPECT_TRUE(screenShows("dvr_settings.png", "60,54,1860,100~f2f2f2*300 140,140,760,900~f2f2f2*2000 780,140,1770,900~f2f2f2*2000"))
        << "the recording settings show";
    size_t from = receiver->mark();
    press(kExit);
    EXPECT_EQ("1: nothing changed", lineAfter("app/DvrConfigurationDialog: closes with ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(before, dump()) << "block 100 byte for byte";

    // ---- The HD setting alone (up wraps to its row): written, the time-shift restarted. ----
    ASSERT_TRUE(openRecordingSettings()) << receiver->seen();
    press(kUp);
    from = receiver->mark();
    press(kRight);
    EXPECT_EQ("0", lineAfter("app/DvrConfigurationDialog: row 11: ", from, 60)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kExit);
    EXPECT_EQ("1: settings written (yes), time-shift restarted", lineAfter("app/DvrConfigurationDialog: closes with ", from, 60))
        << receiver->seen().substr(from);
    const std::string afterHd = dump();
    EXPECT_NE(before, afterHd);
    EXPECT_EQ(2, field(before, 216)) << "HD: ask each time by default";
    EXPECT_EQ(0, field(afterHd, 216)) << "HD: never (right wraps from the last choice)";

    // ---- The watershed: OK and the PIN unlock it; 24:00 is refused once, 23:59 taken. ----
    ASSERT_TRUE(openRecordingSettings()) << receiver->seen();
    std::string row;
    for (int i = 0; i < 5; ++i) row = pressFor(kDown, "app/DvrConfigurationDialog: focus on row ");
    EXPECT_EQ("8", row) << "the watershed's from (the hidden unplayed row skipped)";
    from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(typePin("0000")) << receiver->seen().substr(from);
    EXPECT_EQ("unlocked", lineAfter("app/DvrConfigurationDialog: watershed ", from, 60)) << receiver->seen().substr(from);
    std::string reads;
    for (int d : {2, 4, 0, 0}) reads = pressFor(d, "app/DvrConfigurationDialog: row 8 reads ");
    EXPECT_EQ("24:00", reads);
    from = receiver->mark();
    press(kExit);
    EXPECT_EQ("24:00-00:00 refused", lineAfter("app/DvrConfigurationDialog: watershed ", from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("dvr_settings_refused.png", "200,760,1700,1000~f2f2f2*300")) << "the prompt shows";
    press(kSelect);
    // The exit key is not passed on while the dialog stays: the prompt does not come again.
    from = receiver->mark();
    receiver->type("timers_advance 3000\n");
    receiver->waitFor("nothing-expected", 3, from);
    EXPECT_EQ(1, count("app/DvrConfigurationDialog: watershed 24:00-00:00 refused", 0)) << receiver->seen().substr(from);
    for (int d : {2, 3, 5, 9}) reads = pressFor(d, "app/DvrConfigurationDialog: row 8 reads ");
    EXPECT_EQ("23:59", reads);
    from = receiver->mark();
    press(kExit);
    EXPECT_EQ("1: settings written (yes), time-shift restarted", lineAfter("app/DvrConfigurationDialog: closes with ", from, 60))
        << receiver->seen().substr(from);
    EXPECT_EQ(23 * 60 + 59, field(dump(), 196)) << "watershed from";
}

}  // namespace timersandsettingstest
