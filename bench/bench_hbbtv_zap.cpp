// A channel change to a service with broadcast HbbTV in the running receiver: the demo broadcast
// with the UK capture looped as a fifth multiplex (channel 25, on the demo's clock), its list from
// one scan. Each iteration starts on "Quolt Two" (status 0, no application; not timed)
// and changes with "SERVICE 800" to BBC NEWS:
//   ChangeToApplicationCreated   until the menu application hears that the service's AIT
//                                application, "dvb://233a.1044.1100.65/index.html", was created
//                                (the PMT, the AIT hub's filter and sections, the browser core and
//                                the add-on's start of the application in the engine);
//   ChangeToStatusZero           until the service's status reads 0 alone (the floor: the tuning,
//                                the PMT and the components started), in the same run.
#include "bench/ReceiverBenchRoot.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/DemoBroadcast.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using receiverbench::answers;
using receiverbench::prepareRootWith;
using receiverbench::run;
using receiverbench::zap;

const char kCreated[] = "app/demoapp: web application created: dvb://233a.1044.1100.65/index.html (type 0)\n";

// The demo broadcast with the UK capture as mux5.ts beside its own four (added once).
bool makeBroadcastWithCapture(const std::string& folder) {
    if (!testsupport::makeDemoBroadcast(folder)) return false;
    const std::string headend = folder + "/headend.txt";
    if (run("grep -q 'file=mux5.ts' '" + headend + "'")) return true;
    return run("cp '" + std::string(QUOLT_SOURCE_DIR) + "/tests/fixtures/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts' '" + folder +
               "/mux5.ts' && printf '# channel 25: the UK capture\\nT   506000  bandwidth=8 constellation=64qam coderate=2/3 "
               "guard=1/32 fft=8k strength=70 quality=80 clock=2026-12-14T06:00:00Z file=mux5.ts\\n' >> '" + headend + "'");
}

std::string g_root;

void changeToTheCaptureService(benchmark::State& state, bool toApplication) {
    if (!prepareRootWith(g_root, "demo-broadcast-hbbtv", makeBroadcastWithCapture)) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    setenv("QUOLT_TRACE_LEVELS", "app/demoapp=3", 1);
    ReceiverProcess receiver(g_root);
    unsetenv("QUOLT_TRACE_LEVELS");
    if (!receiver.waitFor("slx/startup: start-up complete\n", 60, 0) || !zap(receiver, 2, "Quolt Two") ||
        !receiver.waitFor("app/demoapp: the web browser runs", 120, 0)) {
        state.SkipWithError("the receiver did not start the first service and its browser");
        return;
    }
    for (auto _ : state) {
        const bool first = zap(receiver, 2, "Quolt Two");
        const size_t from = receiver.mark();
        auto begin = Clock::now();
        receiver.type("SERVICE 800\n");
        const bool reached = toApplication ? receiver.waitFor(kCreated, 60, from)
                                           : answers(receiver, "rt_gsn", "BBC NEWS", 30) && answers(receiver, "rt_gss", "0", 30);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (!first || !reached) {
            state.SkipWithError(toApplication ? "no application was created" : "the change did not reach status 0");
            break;
        }
        // The application a change to status 0 alone did not wait for comes before the next one.
        receiver.waitFor(kCreated, 60, from);
    }
    receiver.type("RESET\n");
    receiver.waitForExit();
}

void ChangeToApplicationCreated(benchmark::State& state) { changeToTheCaptureService(state, true); }
void ChangeToStatusZero(benchmark::State& state) { changeToTheCaptureService(state, false); }

}  // namespace

BENCHMARK(ChangeToApplicationCreated)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ChangeToStatusZero)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
