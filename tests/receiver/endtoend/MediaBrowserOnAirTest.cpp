// The media browser in the running receiver: opened with the remote's media-browser key, it lists
// the sticks plugged with quolt-usb ("USB Drive 1" to "USB Drive 3"), follows a stick pulled
// while its folder is browsed, walks a stick's folders in the browser's order with the capacity
// of sized sticks, a picture's preview, a broken picture marked invalid and a jump to a numbered
// file, and closes with "exit"; every way out switches the list keys' repeat off. In a network of
// its own, a DLNA server (minidlna) seen on the home network is a source of the root view, its
// folders open, and it leaves the list when it goes. Every screen is saved with screen_png, kept,
// and read with PIL.
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/receiver/endtoend/DemoAppOnAir.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/BoxNetworkNamespace.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>

namespace mediabrowseronair {

class MediaBrowserOnAir : public DemoAppOnAirTest {
protected:
    void SetUp() override {
        const char* levels = getenv("QUOLT_TRACE_LEVELS");
        m_hadLevels = levels != nullptr;
        m_levels = m_hadLevels ? levels : "";
        setenv("QUOLT_TRACE_LEVELS", "receiver/events=3,app/mediabrowser/mediabrowserdialog=3,app/mediabrowser/mbfoldernavigator=3,app/mediabrowser/gotofiledialog=3,app/mediabrowser/mbnavigatingdialog=3,app/dialognavigator=3,app/tunermgr=3", 1);
        DemoAppOnAirTest::SetUp();
    }
    void TearDown() override {
        DemoAppOnAirTest::TearDown();
        if (m_hadLevels) setenv("QUOLT_TRACE_LEVELS", m_levels.c_str(), 1);
        else unsetenv("QUOLT_TRACE_LEVELS");
    }

    // Plugs a stick and gives its drive number.
    int plug(const std::string& disk, const std::string& folder) {
        size_t from = receiver->mark();
        shell("mkdir -p '" + root + folder + "'");
        shell("QUOLT_ROOT='" + root + "' quolt-usb plug " + disk + " '" + root + folder + "'");
        if (!receiver->waitFor("receiver/events: device connected read-write: ", 60, from)) return -1;
        std::string line = receiver->seen().substr(receiver->seen().find("device connected read-write: ", from));
        size_t at = line.find(", drive ");
        return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 8);
    }
    // Presses the key and waits for the browser's report of the selected entry that follows it.
    bool pressAndSee(int rc, const std::string& report) {
        size_t from = receiver->mark();
        press(rc);
        return shows(report, from);
    }
    bool shows(const std::string& report, size_t from) { return receiver->waitFor(report, 60, from); }
    // The screen saved (kept among the test's screens) until the browser's look "what" shows on it
    // (tests/app/mediabrowser/peers/mb_screen.py reads it): the UI draws after its report.
    bool screenShows(const std::string& name, const std::string& what) {
        return displayPasses(name, 0, std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_screen.py", what);
    }

    bool m_hadLevels = false;
    std::string m_levels;
};

enum : int { RC_ZERO = 0, RC_ONE = 1, RC_TWO = 2, RC_UP = 80, RC_DOWN = 81, RC_SELECT = 87, RC_EXIT = 83, RC_PREVIOUS = 34, RC_MEDIA_BROWSER = 65 };

}  // namespace mediabrowseronair

using namespace mediabrowseronair;

