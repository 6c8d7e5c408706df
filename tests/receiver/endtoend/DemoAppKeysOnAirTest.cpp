// The menu application in the running receiver, driven by keys of the simulated remote: on a fresh
// root folder with the demo broadcast and its list from one "SCAN", digits choose a channel number
// once the number entry's time-out has passed, "program_up" steps through every service of the
// view and wraps back to the first, "program_down" walks the same way back; each change ends in
// the service running (status 0, or 2 for the service that cannot be descrambled) with "rt_gsn"
// giving its name. A restart brings back the service watched last.
//
// The screens by keys: "program_up" opens the channel banner with the new service's number and
// name, "menu" the main menu, "volume_up" the volume bar, "mute" the mute icon (each screen saved,
// kept in the build tree (QUOLT_UI_ON_AIR_SCREENS) and read with PIL); "power" goes into standby
// (blank front panel) and "power" again brings back the last service with its number on the panel.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using Reply = ReceiverProcess::Reply;

const int kKeysRcProgramUp = 32, kKeysRcProgramDown = 33;
// RC-5 commands of the PC remote (profile/pc/hwprofile.txt).
const int kKeysRcPower = 12, kKeysRcMute = 13, kKeysRcVolumeUp = 16, kKeysRcMenu = 82, kKeysRcExit = 83;

class DemoAppKeysOnAir : public ::testing::Test {
protected:
    void SetUp() override {
        receiverroot::useStandInTools();
        root = testRootFolder();
        ASSERT_FALSE(root.empty());
        ASSERT_TRUE(receiverroot::installPcProfiles(root));
        ASSERT_TRUE(receiverroot::installDemoBroadcast(root));
    }
    void TearDown() override {
        if (HasFailure() && receiver != nullptr) {
            const std::string& seen = receiver->seen();
            std::ofstream(root + "/receiver-output.txt") << seen;
            ADD_FAILURE() << "the receiver's output (whole in " << root << "/receiver-output.txt), its end:\n"
                          << seen.substr(seen.size() > 8000 ? seen.size() - 8000 : 0);
        }
        receiver.reset();
    }

