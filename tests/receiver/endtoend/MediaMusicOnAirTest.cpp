// Music and file operations of the media browser in the running receiver, driven by the remote's
// keys, on tones that ffmpeg made (tagged by mutagen) on a stick plugged with quolt-usb beside the
// recording stick (drive 0, an external recording drive of one partition: its media folders lie
// on "0,a:/"). Screens are saved with screen_png and kept.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace mediamusiconair {

class MediaMusicOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        const char* levels = getenv("QUOLT_TRACE_LEVELS");
        m_hadLevels = levels != nullptr;
        m_levels = m_hadLevels ? levels : "";
        setenv("QUOLT_TRACE_LEVELS",
               "receiver/events=3,app/mediabrowser/mediabrowserdialog=3,app/mediabrowser/fileoptionsmenu=3,app/mediabrowser/filecopydialog=3,"
               "app/mediabrowser/playlist=3,ivra/backfileop=3,app/dialognavigator=3,slx/diru_media_player=3,slx/ivramediaplayerif=3,app/mediabrowser/avmediaplayer=3",
               1);
        DemoAppOnAirTest::SetUp();
    }
    void TearDown() override {
        DemoAppOnAirTest::TearDown();
        if (m_hadLevels)
            setenv("QUOLT_TRACE_LEVELS", m_levels.c_str(), 1);
        else
            unsetenv("QUOLT_TRACE_LEVELS");
    }
    // Plugs a stick of the given partition folders; true once the receiver has it.
    bool plug(const std::string& disk, const std::string& folders) {
        size_t from = receiver->mark();
        if (system(("QUOLT_ROOT='" + root + "' quolt-usb plug " + disk + " " + folders).c_str()) != 0) return false;
        return receiver->waitFor("receiver/events: device connected", 60, from);
    }
    bool pressAndSee(int rc, const std::string& report) {
        size_t from = receiver->mark();
        press(rc);
        return receiver->waitFor(report, 60, from);
    }
    // Saves the screen as it is (kept among the test's screens).
    void keepScreen(const std::string& name) {
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        size_t from = receiver->mark();
        receiver->type("screen_png /" + name + "\n");
        ASSERT_TRUE(receiver->waitFor(" saved as ", 60, from));
        shell("cp '" + root + "/" + name + "' '" + QUOLT_UI_ON_AIR_SCREENS + "/" + name + "'");
    }
    // Made tree on the second stick, both sticks plugged (the recording stick as sdb, drive 0),
    // the browser open on the second stick's top folder (entries: 1 "broken", 2 "music", 3
    // "short", 4 "tree").
    void openSecondStick(int entries = 5) {
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "make '" + stick() + "'"));
        shell("mkdir -p '" + recordingDrive() + "/DVR/RECS'");
        start();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(plug("sdb", "'" + recordingDrive() + "'")) << receiver->seen();
        ASSERT_TRUE(plug("sdc", "'" + stick() + "'")) << receiver->seen();
        ASSERT_TRUE(pressAndSee(pcremote::kMediaBrowser, "folder \"\" of 2 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();
        ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 1 \"USB Drive 2\" kind 2"));
        ASSERT_TRUE(pressAndSee(pcremote::kSelect, "of " + std::to_string(entries) + " entries: entry 1 \"broken\" kind 4")) << receiver->seen();
    }
    // The options menu as drawn (it reaches the screen with the display's next flip), read with
    // PIL: its title bar, the focused first item, and `items` items (the main menu's four or a
    // second-level menu's two).
    bool menuShows(const std::string& name, int items) {
        std::string checks = "1230,181,1830,245~22477a*5000 1249,264,1811,323~f0a830*5000 1500,358=1e3352";
        checks += items >= 4 ? " 1500,490=3d4f69" : " 1249,420,1811,520!3d4f69";
        return screenShows(name, checks);
    }
    // Moves the selection with "up" until the entry of that name has it (a dozen presses at most).
    bool selectNamed(const std::string& name) {
        for (int i = 0; i < 12; ++i) {
            size_t from = receiver->mark();
            press(pcremote::kUp);
            if (!receiver->waitFor(" entries: entry ", 60, from)) return false;
            if (receiver->seen().find("\"" + name + "\" kind", from) != std::string::npos) return true;
        }
        return false;
    }
    // From the open file options menu of four items: "Rename" (up round the menu), chosen.
    bool chooseRename() {
        return pressAndSee(pcremote::kUp, "menu \"File Operations\": focus on 3\n") &&
               pressAndSee(pcremote::kSelect, "app/mediabrowser/fileoptionsmenu: file options of kind ");
    }
    // From the browser: "blue" opens the file options, then "Copy" (the first item) or "Move"
    // (the second) is chosen and its menu of destinations shows, the options menu having named
    // them `destinations` when given. `from` becomes the mark taken before "blue".
    bool chooseCopyOrMove(bool move, size_t& from, const std::string& destinations = std::string()) {
        from = receiver->mark();
        press(pcremote::kBlue);
        if (!receiver->waitFor("menu \"File Operations\" shown", 60, from)) return false;
        if (move && !pressAndSee(pcremote::kDown, "menu \"File Operations\": focus on 1\n")) return false;
        press(pcremote::kSelect);
        const std::string named = std::string("app/mediabrowser/fileoptionsmenu: ") + (move ? "move" : "copy") + " to: " + destinations + "\n";
        if (!destinations.empty() && !receiver->waitFor(named, 60, from)) return false;
        return receiver->waitFor(std::string("menu \"") + (move ? "Move" : "Copy") + "\" shown", 60, from);
    }
    // Sets a key of the stick partition's attributes (sdb1: the recording stick), "" removes it.
    void setAttribute(const std::string& partition, const std::string& key, const std::string& value) {
        std::string file = root + "/sys/quolt/block/" + partition;
        shell("sed -i '/^" + key + "=/d' '" + file + "'" + (value.empty() ? "" : " && echo '" + key + "=" + value + "' >> '" + file + "'"));
    }
    // From the stick's top, with "broken" selected: into folder `entry` of the top (2 "music",
    // 3 "short"), on its first file.
    void enterFolder(int entry, const std::string& name, const std::string& firstFile) {
        for (int i = 2; i <= entry; ++i) ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry " + std::to_string(i) + " \""));
        ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"/" + name + "\" of 6 entries: entry 1 \"" + firstFile + "\" kind 6")) << receiver->seen();
    }
    // Back to the stick's top from one of its folders, then up to "broken".
    void leaveFolder(int entry) {
        ASSERT_TRUE(pressAndSee(pcremote::kPrevious, "folder \"\" of 5 entries: entry " + std::to_string(entry) + " \""));
        for (int i = entry - 1; i >= 1; --i) ASSERT_TRUE(pressAndSee(pcremote::kUp, "entry " + std::to_string(i) + " \""));
    }
    std::string stick() const { return root + "/stick2"; }
    std::string recordingDrive() const { return root + "/rec"; }

    bool m_hadLevels = false;
    std::string m_levels;
};

