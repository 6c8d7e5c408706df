// The open internet browser from the main menu in the running receiver (the demo broadcast
// scanned once, a profile that offers the browser, the receiver's theme and browser plug-ins
// installed, the tests' python web server on 127.0.0.1 as the theme's home page). Each iteration
// starts on Quolt One's live picture (not timed) and ends with the browser closed (not timed):
//   MenuEntryToTheThreeWindowsLoaded  "select" on the main menu's "Internet" (the menu opened and
//                                     the entry focused beforehand) until the home page's script
//                                     has run in the page window and the navigation bar shows
//                                     its title (the three windows made at the layout's places,
//                                     the bar and status pages and the home page loaded); closed
//                                     by a click on the bar's exit button through the mouse
//                                     device;
//   BrowserUrlOfTheHomePage           the floor: the console's "browser url" of the same home page
//                                     until the same script line (one window, the page alone);
//                                     closed by "exit".
#include "bench/ReceiverBenchRoot.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/PageServer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using receiverbench::prepareRootWith;
using receiverbench::run;

const int kMenu = 82, kDown = 81, kExit = 83, kSelect = 87;
const char kTitle[] = "The bench's home page";
const char kHome[] = R"(<!DOCTYPE html>
<html><head><title>The bench's home page</title></head><body style="background: #ffffff">
<p>Home</p><script>console.log('bench home page ready');</script></body></html>
)";
const char kReady[] = "bench home page ready";

std::string g_root;

struct BrowserReceiver {
    std::unique_ptr<testsupport::PageServer> server;
    std::string home;
    std::unique_ptr<ReceiverProcess> receiver;
};

// The text after prefix on the first line that has it after from ("" when none comes).
std::string lineAfter(ReceiverProcess& receiver, const std::string& prefix, size_t from) {
    if (!receiver.waitFor(prefix, 60, from)) return "";
    size_t at = receiver.seen().find(prefix, from) + prefix.size();
    if (!receiver.waitFor("\n", 10, at)) return "";
    return receiver.seen().substr(at, receiver.seen().find('\n', at) - at);
}

void press(ReceiverProcess& receiver, int rc) { receiver.type("ir_press " + std::to_string(rc) + "\n"); }

std::unique_ptr<BrowserReceiver> startReceiver(std::string& why) {
    if (!prepareRootWith(g_root, "demo-broadcast", testsupport::makeDemoBroadcast)) {
        why = "no root folder with a scanned list";
        return nullptr;
    }
    std::unique_ptr<BrowserReceiver> run(new BrowserReceiver);
    std::string site = g_root + "/site";
    mkdir(site.c_str(), 0755);
    std::ofstream(site + "/home.html") << kHome;
    run->server.reset(new testsupport::PageServer(site));
    if (run->server->port() == 0) {
        why = "the page server did not start";
        return nullptr;
    }
    run->home = "http://127.0.0.1:" + std::to_string(run->server->port()) + "/home.html";
    const std::string daved = g_root + "/root/rootfs_frequent_rw/browser/daved_dir";
    if (!receiverroot::installPcProfiles(g_root) || !receiverroot::editInstalledProfile(g_root, [](std::string& profile) {
            const std::string off = "OpenBrowser {\n            Active = 0";
            size_t at = profile.find(off);
            if (at == std::string::npos) return false;
            profile.replace(at, off.size(), "OpenBrowser {\n            Active = 1");
            return true;
        }) ||
        !receiverbench::run("mkdir -p '" + daved + "/plugins' && cp '" + std::string(QUOLT_PLUGINS_DIR) + "'/*.so '" + daved + "/plugins/'") ||
        !receiverbench::run("'" + std::string(QUOLT_SOURCE_DIR) + "/tools/install-htmlui.sh' '" + QUOLT_BINARY_DIR + "' '" + daved + "'") ||
        !receiverbench::run("sed -i 's|^HOME_PAGE .*|HOME_PAGE " + run->home + "|' '" + daved + "/htmlui/default/layout.ini'")) {
        why = "the browser's profile, plug-ins or theme could not be installed";
        return nullptr;
    }
    receiverroot::TraceLevels levels{"platform/browser/console=3,app/demoapp=3,app/demoappscreens=3,app/navigationmenu=3,daved/msg_processor=3"};
    run->receiver.reset(new ReceiverProcess(g_root));
    ReceiverProcess& receiver = *run->receiver;
    if (!receiver.waitFor("slx/startup: start-up complete\n", 90, 0) || !receiverbench::closeDriveCheck(receiver) ||
        !receiverbench::zap(receiver, 101, "Quolt One") || !receiver.waitFor("app/demoapp: the web browser runs", 120, 0)) {
        why = "the receiver did not reach its first service and the web browser";
        return nullptr;
    }
    return run;
}

