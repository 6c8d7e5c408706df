// A page's video/broadcast object binding to the service in the running receiver: the developers'
// own HbbTV multiplex (tools/hbbtv-test-stream.py, AIT version 2) alone on the simulated
// broadcast, its list from one scan; application B runs on "HBBTV ONE" and holds one
// video/broadcast object. Each iteration first stops the object (play state 0, the service
// stopped: status 3; not timed), then:
//   BindToPresenting             bindToCurrentChannel() until the page hears play state 2 (the
//                                console command into the page, the UI's reselection of the
//                                service, its status back through the broadcast client and the
//                                object's report to the page);
//   ServiceSelectionToStatusZero "SERVICE" of ONE until its status reads 0 alone (the floor: the
//                                selection, the PMT and the components started), in the same run;
//                                the object is bound again after it (not timed).
#include "bench/ReceiverBenchRoot.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/PythonPeer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using receiverbench::answers;
using receiverbench::prepareRootWith;
using receiverbench::run;

const char kCreatedB[] = "app/demoapp: web application created: dvb://233a.4002.1301.31/b.html (type 0)\n";

// The multiplex as mux1.ts with its head-end line (made once).
bool makeHbbTvBroadcast(const std::string& folder) {
    if (run("test -s '" + folder + "/mux1.ts' -a -s '" + folder + "/headend.txt'")) return true;
    if (!run("mkdir -p '" + folder + "'") ||
        !runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tools/hbbtv-test-stream.py", "--ait-version 2 '" + folder + "/mux1.ts' > /dev/null"))
        return false;
    std::ofstream(folder + "/headend.txt")
        << "lock-delay-ms 0\n"
           "T 506000 bandwidth=8 constellation=64qam coderate=2/3 guard=1/32 fft=8k bitrate=2000000 clock=2026-12-14T06:00:00Z "
           "file=mux1.ts\n";
    return true;
}

// The service's handle as the list gives it; empty when it does not list it.
std::string handleOf(ReceiverProcess& receiver, const std::string& name) {
    const std::regex listed("(\\d+): -?\\d+\\. '" + name + "' - sid\\(");
    for (int attempt = 0; attempt < 10; ++attempt) {
        const size_t from = receiver.mark();
        receiver.type("DUMPSL\n");
        if (receiver.waitFor("'" + name + "'", 5, from)) {
            std::smatch m;
            const std::string tail = receiver.seen().substr(from);
            if (std::regex_search(tail, m, listed)) return m[1];
        }
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    return std::string();
}

// Runs a script in the application's page and waits for the page to log `logged` (console line).
bool scriptUntil(ReceiverProcess& receiver, const std::string& js, const std::string& logged, int seconds) {
    const size_t from = receiver.mark();
    receiver.type("browser script " + js + "\n");
    return receiver.waitFor("log: " + logged + "\n", seconds, from);
}

std::string g_root;

void onTheApplicationsService(benchmark::State& state, bool bind) {
    if (!prepareRootWith(g_root, "hbbtv-bind-broadcast", makeHbbTvBroadcast)) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    setenv("QUOLT_TRACE_LEVELS", "app/demoapp=3,platform/browser/console=3", 1);
    ReceiverProcess receiver(g_root);
    unsetenv("QUOLT_TRACE_LEVELS");
    if (!receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) {
        state.SkipWithError("the receiver did not start");
        return;
    }
    const std::string one = handleOf(receiver, "HBBTV ONE");
    size_t from = receiver.mark();
    receiver.type("SERVICE " + one + "\n");
    if (one.empty() || !receiver.waitFor(kCreatedB, 120, from) ||
        !receiver.waitFor(": test application B: keyset 19\n", 60, from) ||
        !scriptUntil(receiver,
                     "var vb = document.createElement('object'); vb.type = 'video/broadcast'; document.body.appendChild(vb); "
                     "window.vb = vb; vb.onPlayStateChange = function (s) { console.log('vb state ' + s); }; "
                     "vb.bindToCurrentChannel();",
                     "vb state 2", 60)) {
        state.SkipWithError("application B did not run or its object did not bind");
        return;
    }
    for (auto _ : state) {
        const bool ready = scriptUntil(receiver, "window.vb.stop();", "vb state 0", 30) && answers(receiver, "rt_gss", "3", 30);
        from = receiver.mark();
        const Clock::time_point begin = Clock::now();
        bool reached;
        if (bind) {
            receiver.type("browser script window.vb.bindToCurrentChannel();\n");
            reached = receiver.waitFor("log: vb state 2\n", 60, from);
        } else {
            receiver.type("SERVICE " + one + "\n");
            reached = answers(receiver, "rt_gsn", "HBBTV ONE", 30) && answers(receiver, "rt_gss", "0", 30);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        // The object bound again, as the next iteration's stop needs it.
        if (!bind && reached) reached = scriptUntil(receiver, "window.vb.bindToCurrentChannel();", "vb state 2", 60);
        if (!ready || !reached) {
            state.SkipWithError(!ready ? "the object did not stop the service" : bind ? "the object did not bind again"
                                                                                   : "the selection did not reach status 0");
            break;
        }
    }
    receiver.type("RESET\n");
    receiver.waitForExit();
}

void BindToPresenting(benchmark::State& state) { onTheApplicationsService(state, true); }
void ServiceSelectionToStatusZero(benchmark::State& state) { onTheApplicationsService(state, false); }

}  // namespace

BENCHMARK(BindToPresenting)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(ServiceSelectionToStatusZero)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