TEST_F(MediaBrowserOnAir, TheBrowserListsTheSticksAndWalksTheirFolders) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(std::string::npos, receiver->seen().find("navigation codes 21 and 28 (media browser)"));

    // No stick: an empty root view.
    ASSERT_TRUE(pressAndSee(RC_MEDIA_BROWSER, "folder \"\" of 0 entries")) << receiver->seen();
    EXPECT_TRUE(screenShows("media-browser-empty.png", "empty"));
    size_t from = receiver->mark();
    press(RC_EXIT);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from));

    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_MB_ON_AIR_PEERS) + "/mb_tree.py", "make '" + root + "/stick1'"));
    // The first stick becomes the recording drive: with the receiver's folders on it, it is taken
    // as it is (a stick without them brings the question to format it).
    shell("mkdir -p '" + root + "/stick1/DVR/RECS'");
    ASSERT_GE(plug("sdb", "/stick1"), 0);
    // The first stick reads 8,000,000 kB free, the second 20,000,000 kB.
    shell("echo free_kb=8000000 >> '" + root + "/sys/quolt/block/sdb1'");
    ASSERT_GE(plug("sdc", "/stick2"), 0);
    shell("echo free_kb=20000000 >> '" + root + "/sys/quolt/block/sdc1'");

    ASSERT_TRUE(pressAndSee(RC_MEDIA_BROWSER, "folder \"\" of 2 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();
    EXPECT_NE(std::string::npos, receiver->seen().find("capacity of \"USB Drive 1\": total 1024 MBytes, free 7813 MBytes"));
    // A third stick plugged while the root is shown is listed at once, the selection kept.
    from = receiver->mark();
    ASSERT_GE(plug("sdd", "/stick3"), 0);
    ASSERT_TRUE(shows("folder \"\" of 3 entries: entry 0 \"USB Drive 1\" kind 2", from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("media-browser-root.png", "root"));

    from = receiver->mark();
    ASSERT_TRUE(pressAndSee(RC_DOWN, "folder \"\" of 3 entries: entry 1 \"USB Drive 2\" kind 2"));
    EXPECT_NE(std::string::npos, receiver->seen().find("capacity of \"USB Drive 2\": total 1024 MBytes, free 19 GBytes", from));
    EXPECT_TRUE(screenShows("media-browser-capacity.png", "capacity"));

    // Into the first stick: the browser's order, "../" first and entry 1 selected. The first stick is
    // the recording drive of this box (drive 0): its folder "DVR" is the recordings folder, not listed.
    ASSERT_TRUE(pressAndSee(RC_UP, "entry 0 \"USB Drive 1\""));
    ASSERT_TRUE(pressAndSee(RC_SELECT, "folder \"\" of 18 entries: entry 1 \"A\" kind 4")) << receiver->seen();
    EXPECT_TRUE(screenShows("media-browser-folder.png", "folder"));

    // Down to the first picture (after the five folders): its preview is decoded and shown.
    for (int entry = 2; entry < 6; ++entry) ASSERT_TRUE(pressAndSee(RC_DOWN, "entries: entry " + std::to_string(entry) + " "));
    ASSERT_TRUE(pressAndSee(RC_DOWN, "entry 6 \"Photo.JPG\" kind 5")) << receiver->seen();
    EXPECT_TRUE(screenShows("media-browser-picture.png", "preview"));

    // The broken picture turns invalid.
    ASSERT_TRUE(pressAndSee(RC_DOWN, "entry 7 \"beach.jpeg\""));
    ASSERT_TRUE(pressAndSee(RC_DOWN, "entry 8 \"broken.jpg\" kind 10")) << receiver->seen();
    EXPECT_TRUE(screenShows("media-browser-broken.png", "invalid"));

    // A jump to file 12: "zero" first opens nothing, then 1 and 2 within the go-to dialog's 1.5 s (on
    // the held timers' clock) end it with 12 once the time has passed: the transport stream, entry
    // 6 + 12 - 1.
    holdTimers(true);
    press(RC_ZERO);
    from = receiver->mark();
    press(RC_ONE);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/gotofiledialog: digits 1\n", 60, from)) << receiver->seen().substr(from);
    press(RC_TWO);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/gotofiledialog: digits 12\n", 60, from)) << receiver->seen().substr(from);
    receiver->type("timers_advance 1600\n");
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/gotofiledialog: file number 12\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(shows("entries: entry 17 \"clip.ts\" kind 9", from)) << receiver->seen().substr(from);
    holdTimers(false);

    // Back up: the root with the stick's entry selected again.
    ASSERT_TRUE(pressAndSee(RC_PREVIOUS, "folder \"\" of 3 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();

    // Into the second stick, then pull it: back at the root.
    ASSERT_TRUE(pressAndSee(RC_DOWN, "entry 1 \"USB Drive 2\""));
    ASSERT_TRUE(pressAndSee(RC_SELECT, "folder \"\" of 1 entries: entry 0 \"../\" kind 0")) << receiver->seen();
    from = receiver->mark();
    shell("QUOLT_ROOT='" + root + "' quolt-usb unplug sdc");
    ASSERT_TRUE(shows("folder \"\" of 2 entries: entry 0 \"USB Drive 1\" kind 2", from)) << receiver->seen().substr(from);

    from = receiver->mark();
    press(RC_EXIT);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}

// A folder on a slow stick (each listing there waits 15 s first: the simulated device's
// list_delay_ms): "Please wait..." shows over the list while the folder is read, and goes once it
// is listed.
TEST_F(MediaBrowserOnAir, ASlowFolderShowsPleaseWaitWhileItIsListed) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    // The recording drive's folders on it: taken as it is.
    shell("mkdir -p '" + root + "/slowstick/DVR/RECS' '" + root + "/slowstick/Slow' && touch '" + root + "/slowstick/Slow/song.mp3'");
    ASSERT_GE(plug("sdb", "/slowstick"), 0);
    ASSERT_TRUE(pressAndSee(RC_MEDIA_BROWSER, "folder \"\" of 1 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();
    ASSERT_TRUE(pressAndSee(RC_SELECT, "folder \"\" of 2 entries: entry 1 \"Slow\" kind 4")) << receiver->seen();
    // The stick's folder drawn, "Slow" selected, before its medium turns slow.
    EXPECT_TRUE(screenShows("media-browser-slow-stick.png", "folder"));
    const std::string attributes = root + "/sys/quolt/block/sdb1";
    shell("echo list_delay_ms=15000 >> '" + attributes + "'");
    size_t from = receiver->mark();
    press(RC_SELECT);
    // The wait line in its place under the two rows (the timers run: the listing holds the UI).
    EXPECT_TRUE(DemoAppOnAirTest::screenShows("media-browser-slow-folder.png", "360,450,810,501~f2f2f2*40", nullptr, false));
    ASSERT_TRUE(shows("folder \"/Slow\" of 2 entries: entry 1 \"song.mp3\"", from)) << receiver->seen().substr(from);
    shell("sed -i 's/^list_delay_ms=.*/list_delay_ms=0/' '" + attributes + "'");
    EXPECT_TRUE(DemoAppOnAirTest::screenShows("media-browser-slow-listed.png", "360,450,810,501!f2f2f2", nullptr, false)) << "the wait line is gone";
    from = receiver->mark();
    press(RC_EXIT);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}

// Every way out of the browser switches the list keys' repeat off again: "menu", "exit",
// "previous" at the root (which then opens the main menu), and "power" (passed on: the box goes
// to standby).
TEST_F(MediaBrowserOnAir, EveryWayOutSwitchesTheListKeysRepeatOff) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    auto keyRepeat = [&] {
        size_t from = receiver->mark();
        receiver->type("key_repeat\n");
        return lineAfter("key repeat on: ", from, 60);
    };
    auto open = [&] { return pressAndSee(RC_MEDIA_BROWSER, "folder \"\" of 0 entries"); };
    EXPECT_EQ("none", keyRepeat());
    struct Way {
        const char* what;
        int rc;
        const char* result;
    } ways[] = {{"menu", pcremote::kMenu, "0"}, {"exit", RC_EXIT, "0"}, {"previous at the root", RC_PREVIOUS, "0"}, {"power", pcremote::kPower, "-1"}};
    for (const Way& way : ways) {
        ASSERT_TRUE(open()) << way.what << "\n" << receiver->seen();
        EXPECT_EQ("522 523 547 548", keyRepeat()) << way.what << ": the list keys repeat while the browser is open";
        size_t from = receiver->mark();
        press(way.rc);
        ASSERT_TRUE(receiver->waitFor(std::string("app/dialognavigator: media browser closed with ") + way.result + "\n", 60, from))
            << way.what << "\n" << receiver->seen().substr(from);
        EXPECT_EQ("none", keyRepeat()) << way.what;
        if (way.rc == RC_PREVIOUS) {
            // The main menu opens behind it; "exit" closes it again.
            ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens", 60, from)) << receiver->seen().substr(from);
            press(RC_EXIT);
        }
    }
    // The power key reached the application: the box goes to standby.
    EXPECT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, 0)) << receiver->seen();
}

// Opened while the sound is muted, the browser switches it on, and closing mutes it again (the
// mute icon over the picture, 5a5a6e); opened with the sound on, it leaves the sound alone.
TEST_F(MediaBrowserOnAir, MutedSoundIsOnWhileTheBrowserIsOpen) {
    std::string watched;
    ASSERT_NO_FATAL_FAILURE(startAndWatch(watched));
    size_t from = receiver->mark();
    press(pcremote::kMute);
    EXPECT_TRUE(DemoAppOnAirTest::screenShows("media-browser-muted-before.png", "1755,90,1825,150~5a5a6e")) << "the mute icon shows";
    from = receiver->mark();
    press(RC_MEDIA_BROWSER);
    ASSERT_TRUE(shows("app/mediabrowser/mediabrowserdialog: the sound was muted: on while the browser is open\n", from)) << receiver->seen().substr(from);
    ASSERT_TRUE(shows("folder \"\" of 0 entries", from));
    from = receiver->mark();
    press(RC_EXIT);
    ASSERT_TRUE(shows("app/mediabrowser/mediabrowserdialog: the sound muted again\n", from)) << receiver->seen().substr(from);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from));
    EXPECT_TRUE(DemoAppOnAirTest::screenShows("media-browser-muted-after.png", "1755,90,1825,150~5a5a6e")) << "muted again";
    // Sound on: nothing to switch.
    press(pcremote::kMute);
    from = receiver->mark();
    press(RC_MEDIA_BROWSER);
    ASSERT_TRUE(shows("folder \"\" of 0 entries", from));
    press(RC_EXIT);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/mediabrowser/mediabrowserdialog: the sound", from));
}

