// The open internet browser's pointer and address suggestions, over the browser core's own
// threads with the browser core tests' recording engine in place of WebKit (the engine's part of
// each figure is a recorded call): the receiver's theme installed, the browser opened once.
//   MousePacketToEnginePointerEvent  three bytes written into the root folder's mouse device
//                                    until the engine is given the pointer's move, gogi_mouse_evt (the reader
//                                    thread, the pointer's redraw on a 1280 x 720 plane, the
//                                    command to the command thread); the clock the pointer reads
//                                    moves on by 201 ms per packet, so every packet is a move the
//                                    engine gets (one at most in each 200 ms);
//   PointerRedrawAlone               the floor: the same move of a pointer of its own, drawn
//                                    into a plane of the same size, on the benchmark's thread;
//   SuggestionsOver500Entries        the address entry's suggestions for a host's first letters
//                                    over 500 history entries (one host in five, so the walk
//                                    goes through all of them);
//   HistoryWalkOf500Entries          the floor: the 500 op_get_global_history calls alone.
#include "daved/DavedBrowserCore.h"
#include "daved/DavedHtmlTheme.h"
#include "daved/DavedInternetBrowser.h"
#include "daved/DavedMessageProcessor.h"
#include "daved/DavedPointer.h"
#include "porting/media/zaz_osd.h"
#include "profile/ProfileAccessors.h"
#include "tests/daved/QuietBrowserProviders.h"
#include "tests/daved/RecordingEngine.h"
#include "tests/support/WaitFor.h"
#include "utilities/FunctionCommand.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const int W = 1280, H = 720;
std::atomic<uint32_t> g_now{1000};
uint32_t benchClock() { return g_now.load(); }

using quietbrowser::Indicator;
using quietbrowser::Language;
using quietbrowser::Listener;
using quietbrowser::Status;

struct Browser {
    std::string why;  // empty once the browser is open
    std::string root;
    Listener listener;
    Indicator indicator;
    Language language;
    Status status;
    DavedBrowserCore* core = nullptr;
    DavedMessageProcessor* processor = nullptr;
    DavedInternetBrowser* browser = nullptr;
    std::vector<uint32_t> plane = std::vector<uint32_t>(size_t(W) * H, 0);
    int mouse = -1;
};

bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

Browser& browser() {
    static Browser* b = nullptr;
    if (b) return *b;
    b = new Browser;
    char pattern[] = "/tmp/bench_open_browser.XXXXXX";
    if (!mkdtemp(pattern)) {
        b->why = "no root folder";
        return *b;
    }
    b->root = pattern;
    // The browser stays to the end; its folder goes.
    static std::string made;
    made = b->root;
    std::atexit([] {
        if (std::system(("rm -rf '" + made + "'").c_str()) != 0) std::fprintf(stderr, "%s is left\n", made.c_str());
    });
    std::string daved = b->root + "/browser/daved_dir";
    setenv("QUOLT_ROOT", b->root.c_str(), 1);
    setenv("DAVED_DIR", daved.c_str(), 1);
    setenv("DAVED_HOME", (b->root + "/browser/home").c_str(), 1);
    setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + (getenv("PATH") ? getenv("PATH") : "")).c_str(), 1);
    if (!run("mkdir -p '" + daved + "' '" + b->root + "/browser/fonts' '" + b->root + "/browser/home' '" + b->root +
             "/dev' '" + b->root + "/lib/modules'") ||
        !run("'" + std::string(QUOLT_SOURCE_DIR) + "/tools/install-htmlui.sh' '" + QUOLT_BINARY_DIR + "' '" + daved + "'")) {
        b->why = "the theme did not install";
        return *b;
    }
    std::ofstream(b->root + "/browser/fonts/Tiresias.TTF") << "x";
    std::ofstream(b->root + "/lib/modules/hid.ko") << "x";
    std::ofstream(b->root + "/lib/modules/usbhid.ko") << "x";
    std::string mice = b->root + "/dev/mice";
    if (mkfifo(mice.c_str(), 0600) != 0) {
        b->why = "no mouse device";
        return *b;
    }
    recording::reset();
    Profile_SetCustomerName("");
    zaz_OsdInit();
    // The timer clock held: the engine's slices run only when the benchmark asks.
    if (!QuoltTimerInitialise()) {
        b->why = "no timer service";
        return *b;
    }
    QuoltTimerHoldClock(1);
    b->processor = DavedMessageProcessor::getInstance();
    b->processor->setClockForTest(benchClock);
    b->core = new DavedBrowserCore;
    b->core->registerListener(&b->listener);
    if (!b->core->initialise(b->indicator, b->language, b->status) ||
        !testsupport::waitFor([&] { return b->listener.initDone.load(); })) {
        b->why = "the browser core did not start";
        return *b;
    }
    if (!b->core->createInternetBrowser()) {
        b->why = "the open browser did not open";
        return *b;
    }
    std::atomic<bool> drained{false};
    b->processor->sendCommand(new FunctionCommand([&] { drained.store(true); }));
    if (!testsupport::waitFor([&] { return drained.load(); }) || !(b->browser = b->processor->getInternetBrowser())) {
        b->why = "the open browser did not open";
        return *b;
    }
    b->processor->pointer().setPlane(b->plane.data(), W, H, W, H, nullptr, nullptr);
    // The reader has the device open for reading: the writer's open does not wait.
    // It opens that on its own thread: waited for, however loaded the machine is.
    testsupport::waitFor([&] { return (b->mouse = open(mice.c_str(), O_WRONLY | O_NONBLOCK)) >= 0; });
    if (b->mouse < 0) b->why = "the mouse device has no reader";
    return *b;
}