const char* const kDialog = "app/mediabrowser/mediabrowserdialog: ";
// A message or question box as drawn (PIL): its title band across the screen's foot.
const char* const kPromptShown = "140,772,1780,838~22477a*20000";
// The browser with music on: the playing time's digits beside the play-state icon.
const char* const kTimeShown = "1240,862,1500,910~f2f2f2*20@40";

}  // namespace mediamusiconair

using namespace mediamusiconair;

// The music of a folder in the running receiver: whole tracks played to their ends (the porting
// layer's end of stream reaching the browser), the list, loop, the track-change keys and timer,
// the playing time, the selection that follows the music, and a file that does not play.
TEST_F(MediaMusicOnAir, MusicPlaysFromTheBrowser) {
    openSecondStick();
    ASSERT_FALSE(HasFatalFailure());
    const std::string track = std::string(kDialog) + "track ";

    // "select" on a short tone: this one file plays to its end (loop off); the list ends and the
    // row's mark goes. The playing time counts on meanwhile.
    enterFolder(3, "short", "1 a.mp3");
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/playlist: play list of kind 6: 1 files", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(track + "0 \"1 a.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row 1\n", 60, from));
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing time \"00:00\"\n", 60, from));
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "media player status 1 in audio state 1\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row -1\n", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find(track + "1 ", from)) << receiver->seen().substr(from);

    // "play" on the third of five: three, four and five, each to its end, then the list ends.
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"2 b.mp3\""));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 3 \"3 c.mp3\""));
    from = receiver->mark();
    press(pcremote::kPlay);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/playlist: play list of kind 6: 5 files", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 120, from)) << receiver->seen().substr(from);
    {
        std::string seen = receiver->seen().substr(from);
        size_t three = seen.find(track + "2 \"3 c.mp3\": playing\n"), four = seen.find(track + "3 \"4 d.mp3\": playing\n"),
               five = seen.find(track + "4 \"5 e.mp3\": playing\n");
        ASSERT_NE(std::string::npos, three) << seen;
        EXPECT_LT(three, four) << seen;
        EXPECT_LT(four, five) << seen;
        EXPECT_NE(std::string::npos, five) << seen;
        EXPECT_EQ(std::string::npos, seen.find(track + "0 ")) << seen;
        EXPECT_EQ(std::string::npos, seen.find(track + "1 ")) << seen;
        for (int row : {3, 4, 5}) EXPECT_NE(std::string::npos, seen.find(std::string(kDialog) + "playing row " + std::to_string(row) + "\n")) << row;
    }
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row -1\n", 60, from));

    // The selection followed the music to the fifth. Loop on ("green"): "play" on the fifth wraps
    // round to the first.
    EXPECT_NE(std::string::npos, receiver->seen().find("folder \"/short\" of 6 entries: entry 5 \"5 e.mp3\"", from)) << receiver->seen().substr(from);
    press(pcremote::kGreen);
    from = receiver->mark();
    press(pcremote::kPlay);
    ASSERT_TRUE(receiver->waitFor(track + "4 \"5 e.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(track + "0 \"1 a.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("music play list ended", from)) << receiver->seen().substr(from);
    press(pcremote::kGreen);
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from));
    leaveFolder(3);
    ASSERT_FALSE(HasFatalFailure());

    // The long tones: "select" plays one file, its row marked; "right" within the one-file list
    // comes back to the same file.
    enterFolder(2, "music", "1 one.mp3");
    ASSERT_FALSE(HasFatalFailure());
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(track + "0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row 1\n", 60, from));
    holdTimers(true);
    from = receiver->mark();
    ASSERT_TRUE(pressAndSee(pcremote::kRight, track + "0 pending\n"));
    receiver->type("timers_advance 600\n");
    // The player's own waits (a start watched for its first output) run on the same clock.
    holdTimers(false);
    ASSERT_TRUE(receiver->waitFor(track + "0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    // The playing time counts the seconds heard: from 6 s on, "left" starts the track again.
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing time \"00:06\"\n", 60, from)) << receiver->seen().substr(from);
    // The display reads the player's position once a second, so a late tick on a busy machine
    // may pass over a second: the seconds shown never go back, and some come between 0 and 6.
    {
        std::vector<int> shown;
        const std::string playingTime = std::string(kDialog) + "playing time \"00:0";
        const std::string seen = receiver->seen();
        for (size_t at = seen.find(track + "0 \"1 one.mp3\": playing\n", from); (at = seen.find(playingTime, at)) != std::string::npos; ++at)
            shown.push_back(seen[at + playingTime.size()] - '0');
        std::string list;
        for (int second : shown) list += std::to_string(second) + " ";
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << list;
        EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](int second) { return second > 0 && second < 6; })) << list;
    }
    EXPECT_TRUE(screenShows("media-music-playing.png", kTimeShown));
    from = receiver->mark();
    ASSERT_TRUE(pressAndSee(pcremote::kLeft, track + "0 pending\n"));
    ASSERT_TRUE(receiver->waitFor(track + "0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row -1\n", 60, from));

    // "play" on the third of five: a list of the five, playing the third, its row marked.
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"2 two.mp3\""));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 3 \"3 three.mp3\""));
    from = receiver->mark();
    press(pcremote::kPlay);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/playlist: play list of kind 6: 5 files", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(track + "2 \"3 three.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row 3\n", 60, from));
    // "left" within 5 s of the start goes back to the second.
    from = receiver->mark();
    ASSERT_TRUE(pressAndSee(pcremote::kLeft, track + "1 pending\n"));
    ASSERT_TRUE(receiver->waitFor(track + "1 \"2 two.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    // The selection follows the music: on the second's row.
    ASSERT_TRUE(receiver->waitFor("folder \"/music\" of 6 entries: entry 2 \"2 two.mp3\"", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kRight, track + "2 pending\n"));
    ASSERT_TRUE(receiver->waitFor(track + "2 \"3 three.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("folder \"/music\" of 6 entries: entry 3 \"3 three.mp3\"", 60, from)) << receiver->seen().substr(from);

    // Three quick "right" presses move the mark three times and
    // start only the track three places on (round the list: the fifth, then the first), 500 ms
    // after the last press on the held timers' clock.
    holdTimers(true);
    from = receiver->mark();
    for (int t : {3, 4, 0}) ASSERT_TRUE(pressAndSee(pcremote::kRight, track + std::to_string(t) + " pending\n")) << t;
    for (int row : {4, 5, 1}) EXPECT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row " + std::to_string(row) + "\n", 60, from)) << row;
    EXPECT_EQ(std::string::npos, receiver->seen().find("\": playing\n", from)) << receiver->seen().substr(from);
    size_t advanced = receiver->mark();
    receiver->type("timers_advance 490\n");
    ASSERT_TRUE(receiver->waitFor("timers: advanced by 490 ms\n", 60, advanced));
    EXPECT_EQ(std::string::npos, receiver->seen().find("\": playing\n", from)) << receiver->seen().substr(from);
    // The timer service's ticks: the change comes within a tick of the 500 ms.
    receiver->type("timers_advance 100\n");
    holdTimers(false);
    ASSERT_TRUE(receiver->waitFor(track + "0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find(track + "3 \"", from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find(track + "4 \"", from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("folder \"/music\" of 6 entries: entry 1 \"1 one.mp3\"", 60, from)) << receiver->seen().substr(from);

    // Within 30 s of a move in the list the selection stays where the viewer put it.
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"2 two.mp3\""));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 3 \"3 three.mp3\""));
    from = receiver->mark();
    ASSERT_TRUE(pressAndSee(pcremote::kRight, track + "1 pending\n"));
    ASSERT_TRUE(receiver->waitFor(track + "1 \"2 two.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row 2\n", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("of 6 entries: entry 2 ", from)) << receiver->seen().substr(from);
    // The 30 s count on the timers' clock, held from just after a move in the list (up and down
    // again, to the third; the list reports a move once a timer of the dialog has fired, so the
    // moves come before the hold) so that only the test moves it, but for the player's start: a
    // track that starts 20 s after the move (the fourth) leaves the selection on the third; one
    // that starts past the 30 s (the fifth) takes it.
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "entry 2 \"2 two.mp3\""));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 3 \"3 three.mp3\""));
    holdTimers(true);
    from = receiver->mark();
    receiver->type("timers_advance 20000\n");
    ASSERT_TRUE(receiver->waitFor("timers: advanced by 20000 ms\n", 60, from));
    ASSERT_TRUE(pressAndSee(pcremote::kRight, track + "2 pending\n"));
    ASSERT_TRUE(pressAndSee(pcremote::kRight, track + "3 pending\n"));
    receiver->type("timers_advance 600\n");
    holdTimers(false);
    ASSERT_TRUE(receiver->waitFor(track + "3 \"4 four.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row 4\n", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("of 6 entries: entry 4 ", from)) << receiver->seen().substr(from);
    holdTimers(true);
    from = receiver->mark();
    receiver->type("timers_advance 10000\n");
    ASSERT_TRUE(receiver->waitFor("timers: advanced by 10000 ms\n", 60, from));
    ASSERT_TRUE(pressAndSee(pcremote::kRight, track + "4 pending\n"));
    receiver->type("timers_advance 600\n");
    holdTimers(false);
    ASSERT_TRUE(receiver->waitFor(track + "4 \"5 five.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("folder \"/music\" of 6 entries: entry 5 \"5 five.mp3\"", 60, from)) << receiver->seen().substr(from);

    // "red" and "green": shuffle and loop on, their icons lit.
    press(pcremote::kRed);
    press(pcremote::kGreen);
    EXPECT_TRUE(screenShows("media-music-loop.png", kTimeShown));
    press(pcremote::kRed);
    press(pcremote::kGreen);
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from));

    // A file no decoder takes: the list goes past it to the next one.
    ASSERT_TRUE(pressAndSee(pcremote::kPrevious, "entry 2 \"music\" kind 4"));
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "entry 1 \"broken\" kind 4"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "of 4 entries: entry 1 \"a.mp3\" kind 6")) << receiver->seen();
    from = receiver->mark();
    press(pcremote::kPlay);
    ASSERT_TRUE(receiver->waitFor(track + "0 \"a.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    holdTimers(true);
    ASSERT_TRUE(pressAndSee(pcremote::kRight, track + "1 pending\n"));
    receiver->type("timers_advance 600\n");
    holdTimers(false);
    ASSERT_TRUE(receiver->waitFor(track + "1 \"b.mp3\": not started\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(track + "2 \"c.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from));
    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}

// The sound of a file played from the browser, as the audio output gives it (kept with
// "audio_wav"), against ffmpeg's decoding of the file: a sweep on each channel, lined up and
// compared quarter second by quarter second at the level the viewer's volume gives (mb_music.py
// heard).
TEST_F(MediaMusicOnAir, TheSoundHeardIsTheFiles) {
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "sweep '" + stick() + "'"));
    openSecondStick(6);
    ASSERT_FALSE(HasFatalFailure());
    for (int i = 2; i <= 4; ++i) ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry " + std::to_string(i) + " \""));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"/sound\" of 2 entries: entry 1 \"sweep.mp3\" kind 6")) << receiver->seen();
    size_t from = receiver->mark();
    receiver->type("audio_wav /heard.wav\n");
    ASSERT_TRUE(receiver->waitFor("audio wav: the DAC's sound goes to ", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 0 \"sweep.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    receiver->type("audio_wav off\n");
    ASSERT_TRUE(receiver->waitFor("audio wav: off, ", 60, from)) << receiver->seen().substr(from);
    // At the viewer's volume, 50 of 100 (the default): 6 dB below the file's own level.
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py",
                              "heard '" + root + "/heard.wav' '" + stick() + "/sound/sweep.mp3' -6.02"));
    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}

