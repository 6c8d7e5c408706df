// Music and file operations of the media browser in the running receiver, driven by the remote's
// keys, on tones that ffmpeg made (tagged by mutagen) on a stick plugged with quolt-usb beside the
// recording stick (drive 0, an external recording drive of one partition: its media folders lie
// on "0,a:/"): "select" plays
// one file, "play" the folder's music from a file on, three quick "right" presses change the track
// once, three places on (round the list), 500 ms after the last (on the held timers' clock), a
// file no decoder takes is passed over; the file options menu by the drives there,
// a copy to the recording drive's music folder (byte for byte, the question before a name that
// is taken), the playing file kept from deletion and another deleted in place, a folder tree
// copied and moved (merged) under the browser's filter (python filecmp), and the recording stick
// pulled while the menu is open. Screens are saved with
// screen_png and kept.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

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
    std::string stick() const { return root + "/stick2"; }
    std::string recordingDrive() const { return root + "/rec"; }

    bool m_hadLevels = false;
    std::string m_levels;
};

const char* const kDialog = "app/mediabrowser/mediabrowserdialog: ";

}  // namespace mediamusiconair

using namespace mediamusiconair;

TEST_F(MediaMusicOnAir, MusicPlaysAndFilesAreCopiedFromTheBrowser) {
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "make '" + stick() + "'"));
    shell("mkdir -p '" + recordingDrive() + "/DVR/RECS'");
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(plug("sdb", "'" + recordingDrive() + "'")) << receiver->seen();
    ASSERT_TRUE(plug("sdc", "'" + stick() + "'")) << receiver->seen();

    ASSERT_TRUE(pressAndSee(pcremote::kMediaBrowser, "folder \"\" of 2 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 1 \"USB Drive 2\" kind 2"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "of 4 entries: entry 1 \"broken\" kind 4")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"music\" kind 4"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "of 6 entries: entry 1 \"1 one.mp3\" kind 6")) << receiver->seen();

    // "select": this one file, its row marked.
    size_t from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/playlist: play list of kind 6: 1 files", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row 1\n", 60, from));
    keepScreen("media-music-playing.png");
    // "right" within the one-file list comes back to the same file.
    holdTimers(true);
    from = receiver->mark();
    ASSERT_TRUE(pressAndSee(pcremote::kRight, std::string(kDialog) + "track 0 pending\n"));
    receiver->type("timers_advance 600\n");
    // The player's own waits (a start watched for its first output) run on the same clock.
    holdTimers(false);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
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
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 2 \"3 three.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row 3\n", 60, from));

    // Three quick "right" presses move the mark three times and
    // start only the track three places on (round the list: the fifth, then the first), 500 ms
    // after the last press on the held timers' clock.
    holdTimers(true);
    from = receiver->mark();
    for (int track : {3, 4, 0}) ASSERT_TRUE(pressAndSee(pcremote::kRight, std::string(kDialog) + "track " + std::to_string(track) + " pending\n")) << track;
    for (int row : {4, 5, 1}) EXPECT_TRUE(receiver->waitFor(std::string(kDialog) + "playing row " + std::to_string(row) + "\n", 60, from)) << row;
    EXPECT_EQ(std::string::npos, receiver->seen().find("\": playing\n", from)) << receiver->seen().substr(from);
    size_t advanced = receiver->mark();
    receiver->type("timers_advance 490\n");
    ASSERT_TRUE(receiver->waitFor("timers: advanced by 490 ms\n", 60, advanced));
    EXPECT_EQ(std::string::npos, receiver->seen().find("\": playing\n", from)) << receiver->seen().substr(from);
    // The timer service's ticks: the change comes within a tick of the 500 ms.
    receiver->type("timers_advance 100\n");
    holdTimers(false);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 0 \"1 one.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find(std::string(kDialog) + "track 3 \"", from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find(std::string(kDialog) + "track 4 \"", from)) << receiver->seen().substr(from);
    // "red" and "green": shuffle and loop on, their icons lit.
    press(pcremote::kRed);
    press(pcremote::kGreen);
    keepScreen("media-music-loop.png");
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
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 0 \"a.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    holdTimers(true);
    ASSERT_TRUE(pressAndSee(pcremote::kRight, std::string(kDialog) + "track 1 pending\n"));
    receiver->type("timers_advance 600\n");
    holdTimers(false);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 1 \"b.mp3\": not started\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "track 2 \"c.mp3\": playing\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "music play list ended\n", 60, from));
    ASSERT_TRUE(pressAndSee(pcremote::kPrevious, "entry 1 \"broken\" kind 4"));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"music\" kind 4"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "of 6 entries: entry 1 \"1 one.mp3\" kind 6")) << receiver->seen();

    // The file options of a music file on the second stick, with two removable drives: copy and
    // move through their menus, which offer the recording drive and the other stick.
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: file options: Copy|Move|Delete|Rename\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: menu \"File Operations\" shown\n", 60, from));
    keepScreen("media-file-options.png");
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: copy to: HDD|USB Drive 1\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: menu \"Copy\" shown\n", 60, from));
    keepScreen("media-file-options-copy.png");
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
    keepScreen("media-replace-question.png");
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
    keepScreen("media-delete-playing.png");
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
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 3 \"tree\" kind 4"));
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("menu \"Copy\" shown", 60, from));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 2, 3 files\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "filtered '" + stick() + "/tree' '" + recordingDrive() + "/tree'"));
    shell("cp -r '" + stick() + "/tree' '" + root + "/tree-before'");
    from = receiver->mark();
    press(pcremote::kBlue);
    ASSERT_TRUE(receiver->waitFor("menu \"File Operations\" shown", 60, from));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "menu \"File Operations\": focus on 1\n"));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/fileoptionsmenu: move to: HDD|USB Drive 1\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("menu \"Move\" shown", 60, from));
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "question: Merge with existing tree?\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kRight);
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/filecopydialog: ended in state 2, 3 files\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "filtered '" + root + "/tree-before' '" + recordingDrive() + "/tree'"));
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_music.py", "kept '" + stick() + "/tree'"));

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
