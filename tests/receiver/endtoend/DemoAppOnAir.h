// The menu application in the running receiver on a fresh root folder with the PC profiles and the
// demo broadcast, driven like a viewer drives it: keys at the simulated remote ("ir_press"), the
// test queries ("rt_gsn", ...), the console, and screens saved by the simulated OSD and read with
// PIL. Key-driven end-to-end suites derive their fixture from `DemoAppOnAirTest`.
#pragma once

#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// RC-5 commands of the PC remote (profile/pc/hwprofile.txt).
namespace pcremote {
const int kPower = 12, kMute = 13, kInfo = 15, kVolumeUp = 16, kVolumeDown = 17;
const int kProgramUp = 32, kProgramDown = 33, kPrevious = 34, kAudio = 35, kFavourites = 37, kEpg = 47;
const int kPortal = 57;
const int kPause = 48, kRewind = 50, kFforward = 52, kPlay = 53, kStop = 54, kRecord = 55, kMyButton = 56;
const int kText = 60, kTv = 63, kRadio = 64, kMediaBrowser = 65, kTimers = 66, kPlaylist = 67, kSubtitle = 78;
const int kUp = 80, kDown = 81, kMenu = 82, kExit = 83, kLeft = 85, kRight = 86, kSelect = 87;
const int kRed = 107, kGreen = 108, kYellow = 109, kBlue = 110;
}  // namespace pcremote

// Runs a shell command a test needs (a copy, a folder made, a comparison); the test fails when it
// does not succeed.
inline void shell(const std::string& command) { ASSERT_EQ(0, system(command.c_str())) << command; }

class DemoAppOnAirTest : public ::testing::Test {
protected:
    using Reply = ReceiverProcess::Reply;

    void SetUp() override {
        root = receiverroot::demoBroadcastRoot(installation);
        ASSERT_FALSE(root.empty());
    }
    void TearDown() override {
        if (HasFailure() && receiver != nullptr) {
            // The whole output is kept beside the test's screens: the root folder goes with the test.
            const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
            mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
            std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + test->test_suite_name() + "." + test->name() + "-" +
                               std::to_string(getpid()) + "-output.txt";
            const std::string& seen = receiver->seen();
            std::ofstream(kept) << seen;
            // A receiver still running may have stopped answering: where each of its threads stands.
            const std::string stacks = receiver->threadStacks();
            std::string stacksKept;
            if (!stacks.empty()) {
                stacksKept = kept.substr(0, kept.size() - 4) + "-threads.txt";
                std::ofstream(stacksKept) << stacks;
            }
            ADD_FAILURE() << "the receiver (" << receiver->state() << (stacksKept.empty() ? "" : ", its threads in " + stacksKept)
                          << "), its output (whole in " << kept << "), its end:\n" << seen.substr(seen.size() > 8000 ? seen.size() - 8000 : 0);
        }
        receiver.reset();
    }

