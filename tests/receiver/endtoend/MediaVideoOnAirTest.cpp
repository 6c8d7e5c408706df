// Films of the media browser in the running receiver, driven by the remote's keys, on ffmpeg-made
// files of a plugged stick (the recording stick, drive 0), each over a service on air of a scanned
// list as a viewer opens the browser: the play options of a film with a saved position, the video
// file player's speed ladder, banner and play-from-offset dialog, the position saved on leaving, a
// film that ends, one the player refuses, and the stick pulled while a film plays. Screens are
// saved with screen_png, kept, and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/support/PythonPeer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace mediavideoonair {

const char* const kDialog = "app/mediabrowser/mediabrowserdialog: ";
const char* const kPlayer = "app/mediabrowser/modalvideofileplayer: ";
const char* const kBanner = "app/mediabrowser/videofileplaybackbanner: ";
const char* const kOffset = "app/playbackposition: ";

// An environment variable set for the test's receiver, as it was again afterwards.
class EnvironmentSetting {
public:
    EnvironmentSetting(const char* name, const char* value) : m_name(name) {
        const char* before = getenv(name);
        m_had = before != nullptr;
        if (m_had) m_before = before;
        setenv(name, value, 1);
    }
    ~EnvironmentSetting() {
        if (m_had)
            setenv(m_name, m_before.c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had = false;
    std::string m_before;
};

class MediaVideoOnAir : public DemoAppOnAirTest {
protected:
    EnvironmentSetting m_levels{"QUOLT_TRACE_LEVELS",
                                "receiver/events=3,app/mediabrowser/mediabrowserdialog=3,app/mediabrowser/fileoptionsmenu=3,"
                                "app/mediabrowser/modalvideofileplayer=3,app/mediabrowser/videofileplaybackbanner=3,app/PlaybackPosition=3,"
                                "app/mediabrowser/mediafilesubtitleaudiomenu=3,app/mediabrowser/subtitlehandler=3,"
                                "app/mediabrowser/jpegdisplaydialog=3,"
                                "app/dialognavigator=3"};

    bool pressAndSee(int rc, const std::string& report) {
        size_t from = receiver->mark();
        press(rc);
        return receiver->waitFor(report, 60, from);
    }
    // The browser opened on the stick's folder "films" (entries "../", "broken.mp4", "film.mp4",
    // "short.mp4", "a.srt", "b.srt": by kind, then by name), the selection on entry 1.
    void openFilms() {
        ASSERT_TRUE(pressAndSee(pcremote::kMediaBrowser, "folder \"\" of 1 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();
        ASSERT_TRUE(pressAndSee(pcremote::kSelect, "entry 1 \"films\" kind 4")) << receiver->seen();
        ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"/films\" of 6 entries: entry 1 \"broken.mp4\" kind 7")) << receiver->seen();
    }
    // The receiver started, the list scanned and a service watched (its name: `watched`), as a
    // viewer has it when the browser opens; then the stick of films plugged.
    void startWatchingThenPlug(std::string& watched) {
        shell("mkdir -p '" + root + "/stick/DVR/RECS'");
        startAndWatch(watched);
        ASSERT_FALSE(HasFatalFailure());
        const size_t from = receiver->mark();
        shell("QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'");
        ASSERT_TRUE(receiver->waitFor("receiver/events: device connected", 60, from));
    }
    // The receiver watching a service with the stick of films plugged, the browser open on its
    // folder "films"; film.mp4's saved position the text given (its "754" when empty).
    void startWithTheStick(const std::string& filmPosition = std::string()) {
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_video.py", "make '" + root + "/stick'"));
        if (!filmPosition.empty()) std::ofstream(root + "/stick/films/.Quolt/film.mp4.quolt", std::ios::trunc) << filmPosition;
        std::string watched;
        ASSERT_NO_FATAL_FAILURE(startWatchingThenPlug(watched));
        openFilms();
    }
    // The receiver watching a service with the stick of films and the folders the peer's command
    // makes beside them, the browser open on the stick's root (the selection on "films", entry 1).
    void startOnTheStickRoot(const std::string& command) {
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_video.py", "make '" + root + "/stick'"));
        ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_video.py", command + " '" + root + "/stick'"));
        std::string watched;
        ASSERT_NO_FATAL_FAILURE(startWatchingThenPlug(watched));
        ASSERT_TRUE(pressAndSee(pcremote::kMediaBrowser, "folder \"\" of 1 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();
        ASSERT_TRUE(pressAndSee(pcremote::kSelect, "entry 1 \"films\" kind 4")) << receiver->seen();
    }
    // From entry 1 down to the entry.
    void downTo(int entry, const std::string& name) {
        for (int i = 2; i < entry; ++i) ASSERT_TRUE(pressAndSee(pcremote::kDown, "entries: entry " + std::to_string(i) + " \""));
        ASSERT_TRUE(pressAndSee(pcremote::kDown, "entries: entry " + std::to_string(entry) + " \"" + name + "\" kind 7")) << receiver->seen();
    }
    // The player's last report of its state, speed and position after `from`.
    std::string lastPlayerLine(size_t from) {
        std::string seen = receiver->seen().substr(from);
        size_t at = seen.rfind(kPlayer);
        if (at == std::string::npos) return std::string();
        return seen.substr(at, seen.find('\n', at) - at);
    }
    bool keepScreen(const std::string& name, const std::string& checks) { return screenShows(name, checks); }
    std::string films() const { return root + "/stick/films"; }
    std::string fileText(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// The banner's panel along the foot of the picture (1920 x 1080: the layout scaled by 1.5), its
// title band, and the progress bar's blue.
const char* const kBannerShown = "130,660,1790,1030~14233a*20000 130,650,1790,760~22477a*2000";
// The play-from-offset dialog's panel in the middle.
const char* const kOffsetShown = "520,340,1400,700~14233a*20000";

TEST_F(MediaVideoOnAir, FilmsPlayFromTheBrowser) {
    startWithTheStick();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();

    // The film with "754" saved: "Play from start" and "Resume"; "Resume" plays from 754 s with the
    // folder's two subtitle files in list order, and the banner shows play at x1.
    downTo(2, "film.mp4");
    ASSERT_FALSE(HasFatalFailure());
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "play options of entry 2: resume at 754\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("menu \"Play options\" shown", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(keepScreen("film-play-options.png", "1230,181,1830,245~22477a*5000"));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "menu \"Play options\": focus on 1\n"));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video 2 \"film.mp4\" from 754 s with 2 subtitle files\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "started: state Playing speed ", 60, from)) << receiver->seen().substr(from);
    {
        std::string seen = receiver->seen().substr(from);
        size_t a = seen.find("subtitle file \"a.srt\""), b = seen.find("subtitle file \"b.srt\"");
        ASSERT_NE(std::string::npos, a) << seen;
        EXPECT_LT(a, b) << seen;
    }
    ASSERT_TRUE(receiver->waitFor(std::string(kBanner) + "speed 1000 icon 42 factor \"x1\" position \"12m3", 60, from)) << receiver->seen().substr(from);
    EXPECT_NE(std::string::npos, receiver->seen().find("duration \"01h23m\" progress shown", from)) << receiver->seen().substr(from);
    // The banner goes after 5 s; "info" brings it back until "info" again.
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "banner closed\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kInfo, std::string(kPlayer) + "banner shown until info\n"));
    EXPECT_TRUE(keepScreen("film-banner.png", kBannerShown));
    ASSERT_TRUE(pressAndSee(pcremote::kInfo, std::string(kPlayer) + "banner closed\n"));

    // The speed ladder: four presses reach 16 times, a fifth changes nothing; rewind walks back to
    // normal play. Rewind from -2000 then fast forward gives normal play again.
    for (int speed : {2000, 4000, 8000, 16000})
        ASSERT_TRUE(pressAndSee(pcremote::kFforward, "speed: state FastForward speed " + std::to_string(speed) + " ")) << speed;
    ASSERT_TRUE(receiver->waitFor(std::string(kBanner) + "speed 16000 icon 274 factor \"x16\"", 60, from));
    from = receiver->mark();
    press(pcremote::kFforward);
    // "info" behind it hides the banner, or shows it when it has gone by itself meanwhile.
    press(pcremote::kInfo);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "info key: banner ", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("speed: state", from)) << receiver->seen().substr(from);
    for (int speed : {8000, 4000, 2000})
        ASSERT_TRUE(pressAndSee(pcremote::kRewind, "speed: state FastForward speed " + std::to_string(speed) + " ")) << speed;
    ASSERT_TRUE(pressAndSee(pcremote::kRewind, "speed: state Playing speed 1000 "));
    ASSERT_TRUE(pressAndSee(pcremote::kRewind, "speed: state Rewind speed -2000 "));
    ASSERT_TRUE(pressAndSee(pcremote::kFforward, "speed: state Playing speed 1000 "));

    // Play from offset: 1:23:45 long, 0:00:00 at first; the pause key pauses the film behind the
    // dialog (and plays it again); 1, 2, 3, 4, 5 refuses the last digit (5025 is not before the end):
    // 1:23:40 stays; "exit" closes the dialog without a jump. Then 1, 2, 0, 0, 0 plays from 4800.
    from = receiver->mark();
    press(pcremote::kGreen);
    ASSERT_TRUE(receiver->waitFor(std::string(kOffset) + "duration 1:23:45, target 0:00:00\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kPause, "pause: state Paused speed 0 "));
    ASSERT_TRUE(pressAndSee(pcremote::kPause, "play: state Playing speed 1000 "));
    for (int digit : {1, 2, 3, 4}) ASSERT_TRUE(pressAndSee(digit, ": taken, target"));
    ASSERT_TRUE(pressAndSee(5, "digit 5 at 6: refused, target \"1:23:40\"\n")) << receiver->seen().substr(from);
    EXPECT_TRUE(keepScreen("film-offset.png", kOffsetShown));
    ASSERT_TRUE(pressAndSee(pcremote::kExit, std::string(kPlayer) + "play from offset: -1\n"));
    from = receiver->mark();
    press(pcremote::kGreen);
    ASSERT_TRUE(receiver->waitFor(std::string(kOffset) + "duration 1:23:45, target 0:00:00\n", 60, from));
    for (int digit : {1, 2, 0, 0, 0}) ASSERT_TRUE(pressAndSee(digit, ": taken, target"));
    EXPECT_NE(std::string::npos, receiver->seen().find("target \"1:20:00\"", from));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, std::string(kPlayer) + "play from offset: 4800\n"));
    ASSERT_TRUE(receiver->waitFor(std::string(kBanner) + "speed 1000 icon 42 factor \"x1\" position \"01h20m\"", 60, from)) << receiver->seen().substr(from);
    // The green key closes the dialog again without a jump.
    from = receiver->mark();
    press(pcremote::kGreen);
    ASSERT_TRUE(receiver->waitFor(std::string(kOffset) + "duration", 60, from));
    ASSERT_TRUE(pressAndSee(pcremote::kGreen, std::string(kPlayer) + "play from offset: -1\n"));

    // "exit" after more than 60 s saves the position as its digits alone, and leaves the browser.
    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "player ends with 1\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
    {
        std::string seen = receiver->seen().substr(from);
        size_t at = seen.find(std::string(kPlayer) + "position ");
        ASSERT_NE(std::string::npos, at) << seen;
        const int saved = std::atoi(seen.c_str() + at + std::string(kPlayer).size() + 9);
        EXPECT_NE(std::string::npos, seen.find(std::to_string(saved) + " saved\n", at)) << seen;
        EXPECT_GE(saved, 4800);
        EXPECT_EQ(std::to_string(saved), fileText(films() + "/.Quolt/film.mp4.quolt"));
    }

    // The short film's empty resume file still offers "Resume", which plays from 0; at its end
    // the player stops and stays until "exit", which saves nothing (3 s played).
    openFilms();
    ASSERT_FALSE(HasFatalFailure());
    downTo(3, "short.mp4");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, std::string(kDialog) + "play options of entry 3: resume at 0\n"));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "menu \"Play options\": focus on 1\n"));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video 3 \"short.mp4\" from 0 s", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "media player status 1 (stream type", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "stop: state Stopped", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find(" saved\n", from)) << receiver->seen().substr(from);
    EXPECT_EQ("", fileText(films() + "/.Quolt/short.mp4.quolt"));

    // A file the player refuses: back in the browser at once, no banner.
    openFilms();
    ASSERT_FALSE(HasFatalFailure());
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video 1 \"broken.mp4\" from 0 s", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video player ended with 0, not playable\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("banner shown", from)) << receiver->seen().substr(from);

    // "play" on the film: "Play from start" plays from 0; pulling the stick closes the player and the
    // browser hears of the drive's loss.
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entries: entry 2 \"film.mp4\""));
    ASSERT_TRUE(pressAndSee(pcremote::kPlay, "menu \"Play options\" shown"));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video 2 \"film.mp4\" from 0 s", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "started: state Playing", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    shell("QUOLT_ROOT='" + root + "' quolt-usb unplug sdb");
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "player ends with 0\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video player ended with 0\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("folder \"\" of 0 entries", 60, from)) << receiver->seen().substr(from);
}