// The file operations of the browser's options menu ("blue") in the running receiver: copy to the
// recording drive's music folder (byte for byte, the question before a name that is taken), the
// playing file kept from deletion and another deleted in place, a folder tree copied and moved
// (merged) under the browser's filter (python filecmp), and the recording stick pulled while the
// menu is open.
TEST_F(MediaMusicOnAir, FilesAreCopiedMovedAndDeletedFromTheBrowser) {
    openSecondStick();
    ASSERT_FALSE(HasFatalFailure());
    enterFolder(2, "music", "1 one.mp3");
    ASSERT_FALSE(HasFatalFailure());
    size_t from = 0;

    // The file options of a music file on the second stick, with two removable drives: copy and
    // move through their menus, which offer the recording drive and the other stick.
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: file options: Copy|Move|Delete|Rename\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: menu \"File Operations\" shown\n", 60, from));
    EXPECT_TRUE(menuShows("media-file-options.png", 4));

    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: copy to: HDD|USB Drive 1\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: menu \"Copy\" shown\n", 60, from));
    EXPECT_TRUE(menuShows("media-file-options-copy.png", 2));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 2, 1 files\n", 60, from)) << receiver->seen().substr(from);
    shell("cmp '" + stick() + "/music/1 one.mp3' '" + recordingDrive() + "/music/1 one.mp3'");

    // Again: the name is taken, the question comes first ("No" has the focus; "Yes" copies).
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("file options: ", 60, from));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("copy to: ", 60, from));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "question: Replace existing 1 one.mp3?\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("media-replace-question.png", kPromptShown));
    press(pcremote::kRight);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 2, 1 files\n", 60, from)) << receiver->seen().substr(from);

    // The playing file is not deleted; another one is, and leaves the list in place.
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    // Up round the menu to "Delete", each press taken before the next.
    for (int item : {3, 2}) ASSERT_TRUE(pressAndSee(pcremote::kUp, "menu \"File Operations\": focus on " + std::to_string(item) + "\n"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "file options of kind 6 on drive 1: 1\n")) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "message: Playing file can't be deleted!\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("media-delete-playing.png", kPromptShown));
    press(pcremote::kSelect);
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"2 two.mp3\""));
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    // Up round the menu to "Delete", each press taken before the next.
    for (int item : {3, 2}) ASSERT_TRUE(pressAndSee(pcremote::kUp, "menu \"File Operations\": focus on " + std::to_string(item) + "\n"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "file options of kind 6 on drive 1: 1\n")) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "question: Are you sure you want to delete selected file?\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kRight);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("folder \"/music\" of 5 entries: entry 1 \"1 one.mp3\"", 60, from)) << receiver->seen().substr(from);
    EXPECT_NE(0, access((stick() + "/music/2 two.mp3").c_str(), F_OK));

    // A folder tree copied to the recording drive's top: the listed kinds only, equal; then moved
    // onto it (merged after the question): the files of other kinds stay at the source.
    ASSERT_TRUE(pressAndSee(pcremote::kPrevious, "entry 2 \"music\" kind 4"));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 3 \"short\" kind 4"));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 4 \"tree\" kind 4"));
    ASSERT_TRUE(chooseCopyOrMove(false, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 2, 3 files\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "filtered '" + stick() + "/tree' '" + recordingDrive() + "/tree'"));
    shell("cp -r '" + stick() + "/tree' '" + root + "/tree-before'");
    ASSERT_TRUE(chooseCopyOrMove(true, from, "HDD|USB Drive 1")) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "question: Merge with existing tree?\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kRight);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 2, 3 files\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "filtered '" + root + "/tree-before' '" + recordingDrive() + "/tree'"));
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "kept '" + stick() + "/tree'"));

    // Rename: the playing file is refused (103).
    ASSERT_TRUE(selectNamed("music"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"/music\" of 5 entries: entry 1 \"1 one.mp3\"")) << receiver->seen();
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    ASSERT_TRUE(chooseRename()) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "message: Playing file can't be renamed!\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    // Nor is the folder that holds it deleted: the message names the file.
    ASSERT_TRUE(pressAndSee(pcremote::kPrevious, "entry 2 \"music\" kind 4"));
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    for (int item : {3, 2}) ASSERT_TRUE(pressAndSee(pcremote::kUp, "menu \"File Operations\": focus on " + std::to_string(item) + "\n"));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "question: Are you sure you want to delete selected folder?\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kRight);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "message: 1 one.mp3 is currently playing. The file can't be deleted!\n", 60, from))
        << receiver->seen().substr(from);
    press(pcremote::kSelect);
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from));
    EXPECT_EQ(0, access((stick() + "/music/1 one.mp3").c_str(), F_OK));
    // A folder the recording drive makes again ("music" there) gives notice 157 first, then
    // the name can be edited ("exit" leaves it as it was).
    ASSERT_TRUE(pressAndSee(pcremote::kPrevious, "folder \"\" of 2 entries: entry 1 \"USB Drive 2\""));
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "entry 0 \"USB Drive 1\""));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"\" of 3 entries: entry 1 \"music\" kind 4")) << receiver->seen();
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    ASSERT_TRUE(chooseRename()) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "message: This folder will be recreated after you reset the box.\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("media-rename-protected.png", kPromptShown));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/editfilenamedialog: ", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kExit);
    EXPECT_TRUE(pressAndSee(pcremote::kPrevious, "folder \"\" of 2 entries: entry 0 \"USB Drive 1\"")) << receiver->seen().substr(from);
    EXPECT_EQ(0, access((recordingDrive() + "/music/1 one.mp3").c_str(), F_OK));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 1 \"USB Drive 2\""));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"\" of 5 entries: entry 1 \"broken\" kind 4")) << receiver->seen();

    // The recording stick (drive 0) pulled while the menu is open: the menu ends with -(0 + 10)
    // and the browser follows the loss.
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("file options: ", 60, from));
    shell("QUOLT_ROOT='" + root + "' quolt-usb unplug sdb");
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: file options of kind 4 on drive 1: -10\n", 60, from)) << receiver->seen().substr(from);

    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}