// While the tuner manager works on a request, "power" in the browser is consumed: the browser
// stays open and the box stays on. The request is a change to a service whose multiplex is off
// air ("off_air"), its tuning attempt held undecided by the simulated broadcast
// ("acquisition_hold") and, with the timers' clock held, its time-out too: the manager is busy
// until the test lets them go. Once the multiplex is back and the change made, "power" closes the
// browser and reaches the application (standby).
TEST_F(MediaBrowserOnAir, PowerWhileTheTunerManagerIsBusyIsConsumed) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    scan();
    ASSERT_FALSE(HasFatalFailure());
    const demobroadcast::Plan& plan = demobroadcast::demoPlan();
    // "Quolt Two" (number 2, first multiplex), then "program up" to "Quolt Three" (number 3, on the third).
    for (int tries = 0; tries < 12 && first("rt_gsn") != "Quolt Two"; ++tries) {
        const std::string before = first("rt_gsn");
        press(pcremote::kProgramUp);
        ASSERT_FALSE(changedFrom(before).empty());
    }
    ASSERT_EQ("Quolt Two", first("rt_gsn"));
    const std::string offAir = std::to_string(plan.multiplexes[2].frequencyKHz());
    holdTimers(true);
    size_t from = receiver->mark();
    receiver->type("off_air " + offAir + " on\n");
    ASSERT_TRUE(receiver->waitFor("broadcast: " + offAir + " kHz off air", 60, from)) << receiver->seen().substr(from);
    holdAcquisitions(true);
    from = receiver->mark();
    press(pcremote::kProgramUp);
    ASSERT_TRUE(receiver->waitFor("app/tunermgr: working \"Select Service\"", 60, from)) << receiver->seen().substr(from);

    from = receiver->mark();
    press(RC_MEDIA_BROWSER);
    ASSERT_TRUE(shows("folder \"\" of 0 entries", from)) << receiver->seen().substr(from);
    from = receiver->mark();
    press(pcremote::kPower);
    ASSERT_TRUE(receiver->waitFor("app/mediabrowser/mediabrowserdialog: power key consumed: the tuner manager is busy\n", 60, from))
        << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("media-browser-power-busy.png", "empty"));
    EXPECT_EQ(std::string::npos, receiver->seen().find("app/dialognavigator: media browser closed", from)) << "still open";
    EXPECT_EQ(std::string::npos, receiver->seen().find("Standby: ", from)) << "still on";

    // Back on air: the change is made and the manager idle; "power" now closes the browser.
    from = receiver->mark();
    receiver->type("off_air " + offAir + " off\n");
    ASSERT_TRUE(receiver->waitFor("broadcast: " + offAir + " kHz on air", 60, from)) << receiver->seen().substr(from);
    holdAcquisitions(false);
    ASSERT_TRUE(waitUntil("rt_gsn", [](const std::string& n) { return n == "Quolt Three"; }, 120)) << receiver->seen().substr(from);
    holdTimers(false);
    ASSERT_TRUE(waitUntil("rt_gss", [](const std::string& s) { return s == "0"; }, 60));
    from = receiver->mark();
    press(pcremote::kPower);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with -1\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, from)) << receiver->seen().substr(from);
}