// A film chosen while a service of a scanned list plays: the service's decoding gives way to the
// film, which plays, and the service plays again once the player is closed.
TEST_F(MediaVideoOnAir, AFilmPlaysOverAServiceOnAirWhichComesBackAfter) {
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_video.py", "make '" + root + "/stick'"));
    std::string watched;
    ASSERT_NO_FATAL_FAILURE(startWatchingThenPlug(watched));
    openFilms();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entries: entry 2 \"film.mp4\""));
    ASSERT_TRUE(pressAndSee(pcremote::kPlay, "menu \"Play options\" shown"));
    const size_t from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video 2 \"film.mp4\" from 0 s", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "started: state Playing", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("did not start", from)) << receiver->seen().substr(from);
    // "exit" in the player leaves the browser too.
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video player ended with 1\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("not playable", from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(waitUntil("rt_gsn", [&](const std::string& name) { return name == watched; }, 60)) << first("rt_gsn");
    EXPECT_TRUE(waitUntil("rt_gss", [](const std::string& status) { return status == "0"; }, 60)) << first("rt_gss");
}

// A key the player passes on (here the guide) while the play-from-offset dialog is open ends the
// dialog and the player, and reaches the browser once.
TEST_F(MediaVideoOnAir, AGuideKeyInThePlayFromOffsetDialogLeavesThePlayer) {
    startWithTheStick();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    downTo(2, "film.mp4");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "menu \"Play options\" shown")) << receiver->seen();
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "started: state Playing", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kGreen);
    ASSERT_TRUE(receiver->waitFor(std::string(kOffset) + "duration 1:23:45, target 0:00:00\n", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kEpg);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "play from offset: -1\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "video player ended with 1\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with", 60, from)) << receiver->seen().substr(from);
    const std::string seen = receiver->seen().substr(from);
    const std::string ends = std::string(kPlayer) + "player ends with 1\n";
    const size_t first = seen.find(ends);
    ASSERT_NE(std::string::npos, first) << seen;
    EXPECT_EQ(std::string::npos, seen.find(ends, first + 1)) << seen;
}

