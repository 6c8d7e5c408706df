// The first-time installation of a fresh box on the demo broadcast, driven by keys at the remote:
// TV type, HDMI resolution, the automatic search to its end, its statistics (with the broadcast's
// date and time in the clock's box), the privacy step and the notice of a missing network (its
// three lines);
// the preferences and the list are written, and after a restart the list is there and no
// installation runs. The screens of the steps are kept and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

// The TV type step's codes of this test (no digit follows itself: the remote drops a key equal to
// the newest one still waiting in its queue).
const char* const kTestHiddenCode = "2580";
const char* const kTestMenuPin = "1357913";

// The video window of a 4:3 service of the demo broadcast on a widescreen set, on each display.
const char* const kHdWindow = "107,90,1707,900";
const char* const kSdWindow = "40,48,640,480";

// Text (near white) and the focused chooser or button (orange) somewhere on the 1920 x 1080 screen.
const char* const kInstallationScreenChecks = "0,0,1920,1080~f2f2f2 0,0,1920,1080~f0a830";

class FirstTimeInstallationOnAir : public DemoAppOnAirTest {
protected:
    // The video windows are found by the decoders' test pattern.
    VideoTestPattern testPattern;
    FirstTimeInstallationOnAir() { installation = true; }
    void SetUp() override {
        DemoAppOnAirTest::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(useTestCodes());
    }
    // The PC's software profile with the test's codes for the TV type step, compiled into the root.
    bool useTestCodes() {
        std::ifstream in(std::string(QUOLT_PC_PROFILE_TEXTS) + "/swprofile.txt");
        std::stringstream text;
        text << in.rdbuf();
        std::string profile = text.str();
        size_t at = profile.find("\nConfig {\n");
        if (at == std::string::npos) return false;
        profile.insert(at + 10, std::string("    HiddenConfiguration {\n        Code = ") + kTestHiddenCode + "\n    }\n    TestMenu {\n        Pin = " +
                                    kTestMenuPin + "\n    }\n");
        std::ofstream(root + "/swprofile-codes.txt") << profile;
        return system((std::string(QUOLT_PROFILEC_PROGRAM) + " compile '" + root + "/swprofile-codes.txt' '" + root +
                       "/root/rootfs_rarely_rw/hw_sw_profile/swprofile.bin' > /dev/null")
                          .c_str()) == 0;
    }
    void typeDigits(const std::string& digits) {
        for (char c : digits) press(c - '0');
    }
    // A simulated HD set plugged in on HDMI ("hdmi_sink").
    void plugSet() {
        size_t plugged = receiver->mark();
        receiver->type("hdmi_sink\n");
        ASSERT_EQ("1", lineAfter("hdmi: a set is plugged in, connected ", plugged, 60));
    }
    // Started, at the TV type step with a set plugged in and the step drawn (`shot`).
    void startAtTheTvTypeStepWithASet(const std::string& shot) {
        start();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(step("step: TV type", 0));
        plugSet();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_TRUE(screenShows(shot, kInstallationScreenChecks));
    }
    // From the privacy step (its note after `from`) to the installation's end: "On" has the
    // focus; "down" reaches "OK", which ends the step with cookies on; a box without a wired
    // network says so and its prompt is answered. The screens are kept under `prefix`.
    void finishFromPrivacy(size_t from, const std::string& prefix) {
        ASSERT_TRUE(step("step: privacy", from));
        ASSERT_TRUE(screenShows(prefix + "privacy.png", kInstallationScreenChecks));
        press(pcremote::kDown);
        ASSERT_TRUE(screenShows(prefix + "privacy_ok.png", "60,850,1860,885~f0a830 60,735,1860,770!f0a830")) << "down moved the focus to OK";
        from = receiver->mark();
        press(pcremote::kSelect);
        // A box without a wired network says so; its prompt is answered.
        // (waitFor reads what the receiver wrote; each round is a short wait for either line.)
        for (int round = 0; round < 120; ++round) {
            if (receiver->waitFor("app/firsttimeinstallation: the first-time installation is done", 1, from)) break;
            if (receiver->waitFor("app/firsttimeinstallation: step: no network", 1, from)) {
                // The notice's three lines: the first in the title band, the other two under it.
                EXPECT_TRUE(screenShows(prefix + "no_network.png", "150,770,1770,810~f2f2f2*40 150,836,1770,878~f2f2f2*40 150,882,1770,925~f2f2f2*40"))
                    << "the notice shows its lines";
                press(pcremote::kSelect);
                break;
            }
        }
        bool done = receiver->waitFor("app/firsttimeinstallation: the first-time installation is done", 60, from);
        if (!done) std::ofstream(std::string(QUOLT_UI_ON_AIR_SCREENS) + "/fti-receiver-output.txt") << receiver->seen();
        ASSERT_TRUE(done);
        // Then the recording drive is checked.
        closeDriveCheck(from);
    }
    // Waits for the installation's note of a step printed after `from`.
    bool step(const std::string& what, size_t from, int seconds = 60) { return receiver->waitFor("app/firsttimeinstallation: " + what + "\n", seconds, from); }
    // The names "DUMPSL" lists.
    std::vector<std::string> listedNames() {
        size_t from = receiver->mark();
        receiver->type("DUMPSL\n");
        query("rt_gtlcs");  // answered after the dump has been written
        std::string text = receiver->seen().substr(from);
        std::vector<std::string> names;
        std::regex line(R"(\) (-?\d+): (-?\d+)\. '([^']*)' - )");
        for (std::sregex_iterator it(text.begin(), text.end(), line), end; it != end; ++it) names.push_back((*it)[3]);
        // The dump follows the order the list was last stored in (scan order at first, channel-number
        // order once read back): compared as a set.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(FirstTimeInstallationOnAir, KeysInstallTheBoxAndARestartKeepsIt) {
    size_t from = 0;
    start();
    ASSERT_NE(std::string::npos, receiver->seen().find("app/demoapp: the first-time installation is due"));
    ASSERT_TRUE(step("step: TV type", from)) << "a fresh box installs itself";
    ASSERT_TRUE(screenShows("fti_tv_type.png", kInstallationScreenChecks));
    // "INSTALL" on the front panel's four seven-segment places.
    ASSERT_TRUE(panelShows("1N5t", 60));

    // The hidden configuration's code opens its screen; "exit" goes back to the step.
    from = receiver->mark();
    typeDigits(kTestHiddenCode);
    ASSERT_TRUE(step("step: hidden configuration menu", from));
    ASSERT_TRUE(receiver->waitFor("app/hiddenconfigurationdialog: opened\n", 60, from));
    // Its title and lines, and its first switch's chooser focused (the TV type step's chooser is
    // gone: nothing else in the highlight).
    ASSERT_TRUE(screenShows("fti_hidden_configuration.png",
                            "360,195,1560,300~f2f2f2 360,300,1560,650~f2f2f2 948,687,1506,747~f0a830*3000 0,0,940,1080!f0a830 0,750,1920,1080!f0a830"));
    // "down" to the film database switch, "right" turns it on (stored at once in block 109).
    from = receiver->mark();
    press(pcremote::kDown);
    ASSERT_TRUE(receiver->waitFor("app/hiddenconfigurationdialog: focus on switch 1\n", 60, from)) << receiver->seen().substr(from);
    press(pcremote::kRight);
    ASSERT_TRUE(receiver->waitFor("app/hiddenconfigurationdialog: film database switch on\n", 60, from)) << receiver->seen().substr(from);
    EXPECT_TRUE(screenShows("fti_hidden_configuration_film.png", "948,777,1506,837~f0a830*3000 948,687,1506,747!f0a830"));
    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(step("step: TV type", from));
    // The step's note comes before its screen: keys wait for the chooser (orange) to be up.
    ASSERT_TRUE(screenShows("fti_tv_type_again.png", kInstallationScreenChecks));

    // The test-menu PIN opens the factory test menu (which shows "TEST" on the front panel);
    // "exit" goes back to the step with "INSTALL" on the panel again. The console's "testmenu"
    // types the PIN at the remote's key path, a digit key per digit.
    from = receiver->mark();
    receiver->type("testmenu\n");
    ASSERT_TRUE(step("step: factory test menu", from));
    ASSERT_EQ("16 rows", lineAfter("app/generictestmenudialog: opened with ", from, 60));
    // The sixteen rows down the full-screen panel.
    ASSERT_TRUE(screenShows("fti_test_menu.png", "60,280,900,400~f2f2f2 60,700,900,860~f2f2f2 0,0,1920,1080!f0a830"));
    from = receiver->mark();
    press(pcremote::kExit);
    ASSERT_TRUE(step("step: TV type", from));
    EXPECT_TRUE(panelShows("1N5t", 60)) << "the panel shows INSTALL again";
    ASSERT_TRUE(screenShows("fti_tv_type_again.png", kInstallationScreenChecks));

    // "power": standby, and the step again only once a wake key woke the box.
    from = receiver->mark();
    press(pcremote::kPower);
    ASSERT_TRUE(step("standby until a wake key", from));
    ASSERT_TRUE(panelShows("    ]", 60)) << "the panel is blank in standby";
    // The standby takes the remote's keys once it says so; a key before that is the menus'.
    ASSERT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, from));
    size_t woken = receiver->mark();
    press(pcremote::kPower);
    ASSERT_TRUE(step("woken", woken));
    ASSERT_TRUE(step("step: TV type", woken));
    EXPECT_EQ(std::string::npos, receiver->seen().substr(from, woken - from).find("step: TV type")) << "the step waits for the wake key";
    ASSERT_TRUE(screenShows("fti_tv_type_woken.png", kInstallationScreenChecks));

    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(step("step: HDMI resolution", from)) << "widescreen is the default";
    // "Select HDMI Resolution" runs further right than the TV type step's "Welcome!" (a shot taken
    // before the HDMI step has drawn still shows the TV type step, or nothing).
    ASSERT_TRUE(screenShows("fti_hdmi.png", std::string(kInstallationScreenChecks) + " 600,316,780,350~f2f2f2")) << "the HDMI step is drawn";
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(step("step: automatic search", from));
    ASSERT_TRUE(step("step: statistics", from, 600)) << "the search runs to its end";
    // The counts; on the first screen that shows them, the date and time in the clock's box at
    // the top right: the search has given the box its broadcast time, as a menu search does.
    ASSERT_TRUE(screenShows("fti_statistics.png", "1000,150,1600,410~f2f2f2*40"));
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py",
                              std::string(QUOLT_UI_ON_AIR_SCREENS) + "/fti_statistics.png 1430,60,1850,95~f2f2f2*40"))
        << "the clock shows the time";
    from = receiver->mark();
    press(pcremote::kSelect);
    finishFromPrivacy(from, "fti_");
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(std::string::npos, receiver->seen().find("writing the preferences to block 100 failed", from));
    std::vector<std::string> found = listedNames();
    ASSERT_FALSE(found.empty()) << "the search found the demo broadcast's services";

    // Restart: the list is read back and the box does not install itself again.
    receiver.reset();
    start();
    // The application decides before it says that it runs.
    EXPECT_EQ(std::string::npos, receiver->seen().find("the first-time installation is due")) << "no installation after a restart";
    EXPECT_EQ(found, listedNames());
}