namespace mediabrowseronair {

// The film database switch turned on at the first-time installation's hidden configuration (its
// code a setting of the test's profile), then the box started again, installed, with the film
// database service a python http server on loopback (film_peer.py; its base URL and key are
// settings of the profile) and a stick holding "Film Name.mkv".
class MediaBrowserFilmOnAir : public MediaBrowserOnAir {
protected:
    MediaBrowserFilmOnAir() { installation = true; }
    void TearDown() override {
        MediaBrowserOnAir::TearDown();
        m_peer.stop();
    }
    // The PC's software profile with `settings` in its Config section (and the first-time
    // installation off when `installed`), compiled into the root.
    bool useProfile(const std::string& settings, bool installed) {
        std::ifstream in(std::string(QUOLT_PC_PROFILE_TEXTS) + "/swprofile.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::string profile = installed ? receiverroot::installedProfileText(text.str()) : text.str();
        size_t at = profile.find("\nConfig {\n");
        if (at == std::string::npos) return false;
        profile.insert(at + 10, settings);
        std::ofstream(root + "/swprofile-film.txt") << profile;
        return system((std::string(QUOLT_PROFILEC_PROGRAM) + " compile '" + root + "/swprofile-film.txt' '" + root +
                       "/root/rootfs_rarely_rw/hw_sw_profile/swprofile.bin' > /dev/null")
                          .c_str()) == 0;
    }
    PeerProcess m_peer;
};

}  // namespace mediabrowseronair

TEST_F(MediaBrowserFilmOnAir, TheFilmDatabaseSwitchBringsAFilmsDetailsFromTheService) {
    // The hidden configuration: "down" to the film database switch, "right" turns it on.
    ASSERT_TRUE(useProfile("    HiddenConfiguration {\n        Code = 2580\n    }\n", false));
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("app/firsttimeinstallation: step: TV type\n", 60, 0)) << receiver->seen();
    size_t from = receiver->mark();
    for (int digit : {2, 5, 8, 0}) press(digit);
    ASSERT_TRUE(receiver->waitFor("app/hiddenconfigurationdialog: opened\n", 60, from)) << receiver->seen().substr(from);
    ASSERT_TRUE(pressAndSee(pcremote::kDown, "app/hiddenconfigurationdialog: focus on switch 1\n"));
    ASSERT_TRUE(pressAndSee(pcremote::kRight, "app/hiddenconfigurationdialog: film database switch on\n"));
    receiver.reset();

