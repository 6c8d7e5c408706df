// The recordings library and the playback banner in the running receiver on the demo broadcast: a
// USB stick plugged in before the start is the recording drive; two services are recorded from
// the console ("RECORD", "RECSTOP", "RECLIST"). The library key opens the "Recordings library"
// with one row per recording, the newest first, in the times form "dd/mm/yy  hh:mm    <length>";
// blue's "Sort by..." chooses "Start, oldest first", stored as the library closes;
// red, the PIN (the console's recordings are protected) and "Yes" delete the selected recording,
// whose files go from the stick; OK and "Play from
// start" ask for the playback of the other from 0 s. A recording chosen in the library plays, with
// the skip and trick-play keys; during its playback "info" holds the playback banner and "menu"
// opens the chapter options, and the library's "Manage chapters" plays from a mark. Without a stick the library key gives the drive-failure prompt
// 296. Screens are saved with screen_png and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace recordingslibrarytest {

using namespace pcremote;

class RecordingsLibraryOnAir : public DemoAppOnAirTest {
protected:
    void run(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }
    void plugStick() {
        // With the receiver's recordings folders: a stick without them is asked to be formatted.
        run("mkdir -p '" + root + "/stick/DVR/RECS'");
        run("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
    }
    // Started with the stick, scanned, and the first service of the first multiplex watched,
    // chosen at the console ("SERVICE", around the application's tuner manager).
    void watchAtTheConsole() {
        plugStick();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NO_FATAL_FAILURE(scan());
        receiver->type("SERVICE " + std::to_string(demobroadcast::demoPlan().multiplexes[0].services[0].lcn) + "\n");
        ASSERT_TRUE(receiver->waitForReplyOtherThan("rt_gvidpid", "0", 60));
    }
    std::string lineAfter(const std::string& prefix, size_t from, int seconds) {
        if (!receiver->waitFor(prefix, seconds, from)) return std::string();
        size_t at = receiver->seen().find(prefix, from) + prefix.size();
        return receiver->seen().substr(at, receiver->seen().find('\n', at) - at);
    }
    bool filesOf(const std::string& name) {
        DIR* dir = opendir((root + "/stick/DVR/RECS").c_str());
        if (dir == nullptr) return false;
        bool found = false;
        while (dirent* e = readdir(dir)) found = found || std::string(e->d_name).compare(0, name.size(), name) == 0;
        closedir(dir);
        return found;
    }
    void recordingInProgress(int& id, std::string& name);
    void stopAndDelete(int id, size_t from, const char* shot);
    // Watching at the console, two seconds of the service watched recorded: its id and unique
    // name, its files on the stick.
    void recordedOnTheStick(int& id, std::string& name) {
        ASSERT_NO_FATAL_FAILURE(watchAtTheConsole());
        id = recordFor(demobroadcast::demoPlan().multiplexes[0].services[0].lcn);
        ASSERT_GE(id, 0);
        for (const auto& r : recordings()) {
            if (r.first == id) name = r.second;
        }
        ASSERT_TRUE(filesOf(name));
    }
    // The speed the next key gives, as the helper logs it.
    std::string speedAfter(int rc) {
        const size_t from = receiver->mark();
        press(rc);
        return lineAfter("app/dvrhelper: playback speed ", from, 60);
    }
    // The skip the next key gives, as the helper logs it: the position before and the one asked.
    bool skipAfter(int rc, int seconds, int& was, int& now) {
        const size_t from = receiver->mark();
        press(rc);
        const std::string skipped = lineAfter("app/dvrhelper: skip " + std::to_string(seconds) + " s: ", from, 60);
        return std::sscanf(skipped.c_str(), "%d -> %d", &was, &now) == 2;
    }
    // The demo table's images on the screen (the OSD, display 0) within a minute; the last screen
    // is kept as `name`.
    bool iconsShown(const std::string& name, const std::string& images) {
        return displayPasses(name, 0, std::string(QUOLT_SOURCE_DIR) + "/tests/app/peers/icon_on_screen.py", std::string(QUOLT_DEMO_IMAGES_FONT) + " " + images);
    }
    // The stick plugged in, the receiver started and scanned, the first multiplex's first service
    // watched (its video running).
    void startWatchingOnTheStick() {
        plugStick();
        start();
        ASSERT_FALSE(HasFatalFailure());
        scan();
        ASSERT_FALSE(HasFatalFailure());
        const demobroadcast::Multiplex& mux = demobroadcast::demoPlan().multiplexes[0];
        ASSERT_GE(mux.services.size(), 2u);
        receiver->type("SERVICE " + std::to_string(mux.services[0].lcn) + "\n");
        ASSERT_TRUE(receiver->waitForReplyOtherThan("rt_gvidpid", "0", 60));
    }
    // Watching at the console, 45 s (or `seconds`) of the service watched recorded, and the library
    // opened with that one recording: its id, and the console line that tells its playback has
    // started.
    void recordedInTheLibrary(int& id, std::string& started, int seconds = 45) {
        ASSERT_NO_FATAL_FAILURE(watchAtTheConsole());
        id = recordFor(demobroadcast::demoPlan().multiplexes[0].services[0].lcn, seconds);
        ASSERT_GE(id, 0);
        started = "app/dvrhelper: DVR message: status 13, recording " + std::to_string(id) + ",";
        const size_t from = receiver->mark();
        press(kPlaylist);
        ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    }
    // "Play from start" on the selected recording, until its playback has started.
    void playFromTheStart(const std::string& started) {
        const size_t from = receiver->mark();
        ASSERT_TRUE(choosePlayOption(0));
        ASSERT_TRUE(receiver->waitFor(started, 60, from)) << receiver->seen().substr(from);
    }
    // The one recording in the library (see recordedInTheLibrary), played from its start.
    void playingFromTheStart(int& id, std::string& started, int seconds = 45) {
        ASSERT_NO_FATAL_FAILURE(recordedInTheLibrary(id, started, seconds));
        ASSERT_NO_FATAL_FAILURE(playFromTheStart(started));
    }
    // The position the playback has reached, as the playback banner that "info" opens shows it
    // (closed again with "exit"): the first one above 0 (a playback reports 0 until it runs);
    // -1 when no banner came.
    int playedOnTheBanner() {
        for (int tries = 0; tries < 40; ++tries) {
            const size_t asked = receiver->mark();
            press(kInfo);
            const std::string banner = lineAfter("app/playbackbanner: shows speed ", asked, 60);
            press(kExit);
            if (!receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, asked)) return -1;
            const size_t at = banner.find(" played ");
            if (at == std::string::npos) return -1;
            const int played = std::atoi(banner.c_str() + at + 8);
            if (played > 0) return played;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return 0;
    }
    // Whether the playback just asked to start at `seconds` runs from there: the banner's first
    // position is at it or a little after (the time the banner took to come), not from the start.
    ::testing::AssertionResult startsAt(int seconds) {
        const int played = playedOnTheBanner();
        if (played >= seconds && played <= seconds + 15) return ::testing::AssertionSuccess() << played << " s";
        return ::testing::AssertionFailure() << "asked from " << seconds << " s, the banner shows " << played << " s\n"
                                             << receiver->seen().substr(receiver->seen().size() > 4000 ? receiver->seen().size() - 4000 : 0);
    }
    // "stop" during a playback: the library again, with its one recording.
    ::testing::AssertionResult stoppedToTheLibrary() {
        const size_t from = receiver->mark();
        press(kStop);
        const std::string shows = lineAfter("app/playlistdialog: library shows ", from, 60);
        if (shows == "1 recordings") return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the library shows \"" << shows << "\"\n" << receiver->seen().substr(from);
    }
    // The play option at index chosen (choosePlayOption), as the play options log it.
    ::testing::AssertionResult playOptionChosen(int index) {
        const size_t from = receiver->mark();
        if (!choosePlayOption(index)) return ::testing::AssertionFailure() << "no play options\n" << receiver->seen().substr(from);
        const std::string chosen = lineAfter("app/playoptionsdialog: chosen ", from, 60);
        if (chosen == std::to_string(index)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "chosen \"" << chosen << "\"\n" << receiver->seen().substr(from);
    }
    // The chapter options of the menu key during playback: the button of `choice` (1 "Create new
    // chapter mark" to 4 "Back to previous chapter") focused, each move seen, and chosen; the
    // choice as the dialog logs it.
    std::string chapterOption(int choice) {
        const size_t from = receiver->mark();
        press(kMenu);
        if (lineAfter("app/buttoncolumndialog: focus on ", from, 60) != "1") return std::string();
        for (int i = 2; i <= choice; ++i) {
            if (pressFor(kDown, "app/buttoncolumndialog: focus on ") != std::to_string(i)) return std::string();
        }
        return pressFor(kSelect, "app/bookmarkselectiondialog: chosen ");
    }
    // The resume position of a recording's application record as python's struct reads it
    // (tests/app/peers/app_recording_data.py): the record follows the three-byte head of the area
    // the DVR keeps beside the recording's information ("<name>B.ADF"); -1 when it cannot be read.
    int storedResume(const std::string& name) {
        std::ifstream in(root + "/stick/DVR/RECSINFO/" + name + "B.ADF", std::ios::binary);
        std::string area((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (area.size() < 3 + 868) return -1;
        const std::string record = root + "/app-record.bin", fields = root + "/app-record.txt";
        std::ofstream(record, std::ios::binary) << area.substr(3, 868);
        if (system(("/usr/bin/python3 '" + std::string(QUOLT_SOURCE_DIR) + "/tests/app/peers/app_recording_data.py' read '" + record + "' '" +
                    fields + "'").c_str()) != 0)
            return -1;
        std::ifstream lines(fields);
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("resume=", 0) == 0) return std::atoi(line.c_str() + 7);
        }
        return -1;
    }
    // The library's title band (22477a) and its selected first row (f0a830) on the 1920 x 1080
    // output, and no status icon over the clock at the title's right end (the white glyph of its
    // key would lie under the clock's digits).
    bool libraryOnScreen(const std::string& name) {
        return screenShows(name, "60,50,1860,110~22477a*20000@8 60,190,1800,230~f0a830*40000@8 1760,100,1815,145!ffffff@8");
    }
};

}  // namespace recordingslibrarytest

using recordingslibrarytest::RecordingsLibraryOnAir;
using namespace pcremote;

TEST_F(RecordingsLibraryOnAir, WithoutADriveTheLibraryKeyGivesTheDriveFailure) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    const size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: the recordings library needs a ready drive", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("): Hard drive initialisation failed.", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/playlistdialog", from));
}