// What the receiver printed, kept beside the root folder when a step failed.
void keepOutput(ReceiverProcess& receiver, const char* name) {
    std::ofstream(g_root + "/" + name + ".log") << receiver.seen();
    std::fprintf(stderr, "the receiver's output: %s/%s.log\n", g_root.c_str(), name);
}

void stop(ReceiverProcess& receiver) {
    receiver.type("RESET\n");
    receiver.waitForExit();
}

// The main menu opened and "Internet" (navigation code 22) focused: true when it is.
bool focusInternet(ReceiverProcess& receiver) {
    size_t from = receiver.mark();
    press(receiver, kMenu);
    if (!receiver.waitFor("app/demoappscreens: menu 9 opens\n", 60, from)) return false;
    for (int tries = 0; tries < 12; ++tries) {
        size_t moved = receiver.mark();
        press(receiver, kDown);
        std::string focused = lineAfter(receiver, "app/navigationmenu: menu 9: focus on ", moved);
        if (focused.empty()) return false;
        if (focused == "22") return true;
    }
    return false;
}

// The pointer to the navigation bar's exit button (from wherever it stood: the top left corner
// first) and a left click; true once the browser has closed.
bool clickExit(ReceiverProcess& receiver, const std::string& root) {
    std::vector<unsigned char> packets;
    for (int i = 0; i < 20; ++i) packets.insert(packets.end(), {0x08, 0x9c, 0});   // left, 70 each
    for (int i = 0; i < 12; ++i) packets.insert(packets.end(), {0x08, 0, 100});    // up, 70 each
    for (int i = 0; i < 17; ++i) packets.insert(packets.end(), {0x08, 100, 0});    // right to 1190
    packets.insert(packets.end(), {0x08, 50, 0});                                  // 1225
    packets.insert(packets.end(), {0x08, 0, 0xce});                                // down 35
    packets.insert(packets.end(), {0x09, 0, 0, 0x08, 0, 0});                       // the click
    int mouse = open((root + "/dev/mice").c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (mouse < 0) return false;
    size_t closing = receiver.mark();
    bool written = write(mouse, packets.data(), packets.size()) == ssize_t(packets.size());
    close(mouse);
    return written && receiver.waitFor("daved/msg_processor: open internet browser closed", 120, closing) &&
           receiverbench::answers(receiver, "rt_gss", "0", 30);
}

void openTheHomePage(benchmark::State& state, bool fromMenu) {
    std::string why;
    std::unique_ptr<BrowserReceiver> run = startReceiver(why);
    if (!run) {
        state.SkipWithError(why.c_str());
        return;
    }
    ReceiverProcess& receiver = *run->receiver;
    const std::string title = std::string("navigation bar: title ") + kTitle + "\n";
    for (auto _ : state) {
        if (fromMenu && !focusInternet(receiver)) {
            state.SkipWithError("the main menu's Internet entry did not take the focus");
            keepOutput(receiver, "menu");
            break;
        }
        const size_t from = receiver.mark();
        auto begin = Clock::now();
        receiver.type(fromMenu ? std::string("ir_press ") + std::to_string(kSelect) + "\n" : "browser url " + run->home + "\n");
        const bool loaded = receiver.waitFor(kReady, 120, from) && (!fromMenu || receiver.waitFor(title, 120, from));
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        bool left = false;
        if (loaded && fromMenu) {
            left = clickExit(receiver, g_root);
        } else if (loaded) {
            const size_t leaving = receiver.mark();
            press(receiver, kExit);
            left = receiver.waitFor("web application terminated (opened by address)", 60, leaving) &&
                   receiverbench::answers(receiver, "rt_gss", "0", 30);
        }
        if (!loaded || !left) {
            state.SkipWithError(!loaded ? "the home page did not load" : "the browser did not close");
            keepOutput(receiver, fromMenu ? "menu" : "url");
            break;
        }
    }
    stop(receiver);
}

void MenuEntryToTheThreeWindowsLoaded(benchmark::State& state) { openTheHomePage(state, true); }
void BrowserUrlOfTheHomePage(benchmark::State& state) { openTheHomePage(state, false); }

}  // namespace

BENCHMARK(MenuEntryToTheThreeWindowsLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BrowserUrlOfTheHomePage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
