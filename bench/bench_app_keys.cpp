// The menu application in the running receiver: a key of the simulated remote to the new service
// running. On a root folder of its own whose list one scan filled, the receiver starts on number
// 1 ("Quolt One HD") and steps up the view to two neighbouring services that both run; each
// iteration presses "program_down" or "program_up" (alternately, so that it moves between the
// two) at the console's "ir_press" and waits until the current service is the other one and its
// status reads 0 and, in the second bench, the channel banner has been drawn with its name.
// Queries are asked back to back. The third bench: a web application opened by address ("browser
// url", the page from python's http.server) animates a box all the time, and each iteration
// presses "red" and waits until the page's keydown handler has logged the key's code (403):
// beside the banner bench, the same remote key path into the browser engine's page instead.
#include "bench/ReceiverBenchRoot.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/DemoBroadcast.h"
#include "tests/support/PageServer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sys/stat.h>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string g_keysRoot;
const int kProgramUp = 32, kProgramDown = 33, kRed = 107;
// Number 1 on this receiver: the HD simulcast takes its HD number.
const char* const kFirstService = "Quolt One HD";

// The current service's name; empty when none (the query fails while a selection starts).
std::string currentName(ReceiverProcess& receiver) {
    ReceiverProcess::Reply reply;
    return receiver.query("rt_gsn", reply) && !reply.failed() && !reply.items.empty() ? reply.items[0] : std::string();
}

// The status the current service ends in: "0" running, "2" not descrambled; empty otherwise.
std::string settledStatus(ReceiverProcess& receiver) {
    auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline) {
        ReceiverProcess::Reply reply;
        if (receiver.query("rt_gss", reply) && !reply.items.empty() && (reply.items[0] == "0" || reply.items[0] == "2")) return reply.items[0];
    }
    return "";
}

// The receiver started on the bench's root, stepped up its view until two neighbouring services
// both run: `previous` and `current` are their names. False (with the bench's error set) when that
// cannot be reached.
bool startOnTwoRunningNeighbours(benchmark::State& state, ReceiverProcess& receiver, std::string& previous, std::string& current) {
    if (!receiver.waitFor("slx/startup: start-up complete\n", 90, 0) || !receiver.waitFor("the menu application runs", 30, 0) ||
        !receiverbench::closeDriveCheck(receiver) || !receiverbench::zap(receiver, 1, kFirstService)) {
        state.SkipWithError("the receiver did not start the first service");
        return false;
    }
    current = kFirstService;
    previous.clear();
    bool currentRuns = true;
    for (int step = 0; step < 20 && previous.empty(); ++step) {
        receiver.type("ir_press " + std::to_string(kProgramUp) + "\n");
        auto deadline = Clock::now() + std::chrono::seconds(30);
        std::string name;
        while (Clock::now() < deadline && ((name = currentName(receiver)).empty() || name == current)) {
        }
        std::string status = settledStatus(receiver);
        if (status.empty() || name == current) break;
        if (status == "0" && currentRuns) previous = current;
        current = name;
        currentRuns = status == "0";
    }
    if (previous.empty()) {
        state.SkipWithError("no two neighbouring services run");
        return false;
    }
    return true;
}

// Each iteration presses "program_down" or "program_up" (alternately) and waits until `arrived`
// says the key's service is there; the time from the key to that is the iteration's.
template <typename Arrived>
void stepBetweenNeighbours(benchmark::State& state, Arrived arrived) {
    if (!receiverbench::prepareRootWith(g_keysRoot, "demo-broadcast", testsupport::makeDemoBroadcast)) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    ReceiverProcess receiver(g_keysRoot);
    std::string previous, current;
    if (!startOnTwoRunningNeighbours(state, receiver, previous, current)) return;
    // Between the two: each key's service is known, so the wait is for that service.
    bool up = false;
    for (auto _ : state) {
        const std::string& to = up ? current : previous;
        size_t from = receiver.mark();
        auto begin = Clock::now();
        receiver.type("ir_press " + std::to_string(up ? kProgramUp : kProgramDown) + "\n");
        bool there = arrived(receiver, to, from);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (!there) {
            if (getenv("QUOLT_BENCH_DEBUG") != nullptr)
                fprintf(stderr, "to %s: %s status %s\n%s\n", to.c_str(), currentName(receiver).c_str(), settledStatus(receiver).c_str(), receiver.seen().c_str());
            state.SkipWithError("a key did not bring the service");
            break;
        }
        up = !up;
    }
    receiver.type("RESET\n");
    receiver.waitForExit();
}