TEST_F(RecordingsLibraryOnAir, ListPlayBannerAndDelete) {
    ASSERT_NO_FATAL_FAILURE(watchAtTheConsole());
    const demobroadcast::Multiplex& mux = demobroadcast::demoPlan().multiplexes[0];
    // Both recorded from the multiplex watched.
    const int first = recordFor(mux.services[0].lcn);
    const int second = recordFor(mux.services[0].lcn);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    const auto listed = recordings();
    ASSERT_EQ(2u, listed.size());

    // The library: both, the newest first.
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("2 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(" " + std::to_string(second) + " " + std::to_string(first), lineAfter("app/playlistdialog: order 4/0:", from, 60));
    EXPECT_TRUE(libraryOnScreen("recordings_library.png"));

    // Blue: "Sort by..."; three down to "Start, oldest first": the oldest first, the newest still
    // selected.
    from = receiver->mark();
    press(kBlue);
    // Its first row, focused, where the library has its column titles.
    EXPECT_TRUE(screenShows("recordings_sort.png", "60,140,1800,185~f0a830*20000@8"));
    for (int i = 1; i <= 3; ++i) {
        const size_t down = receiver->mark();
        press(kDown);
        ASSERT_EQ(std::to_string(i), lineAfter("app/playlistsortdialog: selects ", down, 60)) << receiver->seen().substr(down);
    }
    press(kSelect);
    EXPECT_EQ("3", lineAfter("app/playlistsortdialog: chosen ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(" " + std::to_string(first) + " " + std::to_string(second), lineAfter("app/playlistdialog: order 3/0:", from, 60));

    // Red: the console's recordings are protected (their record says so): the PIN first; then
    // "Yes" deletes the selected (the newest), and its files go with it.
    std::string name;
    for (const auto& r : listed) {
        if (r.first == second) name = r.second;
    }
    ASSERT_TRUE(filesOf(name));
    from = receiver->mark();
    press(kRed);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(typePin("0000"));
    ASSERT_TRUE(receiver->waitFor("): Delete this recording?", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("recordings_library_delete.png", "640,300,1280,800~22477a*5000@8"));
    press(kSelect);  // "Yes" has the focus
    EXPECT_EQ(std::to_string(second) + " erased", lineAfter("app/playlistdialog: recording ", from, 60)) << receiver->seen().substr(from);
    EXPECT_FALSE(filesOf(name)) << "the recording's files are gone from the stick";
    EXPECT_EQ(1u, recordings().size());
    EXPECT_TRUE(libraryOnScreen("recordings_library_after_delete.png"));

    // OK opens the play options; OK on "Play from start" (focused) asks for the other from 0 s.
    from = receiver->mark();
    press(kSelect);
    EXPECT_TRUE(screenShows("recordings_play_options.png", "640,260,1280,780~f0a830*5000@8"));
    press(kSelect);
    EXPECT_EQ("0", lineAfter("app/playoptionsdialog: chosen ", from, 60));
    EXPECT_EQ(std::to_string(first) + " from 0 s", lineAfter("app/playlistdialog: plays recording ", from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: recordings library closed with 0", 60, from)) << receiver->seen().substr(from);
    // The order chosen is stored as the library closes.
    EXPECT_NE(std::string::npos, receiver->seen().find("app/playlistdialog: orders 3 and 0 stored", from));
}

// A drive that refuses to remove files (the simulated device's remove_fails attribute): red, the
// PIN and "Yes" end with prompt 609, the row and the files stay; once the drive lets them go, the
// same deletion erases the recording.
TEST_F(RecordingsLibraryOnAir, AFailedEraseShows609AndKeepsTheRecording) {
    int id = -1;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(recordedOnTheStick(id, name));
    const std::string attributes = root + "/sys/quolt/block/sdb1";
    run("echo remove_fails=1 >> '" + attributes + "'");
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    auto deleteSelected = [&] {
        const size_t asked = receiver->mark();
        press(kRed);
        if (!receiver->waitFor("app/passworddialog: asks the PIN\n", 60, asked) || !typePin("0000")) return false;
        if (!receiver->waitFor("): Delete this recording?", 60, asked)) return false;
        press(kSelect);  // "Yes" has the focus
        return true;
    };
    from = receiver->mark();
    ASSERT_TRUE(deleteSelected()) << receiver->seen().substr(from);
    EXPECT_EQ(std::to_string(id) + " could not be erased", lineAfter("app/playlistdialog: recording ", from, 60)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("): An unexpected error occurred. Could not delete the recording.", 60, from)) << receiver->seen().substr(from);
    // The prompt over the library (its line where the library has none), the row still there.
    EXPECT_TRUE(screenShows("recordings_erase_failed.png", "640,300,1280,800~22477a*5000@8 60,190,1800,230~f0a830*10000@8 400,775,850,815~f2f2f2*40"));
    EXPECT_TRUE(filesOf(name)) << "the files stay on the stick";
    ASSERT_EQ(1u, recordings().size()) << "the recording is still listed";
    // The prompt closes by itself after 8 s on the UI clock: the library again, its row selected.
    holdTimers(true);
    receiver->type("timers_advance 8100\n");
    EXPECT_TRUE(screenShows("recordings_after_erase_failed.png", "60,50,1860,110~22477a*20000@8 60,190,1800,230~f0a830*40000@8 300,775,850,815!f2f2f2",
                            nullptr, false));
    holdTimers(false);

    // The drive lets the files go: the same deletion erases it.
    run("sed -i 's/^remove_fails=.*/remove_fails=0/' '" + attributes + "'");
    from = receiver->mark();
    ASSERT_TRUE(deleteSelected()) << receiver->seen().substr(from);
    EXPECT_EQ(std::to_string(id) + " erased", lineAfter("app/playlistdialog: recording ", from, 60)) << receiver->seen().substr(from);
    EXPECT_FALSE(filesOf(name));
    EXPECT_TRUE(recordings().empty());
}

// Navigation code 37 pushed at the console ("NAVIGATE 37") while a service is watched: the format
// of the recording drive asks the PIN, then 1067; "Yes" formats the stick (117, then 791): the
// recording and the stick's other files are gone.
TEST_F(RecordingsLibraryOnAir, NavigationCode37FormatsTheDriveAfterThePinAndYes) {
    int id = -1;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(recordedOnTheStick(id, name));
    run("echo holiday > '" + root + "/stick/notes.txt'");
    size_t from = receiver->mark();
    EXPECT_EQ("NAVIGATE: code 37 posted", answer("NAVIGATE 37", "NAVIGATE: "));
    // The review buffer, if it runs, is stopped first; then the PIN.
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(typePin("0000"));
    ASSERT_TRUE(receiver->waitFor("): This will remove all recordings and timers.", 60, from)) << receiver->seen().substr(from);
    // The question across the foot of the picture, "No" (right of "Yes") focused.
    EXPECT_TRUE(screenShows("format_question_on_air.png", "140,760,1780,840~22477a*20000@8 960,925,1290,995~f0a830*5000@8 630,925,960,995!f0a830@8"));
    press(kLeft);  // "No" has the focus
    press(kSelect);
    EXPECT_TRUE(receiver->waitFor("): Please wait while the hard disk is formatted.", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("): Formatting complete.", 180, from)) << receiver->seen().substr(from);
    EXPECT_FALSE(filesOf(name)) << "the recording went with the format";
    struct stat st;
    EXPECT_NE(0, stat((root + "/stick/notes.txt").c_str(), &st)) << "the stick's other files went too";
    EXPECT_TRUE(recordings().empty());
    press(kSelect);
}

// "NAVIGATE" refuses a negative code; 41 pushed without a drive gives the drive failure 296, as
// the library key does.
TEST_F(RecordingsLibraryOnAir, NavigateRefusesANegativeCodeAnd41WithoutADriveGives296) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ("NAVIGATE: the code is a number from 0", answer("NAVIGATE -1", "NAVIGATE: "));
    const size_t from = receiver->mark();
    EXPECT_EQ("NAVIGATE: code 41 posted", answer("NAVIGATE 41", "NAVIGATE: "));
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: the recordings library needs a ready drive", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("): Hard drive initialisation failed.", 60, from));
}

// A recording chosen in the library plays, though the service watched was chosen at the console,
// around the tuner manager (its decoders are let go for the playback). On it the transport keys
// work: "pause" and "left" (plays again and skips back 120 s in the same press, to the start),
// "up" 30 s on and "down" 30 s back (from where the skip on went), fast forward and rewind along
// the speed ladder, rewind to the start (which plays on at normal speed), and "right" past the
// end: the end of the recording stops the playback and opens the library again ("LIB" on the
// front panel, in its segments "L1b"). "play" at live then plays the last played recording
// again. Icons are found on the saved screens by tests/app/peers/icon_on_screen.py (python PIL).
TEST_F(RecordingsLibraryOnAir, ARecordingChosenInTheLibraryPlaysWithSkipsAndTrickPlay) {
    int id = -1;
    std::string started;
    ASSERT_NO_FATAL_FAILURE(recordedInTheLibrary(id, started));
    size_t from = receiver->mark();
    press(kSelect);
    ASSERT_TRUE(screenShows("recordings_playback_options.png", "640,260,1280,780~f0a830*5000@8"));
    press(kSelect);  // "Play from start"
    ASSERT_TRUE(receiver->waitFor(started, 60, from)) << receiver->seen().substr(from);

    // Paused, then "left": plays again and skips back to the start in the same press.
    EXPECT_EQ("0", speedAfter(kPause));
    EXPECT_TRUE(iconsShown("recording_paused.png", "icon_pause.png"));
    holdTimers(true);  // the skip icons hide themselves on the timers' clock
    // The playback's clock held as well: it stands where each skip puts it, so the skip on does
    // not play out the recording's last seconds while the icons are looked at.
    holdPlaybacks(true);
    int was = -1, now = -1;
    from = receiver->mark();
    ASSERT_TRUE(skipAfter(kLeft, -120, was, now)) << receiver->seen().substr(from);
    EXPECT_EQ(0, now) << "a skip back before the start goes to the start";
    EXPECT_TRUE(receiver->waitFor("app/tunermgr: working \"Change Playback Speed\"", 60, from)) << "plays again";
    EXPECT_TRUE(iconsShown("recording_skip_back.png", "icon_skip_back.png"));
    // 30 s on; 30 s back from where that went.
    ASSERT_TRUE(skipAfter(kUp, 30, was, now));
    EXPECT_EQ(was + 30, now);
    EXPECT_TRUE(iconsShown("recording_skip_forward.png", "icon_skip_fwd.png"));
    ASSERT_TRUE(skipAfter(kDown, -30, was, now));
    EXPECT_GE(was, 30) << "the skip on was made";
    EXPECT_EQ(was - 30, now);
    holdPlaybacks(false);
    holdTimers(false);

    // The speed ladder: fast forward twice, rewind back to normal play through 2x, then rewind
    // to the start, where it plays on at normal speed.
    EXPECT_EQ("2000", speedAfter(kFforward));
    EXPECT_EQ("4000", speedAfter(kFforward));
    EXPECT_TRUE(iconsShown("recording_fast_forward.png", "icon_ffwd.png"));
    EXPECT_EQ("2000", speedAfter(kRewind));
    EXPECT_EQ("1000", speedAfter(kRewind));
    from = receiver->mark();
    EXPECT_EQ("-2000", speedAfter(kRewind));
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR message: status 15, recording " + std::to_string(id) + ",", 120, from)) << "the start";

    // Past the end: the playback stops and the library opens again.
    from = receiver->mark();
    ASSERT_TRUE(skipAfter(kRight, 120, was, now)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR message: status 14, recording " + std::to_string(id) + ",", 120, from)) << "the end";
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR message: status 16, recording " + std::to_string(id) + ",", 60, from)) << "stopped";
    EXPECT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(panelShows("L1b ]", 60)) << "\"LIB\" on the front panel";

    // Closed; "play" at live plays the last played recording again.
    from = receiver->mark();
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: recordings library closed with ", 60, from));
    from = receiver->mark();
    press(kPlay);
    EXPECT_TRUE(receiver->waitFor(started, 60, from)) << receiver->seen().substr(from);
}

namespace recordingslibrarytest {

// The stick's partition as python reads it: its size (the simulated partition's), and its free
// space: the size less what its files take (their allocated blocks, os.lstat), bounded by what
// os.statvfs gives of the PC's file system under it.
static bool statvfsOf(const std::string& root, unsigned long long& sizeKb, unsigned long long& freeKb) {
    const std::string out = "/tmp/quolt-statvfs-" + std::to_string(getpid()) + ".txt";
    const std::string script =
        "import os,sys\n"
        "root=sys.argv[1]; stick=root+'/stick'\n"
        "attrs=dict(l.strip().split('=',1) for l in open(root+'/sys/quolt/block/sdb1') if '=' in l)\n"
        "size=int(attrs['size_kb'])\n"
        "used=0\n"
        "for d,dirs,files in os.walk(stick):\n"
        "    for n in [d]+[os.path.join(d,f) for f in files]: used+=os.lstat(n).st_blocks*512//1024\n"
        "s=os.statvfs(stick)\n"
        "print(size, min(s.f_bavail*s.f_frsize//1024, max(size-used,0)//4*4))\n";
    const std::string scriptPath = out + ".py";
    FILE* f = fopen(scriptPath.c_str(), "w");
    if (f == nullptr) return false;
    fputs(script.c_str(), f);
    fclose(f);
    const bool ran = system(("python3 '" + scriptPath + "' '" + root + "' > '" + out + "'").c_str()) == 0;
    unlink(scriptPath.c_str());
    f = ran ? fopen(out.c_str(), "r") : nullptr;
    if (f == nullptr) return false;
    const bool read = fscanf(f, "%llu %llu", &sizeKb, &freeKb) == 2;
    fclose(f);
    unlink(out.c_str());
    return read;
}

}  // namespace recordingslibrarytest

TEST_F(RecordingsLibraryOnAir, MainMenuEntryDetailsChaptersArchiveAndTheDrive) {
    startWatchingOnTheStick();
    ASSERT_FALSE(HasFatalFailure());
    const demobroadcast::Multiplex& mux = demobroadcast::demoPlan().multiplexes[0];
    const int id = recordFor(mux.services[0].lcn);
    ASSERT_GE(id, 0);

    // The main menu's "Recordings library" opens the library; its disk bar reads the drive as
    // python does (the size exactly, the free space between the readings before and after, the
    // recording's files no longer free).
    unsigned long long sizeBefore = 0, freeBefore = 0, sizeAfter = 0, freeAfter = 0;
    ASSERT_TRUE(recordingslibrarytest::statvfsOf(root, sizeBefore, freeBefore));
    size_t from = receiver->mark();
    press(kMenu);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from));
    ASSERT_TRUE(focusEntry(9, kDown, 41)) << receiver->seen().substr(from);
    press(kSelect);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    const std::string drive = lineAfter("app/diskspacebar: drive ", from, 60);
    ASSERT_TRUE(recordingslibrarytest::statvfsOf(root, sizeAfter, freeAfter));
    unsigned long long sizeKb = 0, freeKb = 0, reserveKb = 0;
    ASSERT_EQ(3, sscanf(drive.c_str(), "%llu kB, free %llu kB, reserve %llu kB", &sizeKb, &freeKb, &reserveKb)) << drive;
    EXPECT_EQ(sizeBefore, sizeKb);
    EXPECT_EQ(sizeAfter, sizeKb);
    // Other programs write to the same file system meanwhile: 64 MiB either way.
    const unsigned long long slack = 64 * 1024;
    EXPECT_LT(freeKb, sizeKb) << "the recording takes room";
    EXPECT_LE(std::min(freeBefore, freeAfter), freeKb + slack) << drive;
    EXPECT_GE(std::max(freeBefore, freeAfter) + slack, freeKb) << drive;
    const std::string shares = lineAfter("app/diskspacebar: total ", from, 60);
    unsigned long long totalMb = 0, usedMb = 0;
    ASSERT_EQ(2, sscanf(shares.c_str(), "%llu MB used %llu", &totalMb, &usedMb)) << shares;
    EXPECT_EQ((sizeKb - reserveKb) / 1024, totalMb);
    EXPECT_EQ((sizeKb - freeKb) / 1024, usedMb);

    // Green: "Modify recording details"; red leaves it without storing anything.
    from = receiver->mark();
    press(kGreen);
    ASSERT_NE("", lineAfter("app/playlisteditdialog: details of recording " + std::to_string(id), from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("recording_details_on_air.png", "60,50,1860,110~22477a*20000@8 100,740,1650,820~f0a830*20000@8"));
    press(kRed);
    EXPECT_EQ(std::to_string(id) + " closed with 0", lineAfter("app/playlistdialog: details of recording ", from, 60)) << receiver->seen().substr(from);

    // "Manage chapters" (the fourth option) of a recording without marks: 512.
    from = receiver->mark();
    ASSERT_TRUE(choosePlayOption(3));
    ASSERT_EQ("3", lineAfter("app/playoptionsdialog: chosen ", from, 60)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("): No chapter marks have been defined.", 60, from)) << receiver->seen().substr(from);
    // A key pressed while a closing prompt's loop still runs goes to the prompt: the next once
    // the library has the answer.
    ASSERT_EQ("1", pressFor(kSelect, "app/playlistdialog: prompt 512 answered ")) << receiver->seen().substr(from);

    // "Create archive" with nothing tagged: 705; tagged: the archive management.
    from = receiver->mark();
    ASSERT_TRUE(choosePlayOption(4));
    ASSERT_EQ("4", lineAfter("app/playoptionsdialog: chosen ", from, 60)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("): There are no recordings tagged for archive.", 60, from)) << receiver->seen().substr(from);
    ASSERT_EQ("1", pressFor(kSelect, "app/playlistdialog: prompt 705 answered ")) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_EQ(std::to_string(id) + " tagged", pressFor(kYellow, "app/playlistdialog: recording ")) << receiver->seen().substr(from);
    ASSERT_TRUE(choosePlayOption(4));
    ASSERT_NE("", lineAfter("app/archivemanagementdialog: archive of 1 recordings", from, 60)) << receiver->seen().substr(from);
    // Its "Total length" label where the library has nothing (the capture follows the drawing).
    EXPECT_TRUE(screenShows("archive_management_on_air.png", "60,50,1860,110~22477a*20000@8 1110,780,1470,828~f2f2f2*60@8"));
    press(kMenu);
    EXPECT_EQ("0", lineAfter("app/playlistdialog: archive management closed with ", from, 60)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: recordings library closed with 1", 60, from)) << receiver->seen().substr(from);
}

// During the playback of a recording chosen in the library: "info" holds the playback banner
// (speed, position) until "exit"; "menu" opens the chapter options over the paused picture: a mark
// at the position, 1066 for a second at the same place, 1076 when there is no next mark, the
// previous (the start, a free entry) and the next (the mark) moves. Stopped, the library's "Manage
// chapters" lists the mark and plays from it.
TEST_F(RecordingsLibraryOnAir, ChapterMenuBannerAndPlayFromAMark) {
    int id = -1;
    std::string started;
    ASSERT_NO_FATAL_FAILURE(playingFromTheStart(id, started));

    // 30 s on, then paused there; the banner each change asks for closes by itself. The playback's
    // clock stands until the pause: the skip puts it close to the end of the 45 s recording.
    holdPlaybacks(true);
    int was = -1, now = -1;
    ASSERT_TRUE(skipAfter(kUp, 30, was, now));
    size_t from = receiver->mark();
    ASSERT_EQ("0", speedAfter(kPause));
    holdPlaybacks(false);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, from)) << receiver->seen().substr(from);

    // "info": the banner held, with the paused speed; "exit" closes it.
    from = receiver->mark();
    press(kInfo);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner opens (held)\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(0u, lineAfter("app/playbackbanner: shows speed ", from, 60).find("0 icon ")) << receiver->seen().substr(from);
    // Its panel across the foot, the played share (30 of 45 s and a little) filled, the rest not.
    EXPECT_TRUE(screenShows("playback_banner_on_air.png", "140,760,1780,1000~14233a*200000@8 430,945,1000,965~4fa3e0*5000@8 1250,945,1320,965!4fa3e0@8"));
    from = receiver->mark();
    press(kExit);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, from)) << receiver->seen().substr(from);

    // "Create new chapter mark": at the paused position.
    from = receiver->mark();
    ASSERT_EQ("1", chapterOption(1)) << receiver->seen().substr(from);
    int position = -1, of = -1, result = -1;
    const std::string marked = lineAfter("app/bookmarkselectiondialog: mark at ", from, 60);
    ASSERT_EQ(3, std::sscanf(marked.c_str(), "%d s of recording %d: %d", &position, &of, &result)) << marked;
    EXPECT_EQ(id, of);
    EXPECT_EQ(0, result) << "added";
    EXPECT_GE(position, 30) << "after the skip on";
    // Again at the same place: 1066.
    from = receiver->mark();
    ASSERT_EQ("1", chapterOption(1));
    EXPECT_EQ(std::to_string(position) + " s of recording " + std::to_string(id) + ": 1", lineAfter("app/bookmarkselectiondialog: mark at ", from, 60));
    ASSERT_TRUE(receiver->waitFor("): There is already a chapter mark at this position.", 60, from)) << receiver->seen().substr(from);
    ASSERT_EQ("1", pressFor(kSelect, "app/bookmarkselectiondialog: prompt 1066 answered "));
    // No mark after it: 1076.
    from = receiver->mark();
    ASSERT_EQ("2", chapterOption(2));
    EXPECT_EQ(std::to_string(position) + " s", lineAfter("app/bookmarkselectiondialog: no chapter mark from ", from, 60));
    ASSERT_TRUE(receiver->waitFor("): Chapter mark not found.", 60, from)) << receiver->seen().substr(from);
    ASSERT_EQ("1", pressFor(kSelect, "app/bookmarkselectiondialog: prompt 1076 answered "));
    // The previous chapter of the first mark is the start; the next from there, the mark; each
    // move shows the banner, closing by itself.
    from = receiver->mark();
    ASSERT_EQ("4", chapterOption(4));
    EXPECT_EQ(std::to_string(position) + " s to 0 s", lineAfter("app/bookmarkselectiondialog: moves from ", from, 60)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_EQ("2", chapterOption(2));
    int moved = -1, target = -1;
    const std::string move = lineAfter("app/bookmarkselectiondialog: moves from ", from, 60);
    ASSERT_EQ(2, std::sscanf(move.c_str(), "%d s to %d s", &moved, &target)) << receiver->seen().substr(from);
    EXPECT_LT(moved, position);
    EXPECT_EQ(position, target);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, from)) << receiver->seen().substr(from);

    // Stopped: the library again; "Manage chapters" lists the mark, and OK plays from it.
    from = receiver->mark();
    press(kStop);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(choosePlayOption(3));
    ASSERT_EQ("3", lineAfter("app/playoptionsdialog: chosen ", from, 60)) << receiver->seen().substr(from);
    ASSERT_EQ("1 marks", lineAfter("app/bookmarkmanagementdialog: lists ", from, 60)) << receiver->seen().substr(from);
    // One row, selected, where the library had its column titles; no other below it.
    EXPECT_TRUE(screenShows("chapter_marks_on_air.png", "200,168,1600,208~f0a830*50000@8 200,260,1600,640!f0a830@8"));
    press(kSelect);
    EXPECT_EQ("19", lineAfter("app/bookmarkmanagementdialog: plays from mark ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(std::to_string(id) + " from " + std::to_string(position) + " s", lineAfter("app/playlistdialog: plays recording ", from, 60));
    ASSERT_TRUE(receiver->waitFor(started, 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(startsAt(position)) << "from the mark";
}

// The playback banner on the timers' clock, held by the test: a skip opens it closing by itself; a
// second skip while it shows asks for a banner again, which opens none (one is shown), and the
// banner waits its 5 s again from that key: still up 4.9 s later, gone 0.2 s after that. "info"
// opens it held: still up 10 s later, until "exit".
TEST_F(RecordingsLibraryOnAir, ThePlaybackBannerClosesFiveSecondsAfterTheLastKeyUnlessHeld) {
    int id = -1;
    std::string started;
    ASSERT_NO_FATAL_FAILURE(playingFromTheStart(id, started));
    // The playback's clock held from its start: the skip on puts it seconds before the end of the
    // 45 s recording, which would otherwise play out (and end the playback) before the banner's
    // own five seconds have passed on a loaded machine.
    holdPlaybacks(true);
    int was = -1, now = -1;
    size_t from = receiver->mark();
    ASSERT_TRUE(skipAfter(kUp, 30, was, now)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, from)) << receiver->seen().substr(from);

    // The banner's panel across the foot.
    const std::string shown = "140,760,1780,1000~14233a*200000@8";
    holdTimers(true);
    from = receiver->mark();
    ASSERT_TRUE(skipAfter(kDown, -30, was, now)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner opens (closing by itself)\n", 60, from)) << receiver->seen().substr(from);
    // Paused from the banner (the key goes through it): the second request.
    from = receiver->mark();
    ASSERT_EQ("0", speedAfter(kPause));
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: no playback banner: one is shown\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("timers_advance 4900\n");
    ASSERT_TRUE(receiver->waitFor("timers: advanced by 4900 ms\n", 60, from));
    EXPECT_TRUE(screenShows("playback_banner_4900ms.png", shown, nullptr, false));
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/dvrdialognavigator: playback banner closed\n", from)) << "still up";
    receiver->type("timers_advance 200\n");
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, from)) << receiver->seen().substr(from);

    // Held by "info".
    from = receiver->mark();
    press(kInfo);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner opens (held)\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("timers_advance 10000\n");
    ASSERT_TRUE(receiver->waitFor("timers: advanced by 10000 ms\n", 60, from));
    EXPECT_TRUE(screenShows("playback_banner_held_10s.png", shown, nullptr, false));
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/dvrdialognavigator: playback banner closed\n", from)) << "still up";
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, from)) << receiver->seen().substr(from);
    holdTimers(false);
    holdPlaybacks(false);
}

// Twenty chapter marks made with the chapter options during the playback (a second apart at
// least: a mark at a second that has one gives 1066 and is made again later); the twenty-first
// gives 676. Stopped, the library's "Manage chapters" lists the twenty; red and "Yes" delete the
// tenth, and the list comes back with the nineteen left, in ascending order. Played from the mark
// after the deleted one, "Back to previous chapter" goes to the mark before the deleted one (the
// marks sorted again after the deletion: a gap left in their midst would send it to the start),
// and "Skip to next chapter" from there to the mark after it.
TEST_F(RecordingsLibraryOnAir, TwentyChapterMarksAtMostAndTheMovesAfterADeletion) {
    ASSERT_NO_FATAL_FAILURE(watchAtTheConsole());
    const int id = recordFor(demobroadcast::demoPlan().multiplexes[0].services[0].lcn, 75);
    ASSERT_GE(id, 0);
    const std::string started = "app/dvrhelper: DVR message: status 13, recording " + std::to_string(id) + ",";
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    ASSERT_NO_FATAL_FAILURE(playFromTheStart(started));

    // A mark, its position and the dialog's result (0 added, 1 a duplicate, 2 full); -1 when none.
    auto createMark = [&](int& position) {
        const size_t asked = receiver->mark();
        if (chapterOption(1) != "1") return -1;
        int of = -1, result = -1;
        const std::string marked = lineAfter("app/bookmarkselectiondialog: mark at ", asked, 60);
        if (std::sscanf(marked.c_str(), "%d s of recording %d: %d", &position, &of, &result) != 3 || of != id) return -1;
        return result;
    };
    std::vector<int> marks;
    for (int tries = 0; tries < 60 && marks.size() < 20; ++tries) {
        // The playback runs on between the marks (the options pause it while they are open): two
        // seconds at least apart, so that a pause lands between two of them below.
        std::this_thread::sleep_for(std::chrono::milliseconds(2200));
        int position = -1;
        const int result = createMark(position);
        ASSERT_TRUE(result == 0 || result == 1) << result << "\n" << receiver->seen().substr(from);
        if (result == 1) {
            ASSERT_EQ("1", pressFor(kSelect, "app/bookmarkselectiondialog: prompt 1066 answered "));
            continue;
        }
        ASSERT_GT(position, 0);
        marks.push_back(position);
    }
    ASSERT_EQ(20u, marks.size());
    std::sort(marks.begin(), marks.end());
    ASSERT_LT(marks.back(), 70) << "made within the recording";
    // A twenty-first, at a second without a mark.
    int position = -1, full = -1;
    from = receiver->mark();
    for (int tries = 0; tries < 10 && full != 2; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        full = createMark(position);
        if (full == 1) ASSERT_EQ("1", pressFor(kSelect, "app/bookmarkselectiondialog: prompt 1066 answered "));
    }
    ASSERT_EQ(2, full) << "a twenty-first";
    ASSERT_TRUE(receiver->waitFor("): You cannot add more chapter marks.", 60, from)) << receiver->seen().substr(from);
    ASSERT_EQ("1", pressFor(kSelect, "app/bookmarkselectiondialog: prompt 676 answered "));

    // Stopped: "Manage chapters" lists the twenty; the tenth deleted.
    from = receiver->mark();
    press(kStop);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_TRUE(choosePlayOption(3));
    ASSERT_EQ("20 marks", lineAfter("app/bookmarkmanagementdialog: lists ", from, 60)) << receiver->seen().substr(from);
    for (int row = 1; row <= 9; ++row) ASSERT_EQ(std::to_string(row), pressFor(kDown, "app/bookmarkmanagementdialog: selects mark "));
    from = receiver->mark();
    press(kRed);
    ASSERT_TRUE(receiver->waitFor("): Delete this chapter mark?", 60, from)) << receiver->seen().substr(from);
    press(kSelect);  // "Yes" has the focus
    EXPECT_EQ("9", lineAfter("app/bookmarkmanagementdialog: deletes mark ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ("9 of recording " + std::to_string(id) + " deleted", lineAfter("app/playlistdialog: chapter mark ", from, 60));
    EXPECT_EQ("19 marks", lineAfter("app/bookmarkmanagementdialog: lists ", from, 60)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("chapter_marks_after_delete.png", "200,168,1600,208~f0a830*50000@8"));
    const int deleted = marks[9];
    marks.erase(marks.begin() + 9);

    // The rows are the marks left, ascending after the free entry: the tenth row (mark 10 of the
    // twenty entries) is the mark after the deleted one; OK asks to play from it.
    for (int row = 1; row <= 9; ++row) ASSERT_EQ(std::to_string(row + 1), pressFor(kDown, "app/bookmarkmanagementdialog: selects mark "));
    from = receiver->mark();
    press(kSelect);
    EXPECT_EQ("10", lineAfter("app/bookmarkmanagementdialog: plays from mark ", from, 60)) << receiver->seen().substr(from);
    ASSERT_EQ(std::to_string(id) + " from " + std::to_string(marks[9]) + " s", lineAfter("app/playlistdialog: plays recording ", from, 60))
        << "the mark after the deleted one (" << deleted << " s)\n" << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(started, 60, from)) << receiver->seen().substr(from);

    // It runs from that mark (a position is reported once the playback runs: the check waits for
    // it, and it is the mark's or a little after).
    ASSERT_TRUE(startsAt(marks[9])) << "from the mark after the deleted one";
    // 30 s back and paused, then from mark to mark with "Skip to next chapter": each move lands on
    // the next mark left, over the deleted one, to the tenth left (the one after it). The playback
    // runs on from each mark it moves to, so each move follows the one before at once (the banner
    // the move opens hands "menu" on): within a second, the marks being two apart.
    int was = -1, now = -1;
    ASSERT_TRUE(skipAfter(kDown, -30, was, now)) << receiver->seen().substr(from);
    ASSERT_LT(now, deleted) << "back before the deleted mark";
    ASSERT_EQ("0", speedAfter(kPause));
    int moved = -1, target = -1;
    auto move = [&](int choice) {
        const size_t asked = receiver->mark();
        if (chapterOption(choice) != std::to_string(choice)) return false;
        return std::sscanf(lineAfter("app/bookmarkselectiondialog: moves from ", asked, 60).c_str(), "%d s to %d s", &moved, &target) == 2;
    };
    // From where it is paused to the first mark after that, then on: each move lands on the first
    // mark left after where it moved from (a loaded machine may let the playback run past a mark
    // between two moves, so that is the check, not the mark's place in the list), until the walk
    // has passed the deleted one.
    bool crossed = false;
    do {
        ASSERT_TRUE(move(2)) << receiver->seen().substr(from);
        auto next = std::upper_bound(marks.begin(), marks.end(), moved);
        ASSERT_NE(marks.end(), next) << "a mark after " << moved << " s";
        ASSERT_EQ(*next, target) << "the next mark left, from " << moved << " s";
        EXPECT_NE(deleted, target);
        if (moved < deleted && target > deleted) crossed = true;
    } while (target < marks[9]);
    EXPECT_TRUE(crossed) << "a move from before the deleted mark lands on the first mark after it";
    // From the mark after the deleted one (or a second on), "Back to previous chapter": the mark
    // before the last one before where it is. A gap left in the marks' midst would give the one
    // just before the deleted mark from the mark itself, and the start a second on.
    auto previousOf = [&](int at) {
        int last = -1;
        for (int i = 0; i < int(marks.size()); ++i)
            if (marks[i] < at) last = i;
        return last <= 0 ? 0 : marks[last - 1];
    };
    ASSERT_TRUE(move(4)) << receiver->seen().substr(from);
    EXPECT_GE(moved, marks[9]);
    EXPECT_EQ(previousOf(moved), target) << "from " << moved << " s";
    EXPECT_NE(0, target) << "not the start";
}

// Played from the start, 30 s on and stopped: the recording's application record holds where it
// stopped (read by python's struct), and "Resume" plays from there. "Play from offset" with one
// minute typed plays from 60 s of the 75 s recording; with 9999 minutes typed (a fifth digit is
// not taken) it lies past the end: 955, and nothing plays. Each playback runs from where it was
// asked to start (the banner's position).
TEST_F(RecordingsLibraryOnAir, ResumeWhereItStoppedAndAnOffsetPastTheEnd) {
    int id = -1;
    std::string started;
    ASSERT_NO_FATAL_FAILURE(recordedInTheLibrary(id, started, 75));
    std::string name;
    for (const auto& r : recordings()) {
        if (r.first == id) name = r.second;
    }
    ASSERT_FALSE(name.empty());
    ASSERT_NO_FATAL_FAILURE(playFromTheStart(started));
    // The playback's clock stands from the skip to the stop, which stores where it stands.
    holdPlaybacks(true);
    int was = -1, now = -1;
    ASSERT_TRUE(skipAfter(kUp, 30, was, now));
    size_t from = receiver->mark();
    press(kStop);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    holdPlaybacks(false);
    const int resume = storedResume(name);
    EXPECT_GE(resume, now) << "where the playback stopped, after the skip";
    EXPECT_LE(resume, 60);

    // "Resume" (the second option) plays from there.
    from = receiver->mark();
    ASSERT_TRUE(playOptionChosen(1));
    EXPECT_EQ(std::to_string(id) + " from " + std::to_string(resume) + " s", lineAfter("app/playlistdialog: plays recording ", from, 60));
    ASSERT_TRUE(receiver->waitFor(started, 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(startsAt(resume)) << "resumed";
    ASSERT_TRUE(stoppedToTheLibrary());

    // "Play from offset" with 1 minute: from 60 s.
    from = receiver->mark();
    ASSERT_TRUE(playOptionChosen(2));
    ASSERT_EQ("1", pressFor(1, "app/offsetplaybackdialog: entry "));
    press(kSelect);
    EXPECT_EQ(std::to_string(id) + " from 60 s", lineAfter("app/playlistdialog: plays recording ", from, 60)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(started, 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(startsAt(60)) << "from the offset";
    ASSERT_TRUE(stoppedToTheLibrary());

    // "Play from offset": 9, 9, 9, 9, 9 and OK.
    from = receiver->mark();
    ASSERT_TRUE(playOptionChosen(2));
    // Its OK button focused (below where the play options had theirs): the digits go to it.
    ASSERT_TRUE(screenShows("recordings_offset_dialog.png", "700,600,900,630~f0a830*3000@8"));
    // Each digit once the one before is taken (a key pressed again at once is a repeat).
    for (const char* entry : {"9", "99", "999", "9999", "9999"}) ASSERT_EQ(entry, pressFor(9, "app/offsetplaybackdialog: entry "));
    // The typed minutes in the offset dialog's entry box (right of its label, where the play
    // options had no text): four digits (the fourth's place written), not a fifth.
    EXPECT_TRUE(screenShows("recordings_offset_entry.png", "1030,470,1260,545~f2f2f2*30 1114,480,1126,540~f2f2f2*10 1131,480,1175,540!f2f2f2"));
    press(kSelect);
    ASSERT_TRUE(receiver->waitFor("): Cannot play beyond the end of the recording.", 60, from)) << receiver->seen().substr(from);
    ASSERT_EQ("1", pressFor(kSelect, "app/playlistdialog: prompt 955 answered ")) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/playlistdialog: plays recording ", from)) << "nothing plays";
}

// Three recordings of different lengths, made one after another (the same name, so the name
// orders fall back on the start and "Series" groups them): each of the nine orders chosen in the
// sort dialog gives the order python's sort (tests/app/peers/playlist_orders.py) gives the same
// records.
TEST_F(RecordingsLibraryOnAir, EachOrderOfTheSortDialogIsPythonsOrder) {
    ASSERT_NO_FATAL_FAILURE(watchAtTheConsole());
    const unsigned lcn = demobroadcast::demoPlan().multiplexes[0].services[0].lcn;
    std::vector<int> ids;
    // Eight seconds apart at least: a loaded machine's late listing or stop must not make two the same.
    for (int seconds : {10, 2, 18}) ids.push_back(recordFor(lcn, seconds));
    for (int id : ids) ASSERT_GE(id, 0);
    // The records python sorts: id, name, start (the order made), duration as RECLIST gives it,
    // none in progress or watched, single episodes.
    std::map<int, int> durations;
    {
        const size_t listed = receiver->mark();
        receiver->type("RECLIST\n");
        ASSERT_TRUE(receiver->waitFor("#*RECLIST end", 60, listed));
        static const std::regex line(R"(RECLIST: recording (\d+): name \S+ service handle \S+ duration (\d+) )");
        const std::string seen = receiver->seen().substr(listed);
        for (std::sregex_iterator i(seen.begin(), seen.end(), line), end; i != end; ++i) durations[std::stoi((*i)[1])] = std::stoi((*i)[2]);
    }
    ASSERT_EQ(3u, durations.size());
    std::set<int> distinct;
    for (const auto& d : durations) distinct.insert(d.second);
    ASSERT_EQ(3u, distinct.size()) << "three lengths";
    const std::string records = root + "/library-records.txt", sorted = root + "/library-orders.txt";
    {
        std::ofstream out(records);
        for (size_t i = 0; i < ids.size(); ++i) out << ids[i] << "\tRecording\t" << i << "\t" << durations[ids[i]] << "\t0\t0\t1\n";
    }
    ASSERT_EQ(0, system(("/usr/bin/python3 '" + std::string(QUOLT_SOURCE_DIR) + "/tests/app/peers/playlist_orders.py' '" + records + "' 0 1 2 3 4 5 6 > '" +
                         sorted + "'")
                            .c_str()));
    std::map<std::string, std::string> python;
    {
        std::ifstream in(sorted);
        for (std::string l; std::getline(in, l);) {
            const size_t eq = l.find('=');
            if (eq != std::string::npos) python[l.substr(0, eq)] = l.substr(eq + 1);
        }
    }
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("3 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    // Each order, chosen by moving to it: "Series" first (the three, of one name, under one head
    // row, the newest's), then the others, which show the three again.
    std::set<int> compared;
    for (int order : {1, 2, 3, 4, 5, 6, 7, 8, 0}) {
        from = receiver->mark();
        press(kBlue);
        bool reached = false;
        for (int moves = 0; moves < 9 && !reached; ++moves) reached = pressFor(kDown, "app/playlistsortdialog: selects ") == std::to_string(order);
        for (int moves = 0; moves < 9 && !reached; ++moves) reached = pressFor(kUp, "app/playlistsortdialog: selects ") == std::to_string(order);
        ASSERT_TRUE(reached) << order << "\n" << receiver->seen().substr(from);
        press(kSelect);
        ASSERT_EQ(std::to_string(order), lineAfter("app/playlistsortdialog: chosen ", from, 60)) << receiver->seen().substr(from);
        const std::string shown = lineAfter("app/playlistdialog: order " + std::to_string(order) + "/", from, 60);
        const size_t colon = shown.find(':');
        ASSERT_NE(std::string::npos, colon) << shown;
        const std::string key = std::to_string(order) + "/" + shown.substr(0, colon);
        ASSERT_EQ(1u, python.count(key)) << key;
        EXPECT_EQ(" " + python[key], shown.substr(colon + 1)) << key;
        compared.insert(order);
    }
    EXPECT_EQ(9u, compared.size());
    EXPECT_EQ(std::to_string(ids[2]), python["1/0"]) << "the newest heads the series";
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: recordings library closed with ", 60, from)) << receiver->seen().substr(from);
}

// Two recordings of the same programme: under "Series" (the sort dialog's second order) one head
// row, the newest's; OK on it opens the series with both; exit leaves the series, and the next
// exit the library.
TEST_F(RecordingsLibraryOnAir, UnderSeriesOneProgrammeIsOneRowThatOpens) {
    ASSERT_NO_FATAL_FAILURE(watchAtTheConsole());
    const unsigned lcn = demobroadcast::demoPlan().multiplexes[0].services[0].lcn;
    const int first = recordFor(lcn);
    const int second = recordFor(lcn);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("2 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);

    from = receiver->mark();
    press(kBlue);
    ASSERT_EQ("1", pressFor(kDown, "app/playlistsortdialog: selects ")) << receiver->seen().substr(from);
    press(kSelect);
    EXPECT_EQ("1", lineAfter("app/playlistsortdialog: chosen ", from, 60)) << receiver->seen().substr(from);
    EXPECT_EQ(" " + std::to_string(second), lineAfter("app/playlistdialog: order 1/0:", from, 60)) << receiver->seen().substr(from);
    // The head row selected, and no second row under it.
    EXPECT_TRUE(screenShows("recordings_series.png", "60,190,1800,230~f0a830*40000@8 200,255,1600,295!14233a@8"));

    from = receiver->mark();
    press(kSelect);
    EXPECT_EQ("2 recordings", lineAfter("app/playlistdialog: series view shows ", from, 60)) << receiver->seen().substr(from);
    const std::string inside = lineAfter("app/playlistdialog: order 1/0:", from, 60);
    EXPECT_TRUE(inside == " " + std::to_string(second) + " " + std::to_string(first) || inside == " " + std::to_string(first) + " " + std::to_string(second)) << inside;
    // Its first row selected, the second under it.
    EXPECT_TRUE(screenShows("recordings_series_view.png", "60,190,1800,230~f0a830*40000@8 200,255,1600,295~14233a*20000@8"));

    from = receiver->mark();
    press(kExit);
    EXPECT_EQ("1 rows", lineAfter("app/playlistdialog: series view closed: ", from, 60)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: recordings library closed with ", 60, from)) << receiver->seen().substr(from);
}

namespace recordingslibrarytest {

// A recording the application makes (a reminder set at the console for the minute on air, on an
// 8 GB stick that holds the review buffer's reserve beside it), in progress, with its id and name
// and its files on the stick.
void RecordingsLibraryOnAir::recordingInProgress(int& id, std::string& name) {
    run("mkdir -p '" + root + "/stick/DVR/RECS' && QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root +
        "/stick' && sed -i 's/^size_kb=.*/size_kb=8388608/' '" + root + "/sys/quolt/block/sdb1'");
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR module status 0 after the check\n", 120, 0)) << "the stick";
    ASSERT_NO_FATAL_FAILURE(scan());
    const std::string before = first("rt_gsn");
    press(kProgramUp);
    ASSERT_FALSE(changedFrom(before).empty()) << "a service runs";
    std::string recording, reminder;
    ASSERT_NO_FATAL_FAILURE(recordReminderFromNow(30, recording, reminder));
    id = std::stoi(recording);
    for (const auto& r : recordings()) {
        if (r.first == id) name = r.second;
    }
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(filesOf(name));
}

// In the open library, red on the recording in progress: the PIN (it is protected as the
// reminder's recordings are), then 330 ("Yes" focused, kept as `shot` when named), and "Yes".
void RecordingsLibraryOnAir::stopAndDelete(int id, size_t from, const char* shot) {
    press(kRed);
    ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(typePin("0000"));
    ASSERT_TRUE(receiver->waitFor("): This recording is in progress.  Do you want to stop and delete this recording?", 60, from))
        << receiver->seen().substr(from);
    // The question across the foot, "Yes" focused.
    if (shot != nullptr) EXPECT_TRUE(screenShows(shot, "990,940,1260,980~f0a830*5000@8"));
    press(kSelect);  // "Yes" has the focus
    EXPECT_EQ(std::to_string(id) + " stops before it is deleted", lineAfter("app/playlistdialog: recording ", from, 60)) << receiver->seen().substr(from);
}

}  // namespace recordingslibrarytest

// The recording in progress in the library: red and "Yes" stop it, and once stopped (the 250 ms
// poll) it is erased, its files gone.
TEST_F(RecordingsLibraryOnAir, ARecordingInProgressIsStoppedThenErased) {
    int id = 0;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(recordingInProgress(id, name));
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    // A timer set by time alone has no programme name: its row is named after the service (white
    // text in the selected row's name column).
    EXPECT_TRUE(screenShows("recordings_library_reminder.png", "240,200,1100,240~f2f2f2*150@8"));
    from = receiver->mark();
    ASSERT_NO_FATAL_FAILURE(stopAndDelete(id, from, "recording_in_progress_delete.png"));
    EXPECT_TRUE(receiver->waitFor("app/playlistdialog: recording " + std::to_string(id) + " erased\n", 120, from)) << receiver->seen().substr(from);
    EXPECT_FALSE(filesOf(name)) << "the recording's files are gone from the stick";
    EXPECT_TRUE(recordings().empty());
}

// A recorder that refuses to stop (the platform's refusal switch): the deletion waiting for the
// stop ends when the tuner manager hears of the refusal ("Could not stop the recording"), and the
// recording goes on, kept; once the recorder lets it stop, the next deletion stops and erases it.
TEST_F(RecordingsLibraryOnAir, ADeletionWhoseStopTheRecorderRefusesEndsAndTheNextOneErases) {
    int id = 0;
    std::string name;
    ASSERT_NO_FATAL_FAILURE(recordingInProgress(id, name));
    const std::string refusal = root + "/sys/quolt/refuse/DOREVO_RecordStop";
    run("mkdir -p '" + root + "/sys/quolt/refuse' && : > '" + refusal + "'");
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    from = receiver->mark();
    ASSERT_NO_FATAL_FAILURE(stopAndDelete(id, from, nullptr));
    ASSERT_TRUE(receiver->waitFor("app/playlistdialog: recording " + std::to_string(id) + " could not be stopped: kept\n", 120, from))
        << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("An unexpected error occurred. Could not stop the recording.", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(filesOf(name)) << "the recording is kept";
    ASSERT_EQ(1u, recordings().size());
    unlink(refusal.c_str());
    from = receiver->mark();
    ASSERT_NO_FATAL_FAILURE(stopAndDelete(id, from, nullptr));
    EXPECT_TRUE(receiver->waitFor("app/playlistdialog: recording " + std::to_string(id) + " erased\n", 120, from)) << receiver->seen().substr(from);
    EXPECT_FALSE(filesOf(name));
    EXPECT_TRUE(recordings().empty());
}

// The archive play-out of a tagged recording on the timers' clock, held by the test: the library's
// "Create archive", play (no PIN: the console's recordings are free to view) and "Yes" to 579 close
// the library (code 52); the main title 2 s after the start (5 s), a gap of 500 ms, the
// recording's title (8 s), 500 ms, then the recording plays to its end, and 2 s of blank end the
// play-out with 0 and open the library again. Meanwhile the front panel counts the archiving time
// on the same clock: "0125" once 1 h 25 min have passed. Played out again, "stop" during the
// recording ends it with 1 (the library again), and a third time "power" on the main title with 2
// (the box goes to standby).
TEST_F(RecordingsLibraryOnAir, TheArchivePlaysOutOnTheTimersClockWithItsThreeResults) {
    ASSERT_NO_FATAL_FAILURE(watchAtTheConsole());
    const int id = recordFor(demobroadcast::demoPlan().multiplexes[0].services[0].lcn, 12);
    ASSERT_GE(id, 0);
    const std::string started = "app/dvrhelper: DVR message: status 13, recording " + std::to_string(id) + ",";
    size_t from = receiver->mark();
    press(kPlaylist);
    ASSERT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);
    ASSERT_EQ(std::to_string(id) + " tagged", pressFor(kYellow, "app/playlistdialog: recording ")) << receiver->seen().substr(from);

    // From the library: the archive management, play and "Yes"; the player's start, the timers
    // held from before it.
    auto startPlayOut = [&] {
        const size_t asked = receiver->mark();
        if (!choosePlayOption(4)) return false;
        if (lineAfter("app/archivemanagementdialog: archive of 1 recordings", asked, 60).empty()) return false;
        holdTimers(true);
        press(kPlay);
        if (!receiver->waitFor("): Press OK when ready to start recording.", 60, asked)) return false;
        press(kSelect);  // "Yes" has the focus
        return receiver->waitFor("app/archivemanagementdialog: play-out of 1 recordings confirmed\n", 60, asked) &&
               receiver->waitFor("app/archiveplayer: archive of 1 recordings starts\n", 60, asked);  // its first timer armed before
    };
    // The clock moved on by ms; true once the player has taken step `step` (its trace) and, unless
    // that step waits for the recording's end, armed its timer for the next (the next advance
    // must come after it).
    auto advanceTo = [&](unsigned ms, int step) {
        const size_t asked = receiver->mark();
        receiver->type("timers_advance " + std::to_string(ms) + "\n");
        // The final blank comes after the last item: the index is past it.
        const std::string taken = "app/archiveplayer: step " + std::to_string(step) + ", item " + (step == 7 ? "1" : "0") + "\n";
        if (!receiver->waitFor(taken, 60, asked)) return false;
        return step == 4 || step == 7 || receiver->waitFor("app/archiveplayer: next step in ", 60, receiver->seen().find(taken, asked));
    };
    // The main title, its gap, the recording's title and its gap: 16 s on the held clock.
    auto titlesThenPlay = [&] {
        const size_t asked = receiver->mark();
        if (!advanceTo(2000, 0) || !advanceTo(5000, 1) || !advanceTo(500, 2) || !advanceTo(8000, 3) || !advanceTo(500, 4)) return false;
        return receiver->waitFor("app/archiveplayer: plays recording " + std::to_string(id) + " from 0 s to ", 60, asked) &&
               receiver->waitFor(started, 60, asked);
    };

    ASSERT_TRUE(startPlayOut()) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/playlistdialog: archive management closed with 1\n", 60, from));
    ASSERT_TRUE(advanceTo(2000, 0)) << receiver->seen().substr(from);
    EXPECT_TRUE(panelShows("0000", 60)) << "the archiving time from its start";
    // The main title screen: its caption across the middle (white text on the dialog's ground).
    EXPECT_TRUE(screenShows("archive_main_title.png", "200,400,1720,700~f2f2f2*300@30", nullptr, false));
    ASSERT_TRUE(advanceTo(5000, 1));
    ASSERT_TRUE(advanceTo(500, 2));
    EXPECT_TRUE(screenShows("archive_recording_title.png", "200,300,1720,800~f2f2f2*300@30", nullptr, false));
    ASSERT_TRUE(advanceTo(8000, 3));
    from = receiver->mark();
    ASSERT_TRUE(advanceTo(500, 4));
    ASSERT_TRUE(receiver->waitFor("app/archiveplayer: plays recording " + std::to_string(id) + " from 0 s to ", 60, from));
    ASSERT_TRUE(receiver->waitFor(started, 60, from)) << receiver->seen().substr(from);
    // 1 h 25 min after the start (16 s of it gone): the panel's minute comes with it.
    receiver->type("timers_advance " + std::to_string(85 * 60 * 1000 - 16000) + "\n");
    EXPECT_TRUE(panelShows("0125", 60)) << "1 h 25 min";
    // The recording's end (it plays in real time), its stop, then 2 s of blank: 0, the library.
    ASSERT_TRUE(receiver->waitFor("app/archiveplayer: step 6, item 0\n", 120, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/archiveplayer: next step in 2000 ms\n", 60, receiver->seen().find("app/archiveplayer: step 6, item 0\n", from)));
    ASSERT_TRUE(advanceTo(2000, 7)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/archiveplayer: archive ends with 0\n", 60, from));
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: archive play-out gave 0\n", 60, from)) << receiver->seen().substr(from);
    holdTimers(false);
    EXPECT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);

    // Again; "stop" while the recording plays: 1, and the library once the playback has stopped.
    from = receiver->mark();
    ASSERT_TRUE(startPlayOut()) << receiver->seen().substr(from);
    ASSERT_TRUE(titlesThenPlay()) << receiver->seen().substr(from);
    press(kStop);
    EXPECT_TRUE(receiver->waitFor("app/archiveplayer: archive ends with 1\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: archive play-out gave 1\n", 60, from));
    holdTimers(false);
    EXPECT_EQ("1 recordings", lineAfter("app/playlistdialog: library shows ", from, 60)) << receiver->seen().substr(from);

    // A third time; "power" on the main title: 2, and the box goes to standby.
    from = receiver->mark();
    ASSERT_TRUE(startPlayOut()) << receiver->seen().substr(from);
    ASSERT_TRUE(advanceTo(2000, 0)) << receiver->seen().substr(from);
    press(kPower);
    EXPECT_TRUE(receiver->waitFor("app/archiveplayer: archive ends with 2\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: archive play-out gave 2\n", 60, from));
    holdTimers(false);
    EXPECT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, from)) << receiver->seen().substr(from);
}