// A widescreen set on HDMI from the TV type step on: after the installation (its HDMI step
// included) a 4:3 service's video window is where the scaling policy places it from the stored
// settings, on both displays, and the same after a restart. The demo's 320 x 240 pictures are
// upsampled into 640 x 480 of the 720 x 576 frame, centred: 1707 x 900 at 107,90 of the HD
// display, 640 x 480 at 40,48 of the SD one (the HDMI step's own conversion, a pillarbox, stayed on
// after it: 480 x 480 at 120,48 until the next restart).
TEST_F(FirstTimeInstallationOnAir, TheVideoWindowAfterTheInstallationIsTheOneAfterARestart) {
    startAtTheTvTypeStepWithASet("fti_window_tv_type.png");
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(step("step: HDMI resolution", from));
    ASSERT_TRUE(screenShows("fti_window_hdmi.png", std::string(kInstallationScreenChecks) + " 600,316,780,350~f2f2f2"));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(step("step: statistics", from, 600)) << "the search runs to its end";
    ASSERT_TRUE(screenShows("fti_window_statistics.png", "0,0,1920,1080~f2f2f2"));
    from = receiver->mark();
    press(pcremote::kSelect);
    finishFromPrivacy(from, "fti_window_");
    ASSERT_FALSE(HasFatalFailure());

    // The installed box plays its first service; then the 4:3 one.
    std::string before;
    ASSERT_TRUE(waitUntil("rt_gss", [](const std::string& status) { return status == "0"; }, 60));
    ASSERT_TRUE(waitUntil("rt_gsn", [&](const std::string& name) { return !name.empty() && (before = name, true); }, 60));
    ASSERT_NE("Quolt Two", before);
    press(2);
    ASSERT_EQ("Quolt Two", changedFrom(before));
    EXPECT_TRUE(videoWindowShows("fti_window_installed_hd.png", 0, kHdWindow));
    EXPECT_TRUE(videoWindowShows("fti_window_installed_sd.png", 1, kSdWindow));

    // The restart comes back on the service watched, placed as before.
    receiver.reset();
    start();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitUntil("rt_gsn", [](const std::string& name) { return name == "Quolt Two"; }, 60));
    plugSet();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(videoWindowShows("fti_window_restarted_hd.png", 0, kHdWindow));
    EXPECT_TRUE(videoWindowShows("fti_window_restarted_sd.png", 1, kSdWindow));
}

