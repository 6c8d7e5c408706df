// The receiver program on the demo broadcast, driven through its console as a test station would
// (tests/receiver/ReceiverProcess.h), on a root folder of its own whose service list one scan
// filled before the first benchmark:
//   Boot          process start to "rt_gss" reading 0 for a service selected ("SERVICE 101") as
//                 soon as start-up has registered the console's commands; then "RESET" (not
//                 timed).
//   ZapWithin     "SERVICE" to status 0 between two services of one multiplex (channel 23).
//   ZapAcross     "SERVICE" to status 0 between services of two multiplexes (channels 23 and 30).
//   EitIngest     on its own root folder with the guide load (make-demo-si --guide-load: 100
//                 services with eight days of schedule each on one multiplex, scanned once):
//                 "SERVICE 1", "EVENTCACHE 1", then a minute of the running receiver's intake as
//                 the verbose lines of the EIT cache and the control task tell it
//                 (QUOLT_TRACE_LEVELS="slx/eitcache=4,slx/ivracontroltask=4"): sections per
//                 second handed to the cache beside those on air, the bytes the cache holds
//                 beside its limit of 4,718,592 (90 % of the porting layer's 5 MiB), the seconds
//                 until it held all it kept, and the deepest queue the control task woke to.
// A zap waits until the current service is the new one, then until its status reads 0; queries
// are asked back to back. Each reports pat_pmt_ms, the demo stream's PAT+PMT repetition interval
// (its loop length over the PATs in one pass of mux1.ts), which bounds what a zap within a
// multiplex waits for its tables.
#include "bench/ReceiverBenchRoot.h"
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

using receiverbench::prepareRootWith;
using receiverbench::zap;

std::string g_root, g_guideRoot;

// The sections of a PID that start in one pass of a multiplex's file.
unsigned sectionStarts(const std::string& file, unsigned wanted) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> packet(188);
    unsigned starts = 0;
    while (in.read(packet.data(), 188)) {
        unsigned pid = (static_cast<unsigned char>(packet[1]) & 0x1F) << 8 | static_cast<unsigned char>(packet[2]);
        if (pid == wanted && (packet[1] & 0x40)) ++starts;
    }
    return starts;
}

// The PAT's repetition interval of mux1.ts in milliseconds: one pass of the loop over the number
// of PAT sections that start in it.
double patInterval(const std::string& file) {
    unsigned pats = sectionStarts(file, 0x00);
    return pats == 0 ? 0.0 : demobroadcast::demoPlan().seconds * 1000.0 / pats;
}

bool prepareRoot() { return prepareRootWith(g_root, "demo-broadcast", testsupport::makeDemoBroadcast); }

void Boot(benchmark::State& state) {
    if (!prepareRoot()) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    for (auto _ : state) {
        auto begin = Clock::now();
        ReceiverProcess receiver(g_root);
        bool started = receiver.waitFor("slx/startup: start-up complete\n", 60, 0) && zap(receiver, 101, "Quolt One");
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

void ZapWithin(benchmark::State& state) { zapBetween(state, 101, "Quolt One", 2, "Quolt Two"); }
void ZapAcross(benchmark::State& state) { zapBetween(state, 101, "Quolt One", 3, "Quolt Three"); }

// What the verbose trace lines of one run tell. An intake line of the EIT cache:
//   "00:01:02.345 verb> slx/eitcache: intake: 5120 sections, 4800 stored, 3276800 bytes held of 4718592"
// and a line of the control task each time it wakes to a deeper queue:
//   "... verb> slx/ivracontroltask: queue depth 12 of 256, the deepest yet; 0 reports kept back"
struct Intake {
    double seconds;  // since the receiver started
    unsigned sections, stored, held, limit;
};

double elapsedSeconds(const std::string& line) {
    unsigned h = 0, m = 0, s = 0, ms = 0;
    return std::sscanf(line.c_str(), "%u:%u:%u.%u", &h, &m, &s, &ms) == 4 ? h * 3600.0 + m * 60.0 + s + ms / 1000.0 : -1.0;
}

void readTrace(const std::string& output, size_t from, std::vector<Intake>& intake, unsigned& deepest) {
    for (size_t at = from; at < output.size();) {
        size_t end = output.find('\n', at);
        if (end == std::string::npos) break;
        std::string line = output.substr(at, end - at);
        at = end + 1;
        size_t text = line.find("slx/eitcache: intake: ");
        Intake i{elapsedSeconds(line), 0, 0, 0, 0};
        if (text != std::string::npos &&
            std::sscanf(line.c_str() + text, "slx/eitcache: intake: %u sections, %u stored, %u bytes held of %u", &i.sections, &i.stored,
                        &i.held, &i.limit) == 4 &&
            i.seconds >= 0) {
            intake.push_back(i);
        }
        unsigned depth = 0;
        text = line.find("slx/ivracontroltask: queue depth ");
        if (text != std::string::npos && std::sscanf(line.c_str() + text, "slx/ivracontroltask: queue depth %u", &depth) == 1 &&
            depth > deepest) {
            deepest = depth;
        }
    }
}


void EitIngest(benchmark::State& state) {
    if (!prepareRootWith(g_guideRoot, "demo-guide-load", testsupport::makeGuideLoadBroadcast)) {
        state.SkipWithError("no root folder with the guide load scanned");
        return;
    }
    const int window = 60;
    setenv("QUOLT_TRACE_LEVELS", "slx/eitcache=4,slx/ivracontroltask=4", 1);
    for (auto _ : state) {
        ReceiverProcess receiver(g_guideRoot);
        bool started = receiver.waitFor("slx/startup: start-up complete\n", 60, 0) && zap(receiver, 1, "Quolt Guide 1");
        size_t from = receiver.mark();
        receiver.type("EVENTCACHE 1\n");
        receiver.waitFor("the end of the window", window, from);
        std::vector<Intake> intake;
        unsigned deepest = 0;
        readTrace(receiver.seen(), 0, intake, deepest);
        receiver.type("RESET\n");
        receiver.waitForExit();
        if (!started || intake.size() < 2) {
            state.SkipWithError(started ? "no intake lines from the EIT cache" : "the first service did not start");
            break;
        }
        // The intake from the first line (the hub feeds the cache from the lock on, "EVENTCACHE 1"
        // or not) to the last; all held at the first line with the final count of stored sections.
        const Intake& first = intake.front();
        const Intake& last = intake.back();
        double full = first.seconds;
        for (const Intake& i : intake) {
            if (i.stored > first.stored && i.stored == last.stored) {
                full = i.seconds;
                break;
            }
        }
        state.SetIterationTime(last.seconds - first.seconds);
        state.counters["sections_per_s"] = (last.sections - first.sections) / (last.seconds - first.seconds);
        // EIT sections that start in one pass of the file over the loop's seconds.
        state.counters["on_air_per_s"] =
            sectionStarts(g_guideRoot + "/broadcast/mux5.ts", 0x12) / double(demobroadcast::guideLoadPlan().seconds);
        state.counters["sections"] = last.sections;
        state.counters["stored"] = last.stored;
        state.counters["bytes_held"] = last.held;
        state.counters["byte_limit"] = last.limit;
        state.counters["budget"] = 4718592;
        state.counters["held_all_after_s"] = full - first.seconds;
        state.counters["task_queue_depth_max"] = deepest;
    }
    unsetenv("QUOLT_TRACE_LEVELS");
    state.SetLabel("100 services x 8 days, one minute of the running receiver");
}

}  // namespace

BENCHMARK(Boot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ZapWithin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(ZapAcross)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(EitIngest)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
