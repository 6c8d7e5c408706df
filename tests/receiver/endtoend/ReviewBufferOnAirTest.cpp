// The review buffer in the running receiver on the demo broadcast, with a stick the receiver
// records to: on a television service the review buffer starts behind live viewing (after the
// helper's 5 s retry). The transport keys at the simulated remote then work at live: "pause"
// plays the buffer paused (the pause icon on the screen), "rewind" goes back at twice the speed
// and at the start of the buffer plays on from there (the play icon), and "fast_forward" climbs
// the speed ladder (2x, 4x, 8x, 16x, 32x: the fast-forward icon) until the playback reaches
// live, where the "Live" message says so (once) and the review buffer's playback stops. The icons
// are found on the saved screens by tests/app/peers/icon_on_screen.py (python PIL), which draws
// the resource table's images as the build does.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <chrono>
#include <cstdio>
#include <regex>
#include <string>
#include <thread>

namespace reviewbuffertest {

using namespace pcremote;

class ReviewBufferOnAir : public DemoAppOnAirTest {
protected:
    // Started with a stick the receiver records to plugged in; once the stick has come up as the
    // recording drive (the helper's check after the start finds it ready), a scan.
    void startWithTheStick() {
        ASSERT_EQ(0, system(("mkdir -p '" + root + "/stick/DVR/RECS' && QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'").c_str()));
        start();
        ASSERT_FALSE(HasFatalFailure());
        // (Found after the start, the drive may still be starting up: the check waits for it.)
        ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR module status 0 after the check\n", 120, 0)) << "the stick";
        scan();
    }
    // Whether the demo table's images are on the screen (the OSD, display 0) within a minute; the
    // last screen is kept as `name`.
    bool iconsShown(const std::string& name, const std::string& images) {
        return displayPasses(name, 0, std::string(QUOLT_SOURCE_DIR) + "/tests/app/peers/icon_on_screen.py", std::string(QUOLT_DEMO_IMAGES_FONT) + " " + images);
    }
    // The seconds recorded of a recording, as "RECLIST" gives them (-1 when it is not listed).
    int recordedSeconds(const std::string& id) {
        size_t from = receiver->mark();
        receiver->type("RECLIST\n");
        if (!receiver->waitFor("#*RECLIST end\n", 60, from)) return -1;
        std::smatch m;
        const std::string listing = receiver->seen().substr(from);
        if (!std::regex_search(listing, m, std::regex("RECLIST: recording " + id + ": [^\n]* duration (\\d+) "))) return -1;
        return std::stoi(m[1]);
    }
    // Started with the stick, scanned, a service watched ("program_up"; watched is its name), its
    // review buffer recording (id) for at least `seconds`, and "pause" pressed at live: the
    // buffer plays, paused.
    void pauseWithABuffer(std::string& watched, std::string& id, int seconds) {
        ASSERT_NO_FATAL_FAILURE(startWithTheStick());
        const size_t watching = receiver->mark();
        const std::string before = first("rt_gsn");
        press(kProgramUp);
        watched = changedFrom(before);
        ASSERT_FALSE(watched.empty()) << "a service runs";
        // The review buffer records behind the service watched.
        ASSERT_TRUE(receiver->waitFor("app/dvrhelper: review buffer asked for on service ", 120, watching)) << watched;
        static const std::regex started(R"(app/dvrhelper: recording (\d+) of reminder -2 started)");
        ASSERT_TRUE(receiver->waitFor("of reminder -2 started\n", 120, watching));
        std::smatch m;
        const std::string after = receiver->seen().substr(watching);
        ASSERT_TRUE(std::regex_search(after, m, started)) << after;
        id = m[1];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (recordedSeconds(id) < seconds && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        ASSERT_GE(recordedSeconds(id), seconds);
        const size_t from = receiver->mark();
        press(kPause);
        ASSERT_TRUE(receiver->waitFor("app/tunermgr: working \"Start Review Buffer Playback\"", 60, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR message: status 13, recording " + id, 60, from)) << "the buffer's playback";
    }
    // The speed the next key gives, as the helper logs it.
    std::string speedAfter(int rc) {
        size_t from = receiver->mark();
        press(rc);
        return lineAfter("app/dvrhelper: playback speed ", from, 60);
    }
};

}  // namespace reviewbuffertest

using reviewbuffertest::ReviewBufferOnAir;
using namespace pcremote;

TEST_F(ReviewBufferOnAir, PauseRewindAndFastForwardBackToLiveAtTheRemote) {
    std::string watched, id;
    // 16 s: enough buffer behind live for the fast-forward ladder's first steps, the screen
    // taken at the first, on a busy machine.
    ASSERT_NO_FATAL_FAILURE(pauseWithABuffer(watched, id, 16));
    EXPECT_TRUE(iconsShown("review_buffer_paused.png", "icon_pause.png"));
    size_t from;

    // Rewind from the pause: twice the speed back, then at the buffer's start it plays on, with
    // the play icon (which hides itself after 3 s of the timers' clock: held meanwhile).
    holdTimers(true);
    from = receiver->mark();
    EXPECT_EQ("-2000", speedAfter(kRewind));
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR message: status 15, recording " + id, 120, from)) << "the buffer's start";
    EXPECT_TRUE(iconsShown("review_buffer_start_plays.png", "icon_play.png"));
    holdTimers(false);

    // Fast forward up the ladder to live. The playback runs in real time meanwhile: on a busy
    // machine it can reach live before the last steps are pressed, which ends the ladder there.
    from = receiver->mark();
    const std::string live = "app/dvrhelper: DVR message: status 14, recording " + id;
    int steps = 0;
    for (const char* speed : {"2000", "4000", "8000", "16000", "32000"}) {
        if (receiver->seen().find(live, from) != std::string::npos) break;
        std::string heard = speedAfter(kFforward);
        if (heard.empty() && receiver->seen().find(live, from) != std::string::npos) break;
        EXPECT_EQ(speed, heard);
        ++steps;
        if (std::string(speed) == "2000") EXPECT_TRUE(iconsShown("review_buffer_fast_forward.png", "icon_ffwd.png"));
    }
    EXPECT_GE(steps, 2) << "live came before the ladder's second step";
    ASSERT_TRUE(receiver->waitFor(live, 120, from)) << "live reached";
    EXPECT_TRUE(receiver->waitFor("): Live\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(receiver->waitFor("app/tunermgr: working \"Stop Review Buffer Playback\"", 60, from));
    ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR message: status 16, recording " + id, 60, from)) << "the playback stopped";
    // Once: the module may tell the end again while the message shows.
    const std::string ended = receiver->seen().substr(from);
    size_t lives = 0;
    for (size_t at = ended.find("): Live\n"); at != std::string::npos; at = ended.find("): Live\n", at + 1)) ++lives;
    EXPECT_EQ(1u, lives) << ended;
    // Back at live on the service watched (the query fails while its selection starts again).
    EXPECT_TRUE(waitUntil("rt_gsn", [&](const std::string& name) { return name == watched; }, 60)) << first("rt_gsn");
}

// The skip keys while the review buffer plays: "left" while paused plays again and skips back
// 120 s in the same press (to the buffer's start, which holds less), "up" skips 30 s on from
// there (the buffer's positions count back from live: a skip on is not taken back to its start);
// each skip shows its icon (hiding by itself on the timers' clock: held while the screen is read).
TEST_F(ReviewBufferOnAir, SkipsWhileTheBufferPlays) {
    std::string watched, id;
    ASSERT_NO_FATAL_FAILURE(pauseWithABuffer(watched, id, 40));
    holdTimers(true);
    size_t from = receiver->mark();
    press(kLeft);
    const std::string back = lineAfter("app/dvrhelper: skip -120 s: ", from, 60);
    ASSERT_FALSE(back.empty()) << receiver->seen().substr(from);
    int was = -1, now = -1;
    ASSERT_EQ(2, std::sscanf(back.c_str(), "%d -> %d", &was, &now)) << back;
    // The buffer's positions count back from live: 120 s back, which the module takes as far as
    // the buffer's start.
    EXPECT_LE(was, 0) << back;
    EXPECT_EQ(was - 120, now) << back;
    EXPECT_TRUE(receiver->waitFor("app/tunermgr: working \"Change Playback Speed\"", 60, from)) << "plays again";
    EXPECT_TRUE(iconsShown("review_buffer_skip_back.png", "icon_skip_back.png"));
    from = receiver->mark();
    press(kUp);
    const std::string on = lineAfter("app/dvrhelper: skip 30 s: ", from, 60);
    ASSERT_FALSE(on.empty()) << receiver->seen().substr(from);
    ASSERT_EQ(2, std::sscanf(on.c_str(), "%d -> %d", &was, &now)) << on;
    EXPECT_LE(was, -30) << "at the start of a buffer of 40 s or more: " << on;
    EXPECT_EQ(was + 30, now) << on;
    EXPECT_TRUE(iconsShown("review_buffer_skip_forward.png", "icon_skip_fwd.png"));
    holdTimers(false);
}

// "info" while the review buffer plays, paused 16 s or more behind live: the time-shift banner,
// held, with the distance behind live over the longest time-shift of the preferences (in
// seconds) as its progress share, and the banner's panel across the foot.
TEST_F(ReviewBufferOnAir, TheTimeshiftBannerShowsHowFarBehindLive) {
    std::string watched, id;
    ASSERT_NO_FATAL_FAILURE(pauseWithABuffer(watched, id, 16));
    size_t from = receiver->mark();
    press(kInfo);
    ASSERT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner opens (held)\n", 60, from)) << receiver->seen().substr(from);
    int speed = -1, icon = -1, behind = -1, buffer = -1;
    const std::string shown = lineAfter("app/playbackbanner: shows speed ", from, 60);
    ASSERT_EQ(4, std::sscanf(shown.c_str(), "%d icon %d factor '' played %d of %d", &speed, &icon, &behind, &buffer)) << shown;
    EXPECT_EQ(0, speed) << "paused";
    EXPECT_EQ(113, icon) << "the pause icon";
    EXPECT_GE(behind, 1) << "behind live";
    EXPECT_LE(behind, 600);
    EXPECT_GE(buffer, 60) << "the longest time-shift, minutes in seconds";
    EXPECT_EQ(0, buffer % 60);
    EXPECT_TRUE(screenShows("timeshift_banner_on_air.png", "140,760,1780,1000~14233a*200000@8"));
    from = receiver->mark();
    press(kExit);
    EXPECT_TRUE(receiver->waitFor("app/dvrdialognavigator: playback banner closed\n", 60, from)) << receiver->seen().substr(from);
}