// The key's service running: its name, and status 0.
void KeyToRunningService(benchmark::State& state) {
    stepBetweenNeighbours(state, [](ReceiverProcess& receiver, const std::string& to, size_t) {
        return receiverbench::answers(receiver, "rt_gsn", to, 30) && receiverbench::answers(receiver, "rt_gss", "0", 30);
    });
}

// The key's service running and the channel banner drawn with its name (the banner reports each
// service it shows once its texts are set).
void KeyToRunningServiceAndBanner(benchmark::State& state) {
    stepBetweenNeighbours(state, [](ReceiverProcess& receiver, const std::string& to, size_t from) {
        if (!receiver.waitFor("app/demoappscreens: banner shows ", 30, from)) return false;
        size_t at = receiver.seen().find("app/demoappscreens: banner shows ", from);
        size_t end = receiver.seen().find('\n', at);
        if (end == std::string::npos || receiver.seen().compare(end - to.size(), to.size(), to) != 0) return false;
        return receiverbench::answers(receiver, "rt_gsn", to, 30) && receiverbench::answers(receiver, "rt_gss", "0", 30);
    });
}

// The page of the third bench: a box that changes colour all the time, and the keys it hears.
const char* const kAnimatedApplication = R"(<!DOCTYPE html>
<html><head><style>
html, body { margin: 0; background: transparent; }
#box { position: absolute; left: 300px; top: 200px; width: 240px; height: 160px; background: #2060c0;
       animation: shade 0.5s linear infinite alternate; }
@keyframes shade { from { background: #2060c0; } to { background: #c06020; } }
</style></head><body><div id="box"></div><script>
document.addEventListener('keydown', function (e) { console.log('keydown ' + e.keyCode); });
console.log('bench application ready');
</script></body></html>
)";

// The remote's "red" to the animating page's keydown.
void KeyToAnimatingPage(benchmark::State& state) {
    if (!receiverbench::prepareRootWith(g_keysRoot, "demo-broadcast", testsupport::makeDemoBroadcast)) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    std::string folder = g_keysRoot + "/web";
    mkdir(folder.c_str(), 0755);
    std::ofstream(folder + "/animated.html") << kAnimatedApplication;
    testsupport::PageServer server(folder);
    ReceiverProcess receiver(g_keysRoot);
    // A service runs (the browser starts once the broadcast time is known), then the page opens.
    if (server.port() == 0 || !receiver.waitFor("slx/startup: start-up complete\n", 90, 0) ||
        !receiver.waitFor("the menu application runs", 30, 0) || !receiverbench::closeDriveCheck(receiver) ||
        !receiverbench::zap(receiver, 1, kFirstService) ||
        !receiver.waitFor("app/demoapp: the web browser runs", 60, 0)) {
        if (getenv("QUOLT_BENCH_DEBUG") != nullptr) fprintf(stderr, "%s\n", receiver.seen().c_str());
        state.SkipWithError("the receiver's browser did not start");
        return;
    }
    size_t opened = receiver.mark();
    receiver.type("browser url http://127.0.0.1:" + std::to_string(server.port()) + "/animated.html\n");
    if (!receiver.waitFor("log: bench application ready", 120, opened)) {
        state.SkipWithError("the page did not open");
        return;
    }
    for (auto _ : state) {
        size_t from = receiver.mark();
        auto begin = Clock::now();
        receiver.type("ir_press " + std::to_string(kRed) + "\n");
        bool heard = receiver.waitFor("log: keydown 403\n", 30, from);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (!heard) {
            if (getenv("QUOLT_BENCH_DEBUG") != nullptr) fprintf(stderr, "%s\n", receiver.seen().substr(opened).c_str());
            state.SkipWithError("the page did not hear the key");
            break;
        }
    }
    receiver.type("RESET\n");
    receiver.waitForExit();
}

}  // namespace

BENCHMARK(KeyToRunningService)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(KeyToRunningServiceAndBanner)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(KeyToAnimatingPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