// A 4:3 set: "left" on the TV type step chooses it; the HDMI step is skipped and the output (a
// simulated HD set on HDMI) runs 576p, which is also the preference. The search is then cancelled
// with "power", confirmed.
TEST_F(FirstTimeInstallationOnAir, AFourByThreeTVSkipsTheHdmiStep) {
    startAtTheTvTypeStepWithASet("fti_tv_type_4_3.png");
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    press(pcremote::kLeft);
    press(pcremote::kSelect);
    ASSERT_TRUE(step("step: a 4:3 TV, no HDMI step; HDMI output at 2, stored 2", from)) << receiver->seen().substr(from);
    ASSERT_TRUE(step("step: automatic search", from));
    EXPECT_EQ(std::string::npos, receiver->seen().find("step: HDMI resolution", from));
    // "power" while it searches asks whether to stop (the screen now 720 x 576, as the output);
    // "select" answers with the focused "Yes".
    ASSERT_TRUE(receiver->waitFor("app/terrestrialautosearchdialog: the scan runs\n", 60, from));
    size_t cancelled = receiver->mark();
    press(pcremote::kPower);
    // The question's focused "Yes" (orange) low on the screen, under the search's list.
    ASSERT_TRUE(screenShows("fti_search_stop_4_3.png", "150,480,570,540~f0a830"));
    press(pcremote::kSelect);
    ASSERT_TRUE(step("the search was cancelled with power", cancelled, 120)) << receiver->seen().substr(cancelled);
    EXPECT_EQ(std::string::npos, receiver->seen().find("step: statistics", from)) << "a cancelled search shows no statistics";
}

}  // namespace
