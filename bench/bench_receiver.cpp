// The receiver program on the demo broadcast, driven through its console as a test station would
// (tests/receiver/ReceiverProcess.h), on a root folder of its own whose service list one scan
// filled before the first benchmark:
//   Boot          process start to "rt_gss" reading 0 for a service selected ("SERVICE 1") as
//                 soon as start-up has registered the console's commands; then "RESET" (not
//                 timed).
//   ZapWithin     "SERVICE" to status 0 between two services of one multiplex (channel 23).
//   ZapAcross     "SERVICE" to status 0 between services of two multiplexes (channels 23 and 30).
// A zap waits until the current service is the new one, then until its status reads 0; queries
// are asked back to back. Each reports pat_pmt_ms, the demo stream's PAT+PMT repetition interval
// (its loop length over the PATs in one pass of mux1.ts), which bounds what a zap within a
// multiplex waits for its tables.
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/DemoBroadcast.h"
#include "tools/demobroadcast/DemoBroadcastPlan.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string g_root;

bool run(const std::string& command) { return system(command.c_str()) == 0; }

// The PAT's repetition interval of mux1.ts in milliseconds: one pass of the loop over the number
// of PAT sections that start in it.
double patInterval(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> packet(188);
    unsigned pats = 0;
    while (in.read(packet.data(), 188)) {
        unsigned pid = (static_cast<unsigned char>(packet[1]) & 0x1F) << 8 | static_cast<unsigned char>(packet[2]);
        if (pid == 0 && (packet[1] & 0x40)) ++pats;
    }
    return pats == 0 ? 0.0 : demobroadcast::demoPlan().seconds * 1000.0 / pats;
}

bool answers(ReceiverProcess& receiver, const std::string& command, const std::string& value, int seconds) {
    auto deadline = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < deadline) {
        ReceiverProcess::Reply reply;
        if (receiver.query(command, reply) && !reply.items.empty() && reply.items[0] == value) return true;
    }
    return false;
}

bool zap(ReceiverProcess& receiver, int number, const std::string& name) {
    receiver.type("SERVICE " + std::to_string(number) + "\n");
    return answers(receiver, "rt_gsn", name, 30) && answers(receiver, "rt_gss", "0", 30);
}

// A root folder with the demo broadcast, the PC's profiles and a service list from one scan.
bool prepareRoot() {
    if (!g_root.empty()) return true;
    char folder[] = "/tmp/quolt-bench-receiver-XXXXXX";
    if (mkdtemp(folder) == nullptr) return false;
    std::string root = folder;
    std::string demo = std::string(QUOLT_BINARY_DIR) + "/demo-broadcast";
    std::string profiles = root + "/root/rootfs_rarely_rw/hw_sw_profile";
    std::string path = getenv("PATH") != nullptr ? getenv("PATH") : "";
    setenv("PATH", (std::string(QUOLT_SOURCE_DIR) + "/platform/tools/bin:" + path).c_str(), 1);
    if (!testsupport::makeDemoBroadcast(demo) ||
        !run("mkdir -p '" + root + "/broadcast' '" + profiles + "' && cp '" + demo + "'/headend.txt '" + demo + "'/mux*.ts '" + root +
             "/broadcast/' && cp '" + QUOLT_PC_PROFILE_IMAGES + "'/*.bin '" + profiles + "/' && QUOLT_ROOT='" + root +
             "' quolt-box prepare > /dev/null")) {
        return false;
    }
    ReceiverProcess receiver(root);
    if (!receiver.waitFor("slx/startup: start-up complete\n", 60, 0)) return false;
    receiver.type("SCAN\n");
    auto deadline = Clock::now() + std::chrono::seconds(400);
    bool scanned = false;
    while (!scanned && Clock::now() < deadline) {
        ReceiverProcess::Reply reply;
        scanned = receiver.query("rt_gtlcs", reply) && reply.number(0) != 0;
        if (!scanned) std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    receiver.type("RESET\n");
    receiver.waitForExit();
    if (!scanned) return false;
    g_root = root;
    return true;
}

void Boot(benchmark::State& state) {
    if (!prepareRoot()) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    for (auto _ : state) {
        auto begin = Clock::now();
        ReceiverProcess receiver(g_root);
        bool started = receiver.waitFor("slx/startup: start-up complete\n", 60, 0) && zap(receiver, 1, "Quolt One");
        auto end = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
        receiver.type("RESET\n");
        receiver.waitForExit();
        if (!started) {
            state.SkipWithError("the service did not start");
            return;
        }
    }
}

// Alternates between two services; each iteration is one zap.
void zapBetween(benchmark::State& state, int first, const std::string& firstName, int second, const std::string& secondName) {
    if (!prepareRoot()) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    ReceiverProcess receiver(g_root);
    if (!receiver.waitFor("slx/startup: start-up complete\n", 60, 0) || !zap(receiver, first, firstName)) {
        state.SkipWithError("the receiver did not start the first service");
        return;
    }
    bool onFirst = true;
    for (auto _ : state) {
        auto begin = Clock::now();
        bool started = onFirst ? zap(receiver, second, secondName) : zap(receiver, first, firstName);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        onFirst = !onFirst;
        if (!started) {
            state.SkipWithError("a zap did not reach status 0");
            break;
        }
    }
    state.counters["pat_pmt_ms"] = patInterval(g_root + "/broadcast/mux1.ts");
    receiver.type("RESET\n");
    receiver.waitForExit();
}

void ZapWithin(benchmark::State& state) { zapBetween(state, 1, "Quolt One", 2, "Quolt Two"); }
void ZapAcross(benchmark::State& state) { zapBetween(state, 1, "Quolt One", 3, "Quolt Three"); }

}  // namespace

BENCHMARK(Boot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ZapWithin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ZapAcross)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
