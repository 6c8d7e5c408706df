// The portal key in the running receiver, in a network namespace of its own as the end-to-end
// tests make it (the box's eth0 leased 10.77.0.2, the tests' python web server on 10.77.0.1 serving
// the portal page and the internet monitor's check pages): the demo broadcast scanned once, the
// software profile's start address the server's portal page. Each iteration starts on live TV
// (not timed) and ends with exit (not timed):
//   PortalKeyToPageLoaded     the portal key until the portal page's script has run (the portal's
//                             checks, the HbbTV suspension, the user agent, the application's
//                             start and the page load);
//   BrowserUrlToPageLoaded    the console's "browser url" of the same address until the same
//                             line (the floor: the application's start and the page load alone).
// Skipped where network namespaces are not allowed.
#include "bench/ReceiverBenchRoot.h"
#include "tests/porting/system/NetworkTestSupport.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/receiver/endtoend/LeasedBoxNetwork.h"
#include "tests/receiver/endtoend/ReceiverRoot.h"
#include "tests/support/DemoBroadcast.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
using receiverbench::answers;
using receiverbench::prepareRootWith;

const char kAddress[] = "http://10.77.0.1/portal.html";
const char kReady[] = "log: bench portal ready\n";
const char kPage[] = R"(<!DOCTYPE html>
<html><body style="background: #203040"><h1 style="color: #f2f2f2">Portal</h1><script>console.log('bench portal ready');</script></body></html>
)";

std::string g_root;

// The receiver in its namespace, with the internet reported connected and the web browser
// running; null (and why) when the system does not allow it or a step fails.
struct PortalReceiver {
    LeasedBoxNetwork network;
    PeerProcess server;
    std::unique_ptr<ReceiverProcess> receiver;
};

std::unique_ptr<PortalReceiver> startReceiver(std::string& why) {
    if (!prepareRootWith(g_root, "demo-broadcast", testsupport::makeDemoBroadcast)) {
        why = "no root folder with a scanned list";
        return nullptr;
    }
    if (!receiverroot::installPcProfiles(g_root) || !receiverroot::editInstalledProfile(g_root, [](std::string& profile) {
            size_t at = profile.find("\nConfig {\n");
            if (at == std::string::npos) return false;
            profile.insert(at + 10, std::string("    StartUrl {\n        StartUrl = \"") + kAddress + "\"\n    }\n");
            return true;
        })) {
        why = "the software profile could not be made";
        return nullptr;
    }
    std::unique_ptr<PortalReceiver> run(new PortalReceiver);
    LeasedBoxNetwork::removeLeftovers("quolt-bench-portal-");
    if (!run->network.make("quolt-bench-portal-" + std::to_string(getpid()), g_root, {}, "10.77.0.53", &why)) {
        if (why.empty()) why = "the namespace could not be made";
        return nullptr;
    }
    std::ofstream(g_root + "/www/portal.html") << kPage;
    if (!run->server.start("netns_peer.py", {run->network.name(), "http_peer.py", "--host", "10.77.0.1", "--port", "80", "--root",
                                             g_root + "/www", "--log", g_root + "/www.log", "--lifetime", "900"})) {
        why = "the web server did not start";
        return nullptr;
    }
    run->network.write("/sys/quolt/net/portal", "http://10.77.0.1\n");
    setenv("QUOLT_TRACE_LEVELS", "app/demoapp=3,app/demoappnetwork=3,platform/browser/console=3", 1);
    run->receiver.reset(new ReceiverProcess(g_root, run->network.launcher()));
    unsetenv("QUOLT_TRACE_LEVELS");
    ReceiverProcess& receiver = *run->receiver;
    if (!receiver.waitFor("slx/startup: start-up complete\n", 90, 0) || !receiverbench::closeDriveCheck(receiver) ||
        !receiverbench::zap(receiver, 101, "Quolt One") ||
        !receiver.waitFor("app/demoappnetwork: internet status: connected, type 1\n", 180, 0) ||
        !receiver.waitFor("app/demoapp: the web browser runs", 120, 0)) {
        why = "the receiver did not reach its first service, the internet and the web browser";
        return nullptr;
    }
    return run;
}

void stop(ReceiverProcess& receiver) {
    receiver.type("RESET\n");
    receiver.waitForExit();
}

// Opens the page `open` ways until it has run, timed; exit then waits for `closed`.
void openThePortalPage(benchmark::State& state, bool byKey) {
    std::string why;
    std::unique_ptr<PortalReceiver> run = startReceiver(why);
    if (!run) {
        state.SkipWithError(why.c_str());
        return;
    }
    ReceiverProcess& receiver = *run->receiver;
    const std::string closed = byKey ? "app/demoapp: live TV back after the portal\n" : "web application terminated (opened by address)";
    for (auto _ : state) {
        const size_t from = receiver.mark();
        auto begin = Clock::now();
        receiver.type(byKey ? std::string("ir_press 57\n") : std::string("browser url ") + kAddress + "\n");
        const bool loaded = receiver.waitFor(kReady, 60, from);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        const size_t leaving = receiver.mark();
        receiver.type("ir_press 83\n");
        const bool left = receiver.waitFor(closed, 60, leaving) && answers(receiver, "rt_gss", "0", 30);
        if (!loaded || !left) {
            state.SkipWithError(!loaded ? "the page did not load" : "exit did not bring live TV back");
            break;
        }
    }
    stop(receiver);
}

void PortalKeyToPageLoaded(benchmark::State& state) { openThePortalPage(state, true); }
void BrowserUrlToPageLoaded(benchmark::State& state) { openThePortalPage(state, false); }

}  // namespace

BENCHMARK(PortalKeyToPageLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BrowserUrlToPageLoaded)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