void MousePacketToEnginePointerEvent(benchmark::State& state) {
    Browser& b = browser();
    if (!b.why.empty()) {
        state.SkipWithError(b.why.c_str());
        return;
    }
    recording::reset();
    size_t sent = 0;
    bool right = true;
    for (auto _ : state) {
        g_now += 201;
        const unsigned char packet[] = {0x08, (unsigned char)(right ? 10 : 0xf6), 0};
        right = !right;
        if (write(b.mouse, packet, sizeof packet) != ssize_t(sizeof packet)) {
            state.SkipWithError("the packet was not written");
            return;
        }
        ++sent;
        while (recording::count("gogi_mouse_evt") < sent) {
        }
    }
}

void PointerRedrawAlone(benchmark::State& state) {
    Browser& b = browser();
    if (!b.why.empty()) {
        state.SkipWithError(b.why.c_str());
        return;
    }
    DavedHtmlTheme theme;
    DavedPointer pointer;
    if (!theme.load(getenv("DAVED_DIR")) || !pointer.loadImages(theme)) {
        state.SkipWithError("no pointer images");
        return;
    }
    std::vector<uint32_t> plane(size_t(W) * H, 0);
    pointer.setPlane(plane.data(), W, H, W, H, nullptr, nullptr);
    uint32_t now = 1000;
    bool right = true;
    for (auto _ : state) {
        now += 201;
        DavedPointer::Send send = pointer.update(right ? 7 : -7, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, now);
        benchmark::DoNotOptimize(send);
        right = !right;
    }
}

// 500 entries, newest first: 100 hosts, five pages each, every fifth host with "www.".
void fillHistory() {
    recording::g_history.clear();
    for (int i = 0; i < 500; ++i) {
        int host = i % 100;
        recording::g_history.push_back(std::string("http://") + (host % 5 == 0 ? "www." : "") + "host" +
                                       std::to_string(host) + ".example/page" + std::to_string(i / 100) + ".html");
    }
}

void SuggestionsOver500Entries(benchmark::State& state) {
    Browser& b = browser();
    if (!b.why.empty()) {
        state.SkipWithError(b.why.c_str());
        return;
    }
    fillHistory();
    for (auto _ : state) {
        int count = 0;
        char** found = b.browser->getURLSuggestionsFromHistory("host42.", count);
        if (count != 1) {
            state.SkipWithError("not the one host expected");
            return;
        }
        for (int i = 0; i < count; ++i) delete[] found[i];
        delete[] found;
    }
    state.SetItemsProcessed(state.iterations() * 500);
}

void HistoryWalkOf500Entries(benchmark::State& state) {
    Browser& b = browser();
    if (!b.why.empty()) {
        state.SkipWithError(b.why.c_str());
        return;
    }
    fillHistory();
    GOGI_Daved* engine = b.processor->getDavedAPI();
    for (auto _ : state) {
        int count = 0;
        op_get_global_history_count(engine, &count);
        for (int i = 0; i < count; ++i) {
            char url[1024];
            int length = int(sizeof url);
            if (op_get_global_history(engine, i, url, &length, nullptr, nullptr, nullptr, nullptr) != 0) break;
            benchmark::DoNotOptimize(url);
        }
    }
    state.SetItemsProcessed(state.iterations() * 500);
}

BENCHMARK(MousePacketToEnginePointerEvent)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(PointerRedrawAlone)->Unit(benchmark::kMicrosecond);
BENCHMARK(SuggestionsOver500Entries)->Unit(benchmark::kMicrosecond);
BENCHMARK(HistoryWalkOf500Entries)->Unit(benchmark::kMicrosecond);

}  // namespace