// A saved position beyond 4,294,967 s (more milliseconds than 32 bits hold) is not wrapped to a few
// seconds: the player is asked for the whole position, which the film's end bounds, so the film
// reaches its end at once and stops (wrapped, it would play on from its start for 83 minutes).
TEST_F(MediaVideoOnAir, ASavedPositionBeyondThirtyTwoBitsOfMillisecondsDoesNotWrap) {
    startWithTheStick("4294968");
    ASSERT_FALSE(HasFatalFailure());
    downTo(2, "film.mp4");
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, std::string(kDialog) + "play options of entry 2: resume at 4294968\n")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "menu \"Play options\": focus on 1\n"));
    const size_t from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "resumed: state Playing", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "media player status 1 (stream type", 90, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "stop: state Stopped", 60, from)) << receiver->seen().substr(from);
}

// The language menu of a Matroska film with two sound tracks (AAC "eng", E-AC-3 untagged) and two
// subtitle tracks ("eng", untagged) beside two subtitle files: the listing, a subtitle file's lines
// on the screen for their 3 s, the E-AC-3 track chosen and heard (its 1000 Hz tone at the DAC),
// and the lines of the film's own second subtitle track on the screen.
TEST_F(MediaVideoOnAir, TheLanguageMenuChoosesSubtitlesAndSound) {
    const char* const kMenu = "app/mediabrowser/mediafilesubtitleaudiomenu: ";
    const char* const kLines = "app/mediabrowser/subtitlehandler: ";
    startOnTheStickRoot("make-lang");
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"lang\" kind 4")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"/lang\" of 4 entries: entry 1 \"movie.mkv\" kind 7")) << receiver->seen();
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "started: state Playing", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "banner closed\n", 60, from)) << receiver->seen().substr(from);

    // "yellow" (follow-me) on a local file does nothing; "info" behind it is handled.
    from = receiver->mark();
    press(pcremote::kYellow);
    press(pcremote::kInfo);
    ASSERT_TRUE(receiver->waitFor(std::string(kPlayer) + "banner shown until info\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("follow me", from)) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kInfo, std::string(kPlayer) + "banner closed\n"));

    // Off, eng, Subtitle 2, a.srt, b.srt with ids 0 to 4; the sound tracks from 5.
    from = receiver->mark();
    receiver->type("key_language\n");
    ASSERT_TRUE(receiver->waitFor("menu \"Language\" shown", 60, from)) << receiver->seen().substr(from);
    {
        const std::string seen = receiver->seen().substr(from);
        size_t at = 0;
        for (const char* entry : {"subtitle entry 0 \"Off\"", "subtitle entry 1 \"eng\"", "subtitle entry 2 \"Subtitle 2\"",
                                  "subtitle entry 3 \"a.srt\"", "subtitle entry 4 \"b.srt\"", "audio entry 5 \"", "audio entry 6 \""}) {
            at = seen.find(std::string(kMenu) + entry, at);
            ASSERT_NE(std::string::npos, at) << entry << "\n" << seen;
        }
        EXPECT_EQ(std::string::npos, seen.find(std::string(kMenu) + "audio entry 7 ")) << seen;
    }
    EXPECT_TRUE(keepScreen("film-language-menu.png", "1224,90,1824,260~22477a*2000 1224,90,1824,360~f0a830*2000"));
    // "Subtitle", down to a.srt.
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "menu \"Subtitle\" shown"));
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(pressAndSee(pcremote::kDown, "menu \"Subtitle\": focus on " + std::to_string(i) + "\n"));
    // The sub-menu left of the main menu (on its right it would leave the screen), its focus orange.
    EXPECT_TRUE(keepScreen("film-subtitle-menu.png", "0,0,1220,1080~f0a830*2000 1224,0,1920,1080!f0a830"));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kMenu) + "chosen 3\n", 60, from)) << receiver->seen().substr(from);
    // A whole line of the file's ("of a", "of b": 3 s; one already under way when the choice is made
    // shows for what is left of it) shown after `from`, white on black across the foot of the
    // picture (kept as `screen`).
    const auto lineShown = [&](size_t from, const std::string& of, const std::string& screen) {
        ASSERT_TRUE(receiver->waitFor(" of " + of + "\" for 3000 ms\n", 90, from)) << receiver->seen().substr(from);
        EXPECT_TRUE(keepScreen(screen, "0,880,1920,1080~ffffff*200 0,880,1920,1080~000000*200 0,0,1920,700!ffffff"));
    };
    // The file's lines, each cleared after its 3 s: the first one shown (a.srt has one every 6 s).
    ASSERT_NO_FATAL_FAILURE(lineShown(from, "a", "film-subtitle-line.png"));
    from = receiver->mark();
    ASSERT_TRUE(receiver->waitFor(std::string(kLines) + "line cleared\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(keepScreen("film-subtitle-cleared.png", "0,880,1920,1080!ffffff"));

    // The second sound track, the E-AC-3 one: chosen by its own number, and heard.
    from = receiver->mark();
    receiver->type("key_language\n");
    ASSERT_TRUE(receiver->waitFor("menu \"Language\" shown", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "menu \"Language\": focus on 1\n"));
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "menu \"Audio\" shown"));
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "menu \"Audio\": focus on 1\n"));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kMenu) + "audio entry 1: track 1 of kind 3\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("audio_wav /switched.wav\n");
    ASSERT_TRUE(receiver->waitFor("audio wav: the DAC's sound goes to ", 60, from)) << receiver->seen().substr(from);
    // Two seconds of sound at least (48 kHz, two channels of 16 bits).
    const std::string wav = root + "/switched.wav";
    for (int i = 0; i < 600 && fileText(wav).size() < 2 * 48000 * 4 + 44; ++i) usleep(100000);
    ASSERT_GE(fileText(wav).size(), size_t(2 * 48000 * 4 + 44));
    receiver->type("audio_wav off\n");
    ASSERT_TRUE(receiver->waitFor("audio wav: off, ", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_video.py", "tone '" + root + "/switched.wav' 1000"));

    // The film's own second subtitle track (b.srt's lines inside the film, the file b.srt not
    // chosen): up from a.srt, and its lines on the screen as a subtitle file's are.
    from = receiver->mark();
    receiver->type("key_language\n");
    ASSERT_TRUE(receiver->waitFor("menu \"Language\" shown", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "menu \"Subtitle\" shown"));
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "menu \"Subtitle\": focus on 2\n"));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(receiver->waitFor(std::string(kMenu) + "chosen 2\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_NO_FATAL_FAILURE(lineShown(from, "b", "film-own-subtitle-line.png"));
    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}

// Pictures of the stick in the picture viewer: a folder of one picture opens in single view, turned
// a quarter by "up"; a folder of three pictures and a broken one as a slide show on the timers'
// clock: 7 s a picture, "right" while the next decodes, pause, shuffle and loop, rotation, and with
// loop off the broken last one skipped and "End of Slide Show".
TEST_F(MediaVideoOnAir, PicturesShowAloneAndAsASlideShow) {
    const char* const kViewer = "app/mediabrowser/jpegdisplaydialog: ";
    // A 640 x 480 picture at its own size in the middle of the 1280 x 720 plane (1.5 times on the
    // HD output): its white bar along the top, nothing beside it; turned a quarter anticlockwise,
    // the bar down its left side.
    const char* const kUpright = "500,190,1420,290~ffffff*20000 0,300,400,800!ffffff 1520,300,1920,800!ffffff";
    const char* const kTurned = "610,200,710,900~ffffff*20000 0,300,500,800!ffffff 1420,300,1920,800!ffffff";
    startOnTheStickRoot("make-pictures");
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "entry 2 \"one\" kind 4")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"/one\" of 2 entries: entry 1 \"solo.jpg\" kind 5")) << receiver->seen();

    // One picture: single view even with "play".
    from = receiver->mark();
    press(pcremote::kPlay);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "single view opens", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state 14 picture 0 of 1", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(keepScreen("pictures-single.png", kUpright + std::string(" 500,400,1420,880~e6c828*20000")));
    ASSERT_TRUE(pressAndSee(pcremote::kUp, std::string(kViewer) + "rotated: state 14 picture 0 of 1 rotation 3"));
    EXPECT_TRUE(keepScreen("pictures-single-turned.png", kTurned + std::string(" 760,200,1300,900~e6c828*20000")));
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "picture viewer ended with 0\n", 60, from)) << receiver->seen().substr(from);

    // Up to the stick, into "pictures": the slide show from p1 on the held clock.
    ASSERT_TRUE(pressAndSee(pcremote::kUp, "entries: entry 0 \"..")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"\" of 4 entries: entry ")) << receiver->seen();
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(pressAndSee(pcremote::kDown, "of 4 entries: entry " + std::to_string(i) + " \"")) << receiver->seen();
    ASSERT_NE(std::string::npos, receiver->seen().rfind("of 4 entries: entry 3 \"pictures\" kind 4")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(pcremote::kSelect, "folder \"/pictures\" of 5 entries: entry 1 \"p1.jpg\" kind 5")) << receiver->seen();
    holdTimers(true);
    from = receiver->mark();
    press(pcremote::kPlay);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "slide show opens", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state 2 picture 0 of 4", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("pictures-slide-1.png", kUpright + std::string(" 500,400,1420,880~dc1e1e*20000"), nullptr, false));
    // 7 s: the second, the third decoding meanwhile.
    from = receiver->mark();
    receiver->type("timers_advance 7000\n");
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state 2 picture 1 of 4", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("pictures-slide-2.png", kUpright + std::string(" 500,400,1420,880~1ec81e*20000"), nullptr, false));
    // Pause, a quarter turn back, play on.
    ASSERT_TRUE(pressAndSee(pcremote::kPause, std::string(kViewer) + "state: state 7 picture 1 of 4"));
    ASSERT_TRUE(pressAndSee(pcremote::kUp, std::string(kViewer) + "state: state 10 picture 1 of 4 rotation 3"));
    EXPECT_TRUE(screenShows("pictures-slide-turned.png", kTurned + std::string(" 760,200,1300,900~1ec81e*20000"), nullptr, false));
    // Loop on and off again (the icons follow).
    ASSERT_TRUE(pressAndSee(pcremote::kGreen, std::string(kViewer) + "shuffle off, loop on"));
    ASSERT_TRUE(pressAndSee(pcremote::kGreen, std::string(kViewer) + "shuffle off, loop off"));
    from = receiver->mark();
    press(pcremote::kPlay);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state 0 picture 2 of 4", 60, from)) << receiver->seen().substr(from);
    // The broken last picture is skipped: no next; the clock ends the show.
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "picture 3 failed", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state 3 picture 2 of 4", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    receiver->type("timers_advance 7000\n");
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "end of the slide show\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("pictures-end.png", "480,750,1440,1020~14233a*20000 0,0,1920,700!14233a", nullptr, false));
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "picture viewer ended with 0\n", 60, from)) << receiver->seen().substr(from);

    // Again from p3, the last that decodes (the broken one stays marked): the last picture at once.
    // Shuffle on finds others to go on with; paused and shuffled off again, nothing is left after
    // p3, and no decode is asked for the picture that is not there.
    // (The browser's list moves on the timers' clock: it runs meanwhile.)
    holdTimers(false);
    for (int entry : {2, 3}) ASSERT_TRUE(pressAndSee(pcremote::kDown, "entries: entry " + std::to_string(entry) + " \"p"));
    holdTimers(true);
    from = receiver->mark();
    press(pcremote::kPlay);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state 4 picture 2 of 4", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kRed);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state 0 picture 2 of 4", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kPause);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state ", 60, from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kRed);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "shuffle off, loop off", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "no picture to decode\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor(std::string(kViewer) + "state: state 8 picture 2 of 4", 60, from)) << receiver->seen().substr(from);
    EXPECT_EQ(std::string::npos, receiver->seen().find("decode of picture", from)) << receiver->seen().substr(from);
    // "play" with none left ends the show.
    ASSERT_TRUE(pressAndSee(pcremote::kPlay, std::string(kViewer) + "end of the slide show\n"));
    holdTimers(false);
    from = receiver->mark();
    press(pcremote::kStop);
    ASSERT_TRUE(receiver->waitFor(std::string(kDialog) + "picture viewer ended with 0\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kExit);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}

}  // namespace mediavideoonair