    void start() {
        receiver.reset(new ReceiverProcess(root));
        ASSERT_TRUE(receiver->started());
        ASSERT_TRUE(receiver->waitFor("slx/startup: start-up complete\n", 90, 0)) << receiver->seen();
        ASSERT_TRUE(receiver->waitFor("the menu application runs", 30, 0)) << receiver->seen();
    }
    Reply query(const std::string& command) {
        Reply reply;
        receiver->query(command, reply);
        return reply;
    }
    // The reply's first item; empty when the query fails (as "rt_gsn" does while a selection starts).
    std::string first(const std::string& command) {
        Reply reply = query(command);
        return reply.failed() || reply.items.empty() ? std::string() : reply.items[0];
    }
    // Asks until the reply's first item satisfies the check or the seconds pass.
    template <typename Check>
    bool waitUntil(const std::string& command, Check check, int seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            if (check(first(command))) return true;
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    // The name the current service changes to from `from`, once it runs (status 0, or 2 for the
    // scrambled service); empty when it does not change.
    std::string changedFrom(const std::string& from) {
        std::string name;
        if (!waitUntil("rt_gsn", [&](const std::string& n) { return !n.empty() && n != from && (name = n, true); }, 30)) return "";
        bool scrambled = name == "Quolt Pay";
        if (!waitUntil("rt_gss", [&](const std::string& s) { return s == (scrambled ? "2" : "0"); }, 30)) return "";
        return name;
    }
    void press(int rc) { receiver->type("ir_press " + std::to_string(rc) + "\n"); }
    // Saves the screen, keeps a copy among the test's screens and checks it with PIL
    // (tests/ui_framework_src/peers/check_screen.py over the 1920 x 1080 output); before each
    // attempt `before` runs (a key that keeps a screen up that hides by itself).
    bool screenShows(const std::string& name, const std::string& checks, std::function<void()> before = nullptr) {
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
        for (int round = 0; round < 60; ++round) {
            if (round > 0) sleep(1);
            if (before) before();
            size_t from = receiver->mark();
            receiver->type("screen_png /" + name + "\n");
            if (!receiver->waitFor(" saved as ", 60, from)) continue;
            if (system(("cp '" + root + "/" + name + "' '" + kept + "'").c_str()) != 0) continue;
            if (runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", kept + " " + checks)) return true;
        }
        return false;
    }
    // What the simulated front panel shows: "[0003] LED ..." as "fp_show" prints it.
    bool panelShows(const std::string& text, int seconds) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        for (;;) {
            size_t from = receiver->mark();
            receiver->type("fp_show\n");
            if (receiver->waitFor("front panel: [", 30, from)) {
                size_t at = receiver->seen().find("front panel: [", from);
                if (receiver->seen().compare(at + 14, text.size(), text) == 0) return true;
            }
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
    }
    // The rest of the line after `prefix`, once it has been printed after `from`.
    std::string lineAfter(const std::string& prefix, size_t from, int seconds) {
        if (!receiver->waitFor(prefix, seconds, from)) return "";
        const std::string& seen = receiver->seen();
        size_t at = seen.find(prefix, from) + prefix.size();
        size_t end = seen.find('\n', at);
        if (end == std::string::npos) return "";
        return seen.substr(at, end - at);
    }

    std::string root;
    std::unique_ptr<ReceiverProcess> receiver;
};

}  // namespace

TEST_F(DemoAppKeysOnAir, DigitsAndProgrammeKeysChangeTheServiceAndTheLastOneComesBackAfterARestart) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    receiver->type("SCAN\n");
    // The application's views follow the merged scan.
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the service views follow the list (", 400, from)) << receiver->seen().substr(from);
    unsigned services = 0;
    for (const demobroadcast::Multiplex& mux : demobroadcast::demoPlan().multiplexes) services += unsigned(mux.services.size());

    // ---- A digit: the number is chosen when the entry's time-out has passed. ----
    std::string before = first("rt_gsn");
    press(2);
    std::string current = changedFrom(before);
    ASSERT_EQ("Quolt Two", current);

    // ---- "program_up" visits every service once and wraps back; "program_down" walks back. ----
    std::vector<std::string> up{current};
    for (unsigned step = 0; step < services; ++step) {
        press(kKeysRcProgramUp);
        std::string next = changedFrom(up.back());
        ASSERT_FALSE(next.empty()) << "step " << step;
        up.push_back(next);
    }
    EXPECT_EQ("Quolt Two", up.back());
    EXPECT_EQ(services, std::set<std::string>(up.begin(), up.end()).size());
    std::vector<std::string> down{up.back()};
    for (unsigned step = 0; step < 3; ++step) {
        press(kKeysRcProgramDown);
        std::string next = changedFrom(down.back());
        ASSERT_FALSE(next.empty()) << "step " << step;
        down.push_back(next);
        EXPECT_EQ(up[up.size() - 2 - step], next) << "step " << step;
    }

    // ---- The service watched last comes back after a deep standby and a new start. ----
    std::string last = down.back();
    receiver->type("STANDBY\n");
    EXPECT_EQ(0, receiver->waitForExit());
    start();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(waitUntil("rt_gsn", [&](const std::string& n) { return n == last; }, 30)) << first("rt_gsn");
    EXPECT_TRUE(waitUntil("rt_gss", [&](const std::string& s) { return s == (last == "Quolt Pay" ? "2" : "0"); }, 30));
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}

TEST_F(DemoAppKeysOnAir, TheBannerMenuVolumeMuteAndStandbyOpenByKeys) {
    start();
    ASSERT_FALSE(HasFatalFailure());
    size_t from = receiver->mark();
    receiver->type("SCAN\n");
    ASSERT_TRUE(receiver->waitFor("app/demoapp: the service views follow the list (", 400, from)) << receiver->seen().substr(from);

    // ---- "program_up": the banner with the new service's number and name. ----
    std::string before = first("rt_gsn");
    from = receiver->mark();
    press(kKeysRcProgramUp);
    std::string name = changedFrom(before);
    ASSERT_FALSE(name.empty());
    std::string shown = lineAfter("app/demoappscreens: banner shows ", from, 60);
    size_t space = shown.find(' ');
    ASSERT_NE(std::string::npos, space) << shown;
    std::string number = shown.substr(0, space);
    EXPECT_EQ(name, shown.substr(space + 1));
    // The banner's panel and frame across the bottom of the picture.
    EXPECT_TRUE(screenShows("demoapp_banner.png", "120,750,1800,1020~121f34 120,750,1800,1020~6583b5")) << "the banner shows";
    // The panel shows the service's number in its four places.
    std::string padded = std::string(4 - std::min<size_t>(4, number.size()), '0') + number;
    EXPECT_TRUE(panelShows(padded + "]", 30)) << "the panel shows " << padded;
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, from));

    // ---- "menu": the main menu with its focused entry; "exit" leaves it. ----
    from = receiver->mark();
    press(kKeysRcMenu);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from));
    EXPECT_TRUE(screenShows("demoapp_main_menu.png", "96,93,693,654~f0a830 96,93,693,654~1e3352")) << "the main menu shows";
    from = receiver->mark();
    press(kKeysRcExit);
    ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 gave -1\n", 60, from));

    // ---- "volume_up": the volume bar (each attempt presses again: the bar hides by itself). ----
    EXPECT_TRUE(screenShows("demoapp_volume.png", "157,890,1038,925~4fa3e0", [this] { press(kKeysRcVolumeUp); })) << "the volume bar shows";

    // ---- "mute": the mute icon stays while muted. ----
    press(kKeysRcMute);
    EXPECT_TRUE(screenShows("demoapp_mute.png", "930,895,990,950~5a5a6e")) << "the mute icon shows";

    // ---- "power": standby with the panel blank; "power" again: the last service and its number. ----
    from = receiver->mark();
    press(kKeysRcPower);
    EXPECT_TRUE(panelShows("    ]", 60)) << "the panel is blank in standby";
    // With the viewer's low-power setting on (the default) the box is in passive standby once the
    // platform waits for its wake key.
    EXPECT_TRUE(receiver->waitFor("Standby: waiting for a wake key\n", 60, from));
    press(kKeysRcPower);
    EXPECT_TRUE(waitUntil("rt_gsn", [&](const std::string& n) { return n == name; }, 60)) << first("rt_gsn");
    EXPECT_TRUE(panelShows(padded + "]", 60)) << "the panel shows " << padded << " after waking";
    receiver->type("RESET\n");
    EXPECT_EQ(75, receiver->waitForExit());
}