    // Starts the receiver and waits until the menu application runs, and its check of the
    // recording drive (closeDriveCheck, unless closeDriveCheck is false; after a first-time
    // installation the installation comes first).
    void start(bool closeDriveCheck = true) {
        receiver.reset(launcher.empty() ? new ReceiverProcess(root) : new ReceiverProcess(root, launcher));
        ASSERT_TRUE(receiver->started());
        ASSERT_TRUE(receiver->waitFor("slx/startup: start-up complete\n", 90, 0)) << receiver->seen();
        ASSERT_TRUE(receiver->waitFor("the menu application runs", 30, 0)) << receiver->seen();
        if (closeDriveCheck && receiver->seen().find("app/demoapp: the first-time installation is due") == std::string::npos)
            this->closeDriveCheck(0);
    }
    // A receiver with recording checks its recording drive once the application runs: without
    // one (the suites' roots have no stick) it says so in a prompt that would take the next keys,
    // which the viewer's "exit" closes. Waits until the check printed after `from` is done.
    void closeDriveCheck(size_t from) {
        // "the recording build's objects: ... DVR helper <class> ..." (the base helper or the
        // recording profile's): both check the drive at start-up.
        if (receiver->seen().find(", DVR helper ") == std::string::npos) return;
        ASSERT_TRUE(receiver->waitFor("app/dvrhelper: DVR module status ", 30, from)) << receiver->seen();
        if (receiver->seen().find("app/dvrhelper: DVR module status 2 at start-up", from) != std::string::npos) {
            ASSERT_TRUE(receiver->waitFor("): Hard drive initialisation failed.", 30, from)) << receiver->seen();
            press(pcremote::kExit);
        }
        ASSERT_TRUE(receiver->waitFor("app/dvrhelper: the DVR module's check is done\n", 60, from)) << receiver->seen();
    }
    // A whole "SCAN" of the demo broadcast, until the application's views follow the new list.
    void scan() {
        size_t from = receiver->mark();
        receiver->type("SCAN\n");
        ASSERT_TRUE(receiver->waitFor("app/demoapp: the service views follow the list (", 400, from)) << receiver->seen().substr(from);
    }
    // Started, scanned, and the key pressed at the picture: the name of the service it changed to
    // (empty when it changed nothing, or on a fatal failure).
    std::string startScanAndPress(int rc) {
        start();
        if (HasFatalFailure()) return std::string();
        scan();
        if (HasFatalFailure()) return std::string();
        // The name before the key: the key may be taken before a query sent after it.
        const std::string before = first("rt_gsn");
        press(rc);
        return changedFrom(before);
    }
    // Started, scanned and a service watched: "program_up" from whatever the scan left; watched is
    // its name.
    void startAndWatch(std::string& watched) {
        watched = startScanAndPress(pcremote::kProgramUp);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_FALSE(watched.empty()) << "a service runs";
    }
    // Started, scanned, a channel playing ("program_up", its banner closed by itself) and the
    // broadcast's clock (from 06:00 UTC on the 14th of December 2026) the receiver's: where the
    // guide's suites begin.
    void watchOnBroadcastClock() {
        start();
        ASSERT_FALSE(HasFatalFailure());
        scan();
        ASSERT_FALSE(HasFatalFailure());
        size_t watching = receiver->mark();
        // The service before the key is read first: read after it, the change may already be made.
        const std::string before = first("rt_gsn");
        press(pcremote::kProgramUp);
        ASSERT_FALSE(changedFrom(before).empty()) << "a service runs";
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: banner closed\n", 60, watching));
        ASSERT_TRUE(waitUntil("rt_grt", [](const std::string& t) { return !t.empty() && std::stoul(t) >= 1797228000ul; }, 120)) << first("rt_grt");
    }
    // A stick with the receiver's recordings folders (one without them is offered for formatting)
    // plugged in, `sizeKb` large (16 GB by default: room for the review buffer's reserve and a long
    // programme, which the plugged stick's 1 GB holds neither of), then watchOnBroadcastClock; the
    // stick is the recording drive.
    void watchWithStick(const std::string& sizeKb = "16777216") {
        for (const std::string& command : {"mkdir -p '" + root + "/stick/DVR/RECS'", "QUOLT_ROOT='" + root + "' quolt-usb plug sdb '" + root + "/stick'",
                                           "sed -i 's/^size_kb=.*/size_kb=" + sizeKb + "/' '" + root + "/sys/quolt/block/sdb1'"}) {
            ASSERT_EQ(0, system(command.c_str())) << command;
        }
        ASSERT_NO_FATAL_FAILURE(watchOnBroadcastClock());
        ASSERT_NE(std::string::npos, receiver->seen().find("app/dvrhelper: DVR module status 0")) << "the stick is the recording drive";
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
    // The service's handle once the list holds it; empty when it does not within a minute.
    std::string handleOf(const std::string& name) {
        const std::regex listed("(\\d+): -?\\d+\\. '" + name + "' - sid\\(");
        for (int attempt = 0; attempt < 30; ++attempt) {
            size_t from = receiver->mark();
            receiver->type("DUMPSL\n");
            if (receiver->waitFor("'" + name + "'", 5, from)) {
                std::smatch m;
                std::string tail = receiver->seen().substr(from);
                if (std::regex_search(tail, m, listed)) return m[1];
            }
            std::this_thread::sleep_for(std::chrono::seconds(2));
        }
        return std::string();
    }
    // Runs a script in the browser's page; true once it is queued.
    bool pageScript(const std::string& js) {
        size_t from = receiver->mark();
        receiver->type("browser script " + js + "\n");
        return receiver->waitFor("#*browser script: running\n", 30, from);
    }
    // Presses the key and gives the rest of the console line that starts with `prefix` printed
    // after it (empty when none came). The remote drops a key equal to one still waiting in its
    // queue, so a key pressed again waits for the first press's line.
    std::string pressFor(int rc, const std::string& prefix) {
        size_t from = receiver->mark();
        press(rc);
        return lineAfter(prefix, from, 60);
    }
    // In navigation menu `code`: `rc` until the entry that opens `entry` has the focus.
    bool focusEntry(int code, int rc, int entry) {
        std::string prefix = "app/navigationmenu: menu " + std::to_string(code) + ": focus on ";
        for (int tries = 0; tries < 12; ++tries) {
            std::string focused = pressFor(rc, prefix);
            if (focused.empty()) return false;
            if (focused == std::to_string(entry)) return true;
        }
        return false;
    }
    // "menu", then the main menu's entry `up` places above its first (the list wraps round to
    // the last; a negative `up` goes down), each move once the one before has moved the focus,
    // and "select"; true once `opened` has been printed.
    bool openFromMainMenu(int up, const std::string& opened) {
        size_t from = receiver->mark();
        press(pcremote::kMenu);
        if (!receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) return false;
        int key = up < 0 ? pcremote::kDown : pcremote::kUp;
        for (int i = 0; i < std::abs(up); ++i) {
            if (pressFor(key, "app/navigationmenu: menu 9: focus on ").empty()) return false;
        }
        press(pcremote::kSelect);
        return receiver->waitFor(opened, 60, from);
    }
    // From the picture: the main menu's "Settings", then the settings menu's "Configuration";
    // opened (when given) takes the rest of the menu's "opened with" line.
    void openConfiguration(std::string* opened = nullptr) {
        using namespace pcremote;
        size_t from = receiver->mark();
        press(kMenu);
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from));
        ASSERT_TRUE(focusEntry(9, kUp, 10)) << receiver->seen().substr(from);
        press(kSelect);
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 opens\n", 60, from)) << receiver->seen().substr(from);
        ASSERT_TRUE(focusEntry(10, kUp, 33)) << receiver->seen().substr(from);
        press(kSelect);
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: menu 10 gave 33\n", 60, from)) << receiver->seen().substr(from);
        const std::string line = lineAfter("app/configurationdialog: opened with ", from, 60);
        ASSERT_FALSE(line.empty()) << receiver->seen().substr(from);
        if (opened != nullptr) *opened = line;
    }
    // Saves the screen, keeps a copy among the test's screens (QUOLT_UI_ON_AIR_SCREENS) and checks
    // it with PIL (tests/ui_framework_src/peers/check_screen.py over the 1920 x 1080 output); before
    // each attempt `before` runs (a key that keeps a screen up that hides by itself). The check
    // reads the test's own file in its root: a test running beside it may keep a screen of the
    // same name. With hold false the caller holds the timers itself, throughout.
    bool screenShows(const std::string& name, const std::string& checks, std::function<void()> before = nullptr, bool hold = true) {
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
        for (int round = 0; round < 60; ++round) {
            if (round > 0) sleep(1);
            if (before) before();
            // The receiver's timers stand still while the screen is saved and read (seconds on a
            // loaded machine): what shows for a while only, such as the PIN entry that closes
            // after 20 s without a key, is still there when the look ends.
            if (hold) holdTimers(true);
            bool shows = screenShowsNow(name, kept, checks);
            if (hold) holdTimers(false);
            if (shows) return true;
        }
        return false;
    }
    // The standard-definition output saved (kept among the test's screens) and checked until the
    // checks hold; the pictures come once the decoders' first ones are due.
    bool sdScreenShows(const std::string& name, const std::string& checks) {
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        std::string kept = std::string(QUOLT_UI_ON_AIR_SCREENS) + "/" + name;
        for (int round = 0; round < 60; ++round) {
            if (round > 0) sleep(1);
            size_t from = receiver->mark();
            receiver->type("screen_png /" + name + " 1\n");
            if (!receiver->waitFor(" saved as ", 60, from)) return false;
            if (system(("cp '" + root + "/" + name + "' '" + kept + "'").c_str()) != 0) return false;
            if (runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", kept + " " + checks)) return true;
        }
        return false;
    }
    bool screenShowsNow(const std::string& name, const std::string& kept, const std::string& checks) {
        size_t from = receiver->mark();
        receiver->type("screen_png /" + name + "\n");
        if (!receiver->waitFor(" saved as ", 60, from)) return false;
        if (system(("cp '" + root + "/" + name + "' '" + kept + "'").c_str()) != 0) return false;
        return runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", root + "/" + name + " " + checks);
    }
    // Whether display `display` shows the decoder's test card in the rectangle "x,y,width,height"
    // (tests/receiver/peers/video_window.py reads it), once the screen has caught up (the banner
    // of a change covers the window's foot while it shows); the last screen is kept.
    bool videoWindowShows(const std::string& name, int display, const std::string& rectangle) {
        return displayPasses(name, display, std::string(QUOLT_SOURCE_DIR) + "/tests/receiver/peers/video_window.py", rectangle);
    }
    // Whether the screen of display `display`, saved as `name` (the last one kept among the
    // test's screens), passes the python peer given the arguments after it, within a minute.
    bool displayPasses(const std::string& name, int display, const std::string& peer, const std::string& arguments) {
        mkdir(QUOLT_UI_ON_AIR_SCREENS, 0755);
        for (int round = 0; round < 60; ++round) {
            if (round > 0) sleep(1);
            size_t from = receiver->mark();
            receiver->type("screen_png /" + name + " " + std::to_string(display) + "\n");
            if (!receiver->waitFor(" saved as ", 60, from)) return false;
            if (system(("cp '" + root + "/" + name + "' '" + QUOLT_UI_ON_AIR_SCREENS + "/" + name + "'").c_str()) != 0) return false;
            if (runPythonPeer(peer, root + "/" + name + " " + arguments)) return true;
        }
        return false;
    }
    // Stops the receiver's timer clock where it stands ("timers_hold"), or lets it run on from there.
    void holdTimers(bool held) {
        size_t from = receiver->mark();
        receiver->type(held ? "timers_hold on\n" : "timers_hold off\n");
        EXPECT_TRUE(receiver->waitFor(held ? "timers: clock held\n" : "timers: clock runs\n", 60, from)) << "timers_hold";
    }
    // Holds the verdict of every tuning attempt of the simulated broadcast ("acquisition_hold"), or
    // lets them decide: a held attempt keeps its request in the tuner manager's hands.
    void holdAcquisitions(bool held) {
        size_t from = receiver->mark();
        receiver->type(held ? "acquisition_hold on\n" : "acquisition_hold off\n");
        EXPECT_TRUE(receiver->waitFor(held ? "broadcast: acquisitions held\n" : "broadcast: acquisitions decide\n", 60, from))
            << "acquisition_hold";
    }
    // Holds the clock of every playback of the simulated chip ("playback_hold"), or lets them play
    // on: a held playback stays at its position (skips still move it) and does not reach its end
    // while the test looks at it.
    void holdPlaybacks(bool held) {
        size_t from = receiver->mark();
        receiver->type(held ? "playback_hold on\n" : "playback_hold off\n");
        EXPECT_TRUE(receiver->waitFor(held ? "playback: clocks held\n" : "playback: clocks run\n", 60, from)) << "playback_hold";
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
    // From the picture: the channel list editor, the main menu's second entry (after the programme
    // guide); false when it did not open.
    bool openChannelList() {
        size_t from = receiver->mark();
        press(pcremote::kMenu);
        if (!receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) return false;
        from = receiver->mark();
        press(pcremote::kDown);
        press(pcremote::kSelect);
        return receiver->waitFor("app/demoappscreens: channel list opens\n", 60, from);
    }
    // From the picture: "menu", then the main menu's last entry, the installation menu (the list
    // wraps from the first entry to the last); false when a menu did not open.
    bool openInstallationMenu() {
        size_t from = receiver->mark();
        press(pcremote::kMenu);
        if (!receiver->waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) return false;
        press(pcremote::kUp);
        press(pcremote::kSelect);
        return receiver->waitFor("app/demoappscreens: menu 15 opens\n", 60, from);
    }
    // From the open installation menu: its first entry, the automatic search, and the answer to the
    // question it asks because a list is there, "Yes" (focused) or "No" (the left button).
    void answerAutomaticSearch(bool yes) {
        size_t from = receiver->mark();
        press(pcremote::kSelect);
        ASSERT_TRUE(receiver->waitFor("app/demoapp: automatic search: asks\n", 60, from)) << receiver->seen().substr(from);
        if (!yes) press(pcremote::kLeft);
        press(pcremote::kSelect);
        const std::string answered = std::string("app/demoapp: automatic search: ") + (yes ? "yes" : "not now") + "\n";
        ASSERT_TRUE(receiver->waitFor(answered, 60, from)) << receiver->seen().substr(from);
    }
    // Types a console command; the first message line of the given start that follows it.
    std::string answer(const std::string& command, const std::string& start) {
        size_t from = receiver->mark();
        receiver->type(command + "\n");
        if (!receiver->waitFor("#*" + start, 60, from)) return std::string();
        size_t at = receiver->seen().find("#*" + start, from) + 2;
        return receiver->seen().substr(at, receiver->seen().find('\n', at) - at);
    }
    // "RECORD <service>" (a number or a handle) until it answers status 2 (the recording drive may
    // not take one yet), for up to 120 s; the last answer.
    std::string startRecording(const std::string& service) {
        std::string started;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (started.find(": status 2") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            started = answer("RECORD " + service, "RECORD: ");
            if (started.find(": status 2") == std::string::npos) std::this_thread::sleep_for(std::chrono::milliseconds(500));
        }
        return started;
    }
    // Records the service of number lcn for about `seconds` (two by default); the recording's id
    // (the one RECLIST lists that was not there before).
    int recordFor(unsigned lcn, int seconds = 2) {
        std::set<int> before;
        for (const auto& r : recordings()) before.insert(r.first);
        const std::string started = startRecording(std::to_string(lcn));
        EXPECT_NE(std::string::npos, started.find(": status 2")) << started;
        // The new recording is listed once the recordings manager has it.
        int id = -1;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (id < 0 && std::chrono::steady_clock::now() < deadline) {
            for (const auto& r : recordings()) {
                if (before.count(r.first) == 0) id = r.first;
            }
            if (id < 0) std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        if (id < 0) return -1;
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        EXPECT_TRUE(stopRecording(id));
        return id;
    }
    // "RECSTOP", then until the menu application's tuner manager has heard of the end (its tuner
    // counts as recording until then, and the library offers a recording in progress).
    bool stopRecording(int id) {
        const size_t from = receiver->mark();
        if (answer("RECSTOP " + std::to_string(id), "RECSTOP: ").find("stopped") == std::string::npos) return false;
        return receiver->waitFor(" free (recording " + std::to_string(id) + " stopped)\n", 60, from);
    }
    // The recordings as RECLIST lists them: id and unique name.
    std::vector<std::pair<int, std::string>> recordings() {
        std::vector<std::pair<int, std::string>> out;
        const size_t from = receiver->mark();
        receiver->type("RECLIST\n");
        receiver->waitFor("#*RECLIST end", 60, from);
        static const std::regex listed(R"(RECLIST: recording (\d+): name (\S+) )");
        const std::string seen = receiver->seen().substr(from);
        for (std::sregex_iterator i(seen.begin(), seen.end(), listed), end; i != end; ++i) out.emplace_back(std::stoi((*i)[1]), (*i)[2]);
        return out;
    }
    // OK on the selected recording, then the play option at index (each move seen), chosen.
    bool choosePlayOption(int index) {
        const size_t from = receiver->mark();
        press(pcremote::kSelect);
        if (!receiver->waitFor("app/buttoncolumndialog: focus on 0\n", 60, from)) return false;
        for (int i = 1; i <= index; ++i) {
            if (pressFor(pcremote::kDown, "app/buttoncolumndialog: focus on ") != std::to_string(i)) return false;
        }
        press(pcremote::kSelect);
        return true;
    }
    // The rest of the line after `prefix`, once it has been printed after `from`.
    std::string lineAfter(const std::string& prefix, size_t from, int seconds) { return receiver->lineAfter(prefix, from, seconds); }
    // How many times `text` has been printed after `from`.
    int count(const std::string& text, size_t from) const {
        int n = 0;
        for (size_t at = receiver->seen().find(text, from); at != std::string::npos; at = receiver->seen().find(text, at + 1)) ++n;
        return n;
    }
    // A reminder set at the console ("REMSET") on service 1 from the minute on air (the
    // broadcast's clock) for `minutes`, and the application's recording of it started: its
    // recording and reminder ids (the review buffer's start, reminder -2, does not match).
    void recordReminderFromNow(int minutes, std::string& recording, std::string& reminder) {
        ASSERT_TRUE(waitUntil("rt_grt", [](const std::string& t) { return !t.empty() && std::stoul(t) > 1000000000ul; }, 120));
        const time_t now = static_cast<time_t>(std::stoul(first("rt_grt")));
        struct tm utc;
        gmtime_r(&now, &utc);
        char when[64];
        std::strftime(when, sizeof when, "%d/%m/%Y, %H:%M", &utc);
        const size_t from = receiver->mark();
        receiver->type(std::string("REMSET \"1, ") + when + ", " + std::to_string(minutes) + "\"\n");
        ASSERT_TRUE(receiver->waitFor("Duration = " + std::to_string(minutes) + " minutes\n", 60, from)) << receiver->seen().substr(from);
        static const std::regex started(R"(app/dvrhelper: recording (\d+) of reminder (\d+) started\n)");
        std::smatch m;
        std::string seen;
        for (size_t at = from; receiver->waitFor(" started\n", 180, at); at = receiver->seen().find(" started\n", at) + 1) {
            if (std::regex_search(seen = receiver->seen().substr(from), m, started)) break;
        }
        ASSERT_TRUE(std::regex_search(seen = receiver->seen().substr(from), m, started)) << "the application records the reminder:\n" << seen;
        recording = m[1];
        reminder = m[2];
    }
    // Types the PIN into the entry that shows (each digit waits for the one before to be taken)
    // and confirms it.
    bool typePin(const std::string& pin) {
        for (size_t i = 0; i < pin.size(); ++i) {
            size_t from = receiver->mark();
            press(pin[i] - '0');
            if (!receiver->waitFor("app/passworddialog: " + std::to_string(i + 1) + " digits\n", 60, from)) return false;
        }
        press(pcremote::kSelect);
        return true;
    }
    // Whether the channel list editor shows its function button `n` (0 Select ... 3 Lock, in a
    // row under the title) focused, in the highlight colour, once the screen has caught up: the
    // next key goes from there.
    bool editorButtonFocused(int n) {
        int left = (40 + n * 242) * 3 / 2 + 6;
        return screenShows("pin_editor_button.png", std::to_string(left) + ",138," + std::to_string(left + 336) + ",192~f0a830");
    }
    // Started, scanned, and the service of the one-digit number `digit` (`name`) playing.
    void watchNumberAfterScan(int digit, const std::string& name) {
        const std::string watched = startScanAndPress(digit);
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(name, watched);
    }
    // The channel list editor from the main menu, "Lock" on the service it highlights (the one
    // watched) with the user PIN typed when asked (`pinShows` runs while the entry shows), and
    // "exit" back to the picture.
    void lockWatchedService(std::function<void()> pinShows = nullptr) {
        size_t from = receiver->mark();
        ASSERT_TRUE(openFromMainMenu(-1, "app/demoappscreens: channel list opens\n"));
        for (int button = 1; button <= 3; ++button) {
            press(pcremote::kRight);
            ASSERT_TRUE(editorButtonFocused(button)) << "function button " << button;
        }
        press(pcremote::kSelect);
        ASSERT_TRUE(receiver->waitFor("app/passworddialog: asks the PIN\n", 60, from)) << receiver->seen().substr(from);
        if (pinShows) pinShows();
        ASSERT_TRUE(typePin("0000"));
        std::string locked = lineAfter("app/channellistdialog: service ", from, 60);
        ASSERT_FALSE(locked.empty()) << receiver->seen().substr(from);
        EXPECT_NE(std::string::npos, locked.find(" locked")) << locked;
        from = receiver->mark();
        press(pcremote::kExit);
        ASSERT_TRUE(receiver->waitFor("app/demoappscreens: channel list gave ", 60, from)) << receiver->seen().substr(from);
    }

    std::string root;
    std::unique_ptr<ReceiverProcess> receiver;
    // The command line that start() runs the receiver under ("ip netns exec <namespace>"), none
    // when empty.
    std::vector<std::string> launcher;
    // Whether the box runs its first-time installation on a fresh root (off: a box installed
    // before, what most suites want).
    bool installation = false;
};
