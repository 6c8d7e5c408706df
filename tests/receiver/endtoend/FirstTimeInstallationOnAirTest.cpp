// The first-time installation of a fresh box on the demo broadcast, driven by keys at the remote:
// TV type, HDMI resolution, the automatic search to its end, its statistics and the privacy step;
// the preferences and the list are written, and after a restart the list is there and no
// installation runs. The screens of the steps are kept and read with PIL.
#include "tests/receiver/endtoend/DemoAppOnAir.h"

#include <regex>

namespace {

class FirstTimeInstallationOnAir : public DemoAppOnAirTest {
protected:
    FirstTimeInstallationOnAir() { installation = true; }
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
        return names;
    }
};

// Text (near white) and the focused chooser or button (orange) somewhere on the 1920 x 1080 screen.
const char* const kInstallationScreenChecks = "0,0,1920,1080~f2f2f2 0,0,1920,1080~f0a830";

TEST_F(FirstTimeInstallationOnAir, KeysInstallTheBoxAndARestartKeepsIt) {
    size_t from = 0;
    start();
    ASSERT_NE(std::string::npos, receiver->seen().find("app/demoapp: the first-time installation is due"));
    ASSERT_TRUE(step("step: TV type", from)) << "a fresh box installs itself";
    ASSERT_TRUE(screenShows("fti_tv_type.png", kInstallationScreenChecks));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(step("step: HDMI resolution", from)) << "widescreen is the default";
    ASSERT_TRUE(screenShows("fti_hdmi.png", kInstallationScreenChecks)) << "the HDMI step is drawn";
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(step("step: automatic search", from));
    ASSERT_TRUE(step("step: statistics", from, 600)) << "the search runs to its end";
    ASSERT_TRUE(screenShows("fti_statistics.png", "0,0,1920,1080~f2f2f2"));
    from = receiver->mark();
    press(pcremote::kSelect);
    ASSERT_TRUE(step("step: privacy", from));
    ASSERT_TRUE(screenShows("fti_privacy.png", kInstallationScreenChecks));
    // "On" has the focus; "down" reaches "OK", which ends the step with cookies on.
    press(pcremote::kDown);
    ASSERT_TRUE(screenShows("fti_privacy_ok.png", "60,850,1860,885~f0a830 60,735,1860,770!f0a830")) << "down moved the focus to OK";
    from = receiver->mark();
    press(pcremote::kSelect);
    // A box without a wired network says so; its prompt is answered.
    // (waitFor reads what the receiver wrote; each round is a short wait for either line.)
    for (int round = 0; round < 120; ++round) {
        if (receiver->waitFor("app/firsttimeinstallation: the first-time installation is done", 1, from)) break;
        if (receiver->waitFor("app/firsttimeinstallation: step: no network", 1, from)) {
            press(pcremote::kSelect);
            break;
        }
    }
    bool done = receiver->waitFor("app/firsttimeinstallation: the first-time installation is done", 60, from);
    if (!done) std::ofstream(std::string(QUOLT_UI_ON_AIR_SCREENS) + "/fti-receiver-output.txt") << receiver->seen();
    ASSERT_TRUE(done);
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

}  // namespace