// The checks before a copy or move and its ends in the running receiver: a transport-stream file
// offered only deletion and renaming, a stick mounted
// read-only (quolt-usb plug --read-only) as source (104) and destination (767), a 5000 kB move
// onto the recording stick with 3000 kB free (a need of 2000 kB), and on a slow recording stick
// (its write_delay_ms switch) a copy cancelled with "menu" (no partial file, state 3), one cut
// short by pulling the target stick (the dialog ends disconnected, the browser stays; back in, the
// part written is replaced after the question) and one by pulling the source stick (the dialog
// ends disconnected, the browser goes to the top).
TEST_F(MediaMusicOnAir, CopiesAndMovesMeetProtectedFullAndPulledDrives) {
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "make '" + stick() + "'"));
    shell("mkdir -p '" + stick() + "/xl' '" + root + "/stick3' '" + recordingDrive() + "/DVR/RECS' && head -c 5120000 /dev/urandom > '" + stick() +
          "/xl/big.mp3' && cp '" + stick() + "/short/1 a.mp3' '" + root + "/stick3/ro.mp3' && head -c 188000 /dev/zero > '" + stick() + "/xl/rec.ts'");
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(plug("sdb", "'" + recordingDrive() + "'")) << receiver->seen();
    ASSERT_TRUE(plug("sdc", "'" + stick() + "'")) << receiver->seen();
    ASSERT_TRUE(plug("sdd", "--read-only '" + root + "/stick3'")) << receiver->seen();
    ASSERT_NE(std::string::npos, receiver->seen().find("receiver/events: device connected read-only")) << receiver->seen();

    // The read-only stick: neither renamed nor moved from.
    ASSERT_TRUE(pressAndSee(pcremote::kMediaBrowser, "folder \"\" of 3 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 1 \"USB Drive 2\" kind 2"));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"USB Drive 3\" kind 2"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "of 2 entries: entry 1 \"ro.mp3\" kind 6")) << receiver->seen();
    size_t from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: file options: Copy|Move|Delete|Rename\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    ASSERT_TRUE(chooseRename()) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "message: Can't apply operation. Source disk is write protected!\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("media-read-only.png", kPromptShown));
    press(pcremote::kSelect);
    ASSERT_TRUE(chooseCopyOrMove(true, from, "HDD|USB Drive 1|USB Drive 2")) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "message: Can't apply operation. Source disk is write protected!\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    EXPECT_EQ(0, access((root + "/stick3/ro.mp3").c_str(), F_OK));

    // Nor copied onto.
    ASSERT_TRUE(pressAndSee(pcremote::kPrevious, "folder \"\" of 3 entries: entry 2 \"USB Drive 3\""));
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "entry 1 \"USB Drive 2\""));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "of 6 entries: entry 1 \"broken\" kind 4")) << receiver->seen();
    ASSERT_TRUE(selectNamed("xl"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"/xl\" of 3 entries: entry 1 \"big.mp3\" kind 6")) << receiver->seen();
    // A transport-stream file is only deleted or renamed.
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"rec.ts\" kind 9"));
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: file options: Delete|Rename\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    ASSERT_TRUE(pressAndSee(pcremote::kExit, "app/mediabrowser/fileoptionsmenu: file options of kind 9 on drive 1: "));
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "entry 1 \"big.mp3\" kind 6"));
    ASSERT_TRUE(chooseCopyOrMove(false, from, "HDD|USB Drive 1|USB Drive 3")) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "menu \"Copy\": focus on 2\n"));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "message: Can't apply operation. Destination disk is write protected!\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    EXPECT_NE(0, access((root + "/stick3/music").c_str(), F_OK));

    // 5000 kB moved onto the recording stick with 3000 kB free: 2000 kB more are needed, and
    // nothing moves.
    setAttribute("sdb1", "free_kb", "3000");
    ASSERT_TRUE(chooseCopyOrMove(true, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "message: Not enough space in destination drive!\n\r2000 kb of disk space is needed!\n", 60, from))
        << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("media-not-enough-space.png", kPromptShown));
    press(pcremote::kSelect);
    EXPECT_NE(0, access((recordingDrive() + "/music/big.mp3").c_str(), F_OK));
    EXPECT_EQ(0, access((stick() + "/xl/big.mp3").c_str(), F_OK));
    setAttribute("sdb1", "free_kb", "");

    // A slow recording stick: the copy cancelled with "menu" while it runs leaves no partial
    // file and ends in state 3.
    setAttribute("sdb1", "write_delay_ms", "50");
    ASSERT_TRUE(chooseCopyOrMove(false, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: 5% done, file 1\n", 60, from)) << receiver->seen().substr(from);
    // The dialog as drawn: its title bar, the message ground of "Please wait..." and the bar.
    EXPECT_TRUE(screenShows("media-copy-dialog.png", "378,348,1542,420~22477a*20000 396,447,1524,531~f0a830*20000"));
    press(pcremote::kMenu);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 3, 0 files\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_NE(0, access((recordingDrive() + "/music/big.mp3").c_str(), F_OK));
    EXPECT_EQ(std::string::npos, receiver->seen().find("filecopydialog: 100% done", from));

    // Pulling the target (the recording stick, drive 0) during the copy ends the dialog as
    // disconnected and the browser stays in the source's folder.
    ASSERT_TRUE(chooseCopyOrMove(false, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: 1% done, file 1\n", 60, from)) << receiver->seen().substr(from);
    shell("QUOLT_ROOT='" + root + "' quolt-usb unplug sdb");
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: drive 0 gone: cancelled\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 3, 0 files\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("receiver/events: device disconnected", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find(std::string(kDialog) + "folder \"\" of ", from)) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "folder \"/xl\" of 3 entries: entry 2 \"rec.ts\" kind 9")) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "folder \"/xl\" of 3 entries: entry 1 \"big.mp3\" kind 6"));
    // The part written before the pull stays on the stick (it went before the copy could delete
    // it): back in, the next copy asks before replacing it, and replaces it whole.
    ASSERT_TRUE(plug("sdb", "'" + recordingDrive() + "'")) << receiver->seen();
    ASSERT_TRUE(chooseCopyOrMove(false, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "question: Replace existing big.mp3?\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kRight);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 2, 1 files\n", 60, from)) << receiver->seen().substr(from);
    shell("cmp '" + stick() + "/xl/big.mp3' '" + recordingDrive() + "/music/big.mp3' && rm '" + recordingDrive() + "/music/big.mp3'");
    setAttribute("sdb1", "write_delay_ms", "50");

    // Pulling the source stick during the copy ends the dialog as disconnected; the browser
    // goes to the top, and no partial file stays.
    ASSERT_TRUE(chooseCopyOrMove(false, from)) << receiver->seen().substr(from);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: 1% done, file 1\n", 60, from)) << receiver->seen().substr(from);
    shell("QUOLT_ROOT='" + root + "' quolt-usb unplug sdc");
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: drive 1 gone: cancelled\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 3, 0 files\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "folder \"\" of 2 entries: ", 60, from)) << receiver->seen().substr(from);
    EXPECT_NE(0, access((recordingDrive() + "/music/big.mp3").c_str(), F_OK));
    setAttribute("sdb1", "write_delay_ms", "");

    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}