    // Started again, installed, with the service's address and key.
    shell("mkdir -p '" + root + "/www' && /usr/bin/ffmpeg -loglevel error -y -f lavfi -i testsrc=size=320x480 -frames:v 1 '" + root + "/www/poster.jpg'");
    ASSERT_TRUE(m_peer.start("../../../app/mediabrowser/peers/film_peer.py", {"--root", root + "/www", "--log", root + "/requests.log", "--lifetime", "600"}));
    ASSERT_TRUE(useProfile("    MovieDatabase {\n        Host = \"http://127.0.0.1:" + std::to_string(m_peer.port()) +
                               "\"\n        ApiKey = \"0123456789abcdef0123456789abcdef\"\n    }\n",
                           true));
    start();
    ASSERT_FALSE(HasFatalFailure());
    shell("mkdir -p '" + root + "/filmstick/DVR/RECS' && head -c 4096 /dev/urandom > '" + root + "/filmstick/Film Name.mkv'");
    ASSERT_GE(plug("sdb", "/filmstick"), 0);
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR module status 0 after the check\n", 120, 0)) << "the stick is the recording drive";
    ASSERT_TRUE(pressAndSee(RC_MEDIA_BROWSER, "folder \"\" of 1 entries: entry 0 \"USB Drive 1\" kind 2")) << receiver->seen();
    from = receiver->mark();
    press(RC_SELECT);
    ASSERT_TRUE(shows("entry 1 \"Film Name.mkv\"", from)) << receiver->seen().substr(from);
    EXPECT_EQ("\"Film Name\", rating 7.9/10, poster shown", lineAfter("app/mediabrowser/mediabrowserdialog: film details: ", from, 60))
        << receiver->seen().substr(from);
    // Asked for by its name, the key in the path; cached on the recording drive.
    std::ifstream log(root + "/requests.log");
    std::string requests((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(std::string::npos, requests.find("/2.1/Movie.search/en/xml/0123456789abcdef0123456789abcdef/Film%20Name\n")) << requests;
    EXPECT_EQ(0, access((root + "/filmstick/video/movie_poster/film.name.xml").c_str(), F_OK));
    EXPECT_EQ(0, access((root + "/filmstick/video/movie_poster/film.name.jpg").c_str(), F_OK));
    EXPECT_TRUE(screenShows("media-browser-film.png", "folder"));
    // Beside the poster (the picture box's left half) the pane's own colour, no black of the
    // image plane showing through; no drive icon (its grey ground, 5a5a6e) under the film's title.
    EXPECT_TRUE(DemoAppOnAirTest::screenShows("media-browser-film-pane.png",
                                              "1440,330,1635,502~0e1828*30000@8 1412,152,1648,508!000000@4 1770,140,1848,192!5a5a6e@8"));
    // On "../" the drive's icon is back, and the film's ground gone.
    ASSERT_TRUE(pressAndSee(RC_UP, "entry 0 \"../\" kind 0"));
    EXPECT_TRUE(DemoAppOnAirTest::screenShows("media-browser-film-parent.png", "1770,140,1848,192~5a5a6e*800@8"));
    EXPECT_NE(std::string::npos, receiver->seen().find("app/mediabrowser/mediabrowserdialog: film ground hidden", from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("0123456789abcdef0123456789abcdef")) << "the key is not traced";
    from = receiver->mark();
    press(RC_EXIT);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}

namespace mediabrowseronair {

// The receiver in a network namespace of the test's own: "eth0" leased 10.77.0.2 (the simulated
// lease, its veth peer 10.77.0.1 the gateway), and minidlna on the same network serving a folder
// of media that ffmpeg made.
class MediaBrowserDlnaOnAir : public MediaBrowserOnAir {
protected:
    void SetUp() override {
        for (const char* tool : {"/usr/sbin/minidlnad", "/usr/bin/ffmpeg"})
            if (access(tool, X_OK) != 0) GTEST_SKIP() << tool << " is not installed";
        if (BoxNetworkNamespace::ipTool().empty()) GTEST_SKIP() << "no ip tool on this system";
        m_namespace = "quolt-mb-" + std::to_string(getpid());
        std::string output;
        if (BoxNetworkNamespace::addNamespace(m_namespace, &output) != 0) GTEST_SKIP() << "network namespaces are not allowed here: " << output;
        m_made = true;
        m_setUp = true;
        MediaBrowserOnAir::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        auto ip = [&](const std::string& arguments) { return BoxNetworkNamespace::runIp("-n " + m_namespace + " " + arguments, &output); };
        ASSERT_EQ(0, ip("link add eth0 type veth peer name peer0")) << output;
        ASSERT_EQ(0, ip("link set lo up")) << output;
        ASSERT_EQ(0, ip("address add 10.77.0.1/24 dev peer0")) << output;
        ASSERT_EQ(0, ip("link set peer0 up")) << output;
        std::string name;
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("netns exec " + m_namespace + " readlink /proc/self/ns/net", &name));
        while (!name.empty() && name.back() == '\n') name.pop_back();
        write("/sys/quolt/net/namespace", name + "\n");
        write("/sys/quolt/net/dhcp/eth0", "IPADDR=10.77.0.2\nNETMASK=255.255.255.0\nBROADCAST=10.77.0.255\nGATEWAY=10.77.0.1\nDNS=10.77.0.53\n"
                                          "DHCPSID=10.77.0.1\nDHCPSHADDR=02:00:00:00:00:01\n");
        write("/sys/class/net/eth0/carrier", "1\n");
        launcher = {BoxNetworkNamespace::ipTool(), "netns", "exec", m_namespace};
        std::string media = root + "/dlna-media", f = "/usr/bin/ffmpeg -loglevel error -y ";
        shell("mkdir -p '" + media + "/Holiday'");
        shell(f + "-f lavfi -i testsrc=size=640x360 -frames:v 1 '" + media + "/Holiday/beach.jpg'");
        shell(f + "-f lavfi -i sine=duration=2 -metadata title=Song -metadata artist=Artist -c:a libmp3lame '" + media + "/Holiday/song.mp3'");
        m_media = media;
    }
    // Once the receiver has its lease: minidlna on the box's own "eth0" (two ends of a veth pair
    // in one namespace do not hear each other, each one's address being local to the other; a
    // server on the same interface is heard through the multicast loop, as on a home network).
    void startServer() {
        std::string output;
        ASSERT_EQ(0, BoxNetworkNamespace::runIp("-n " + m_namespace + " route add 224.0.0.0/4 dev eth0", &output)) << output;
        ASSERT_TRUE(m_server.start("netns_peer.py", {m_namespace, std::string(QUOLT_MB_ON_AIR_PEERS) + "/minidlna_peer.py", root + "/minidlna", m_media,
                                                     "eth0", "10.77.0.2", "QuoltHomeServer"}))
            << "minidlna did not start";
    }
    void TearDown() override {
        m_server.stop();
        if (m_setUp) MediaBrowserOnAir::TearDown();
        if (m_made) BoxNetworkNamespace::deleteNamespace(m_namespace);
    }
    void write(const std::string& name, const std::string& content) {
        std::string full = root + name;
        shell("mkdir -p '" + full.substr(0, full.rfind('/')) + "'");
        std::ofstream(full) << content;
    }

    std::string m_namespace;
    std::string m_media;
    bool m_made = false, m_setUp = false;
    PeerProcess m_server;
};

}  // namespace mediabrowseronair

TEST_F(MediaBrowserDlnaOnAir, AServerOnTheHomeNetworkIsASourceWhoseFoldersOpen) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(receiver->waitFor("network/ipsettingsmonitor: published device 0: link 1, configuration 0, 10.77.0.2/", 60, 0)) << receiver->seen();
    startServer();
    ASSERT_FALSE(HasFatalFailure());
    // The receiver's DLNA stack finds the server on the home network (the console's view of it).
    bool found = false;
    for (int tries = 0; tries < 60 && !found; ++tries) {
        size_t asked = receiver->mark();
        receiver->type("DLNA servers\n");
        found = receiver->waitFor("DLNA 0 QuoltHomeServer", 1, asked);
    }
    ASSERT_TRUE(found) << receiver->seen();
    size_t from = receiver->mark();
    press(RC_MEDIA_BROWSER);
    ASSERT_TRUE(shows("folder \"\" of 1 entries: entry 0 \"QuoltHomeServer\" kind 3", from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("media-browser-dlna-root.png", "root"));

    // Into the server: its folders after "../", the first selected.
    from = receiver->mark();
    press(RC_SELECT);
    ASSERT_TRUE(shows("folder \"QuoltHomeServer\" of ", from)) << receiver->seen().substr(from);
    std::string folder = lineAfter("folder \"QuoltHomeServer\" of ", from, 60);
    EXPECT_NE(std::string::npos, folder.find("entries: entry 1 ")) << folder;
    EXPECT_NE(std::string::npos, folder.find(" kind 4")) << folder;
    EXPECT_TRUE(screenShows("media-browser-dlna-folder.png", "folder"));

    // The server goes while its folder is browsed: back at the root, now empty.
    from = receiver->mark();
    m_server.stop();
    ASSERT_TRUE(shows("folder \"\" of 0 entries", from)) << receiver->seen().substr(from);

    from = receiver->mark();
    press(RC_EXIT);
    ASSERT_TRUE(receiver->waitFor("app/dialognavigator: media browser closed with 0", 60, from)) << receiver->seen().substr(from);
}
