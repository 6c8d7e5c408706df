// The running receiver left alone: the program on the demo broadcast (its own root folder, the
// service list from one scan), tuned to "Quolt One" and then left for 30 s, with what it spent
// read from /proc before and after: the CPU time (user + system) and the voluntary context
// switches (each one a sleep, so a wake-up after it) of every thread, summed by thread name. The
// CPU time comes from schedstat (nanoseconds) where the kernel has it, else from stat's ticks.
//   Tuned         the demo broadcast, "SERVICE 1" (the chip's decoders headless: intra pictures
//                 only).
//   TunedFullDecoding  the same with every picture decoded (QUOLT_DECODE=full, as with the
//                 window open): printed beside it, no aim.
//   GuideFilling  the guide load (make-demo-si --guide-load: 100 services with eight days of
//                 schedule each on one multiplex), "SERVICE 1" and "EVENTCACHE 1", the window
//                 starting as soon as the service runs, while the guide cache fills.
// Each prints cpu_pct (of one core) and wakeups_per_s in all, and a table of every thread name's
// share on the standard error. The aim: at most 1 % of a core and 200 wake-ups a second.
// QUOLT_IDLE_SECONDS shortens or lengthens the window.
#include "bench/ReceiverBenchRoot.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/DemoBroadcast.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using receiverbench::Clock;

std::string g_idleRoot, g_idleGuideRoot;

// What one thread has spent so far.
struct ThreadUse {
    std::string name;
    double cpuSeconds = 0;
    unsigned long long voluntary = 0;
};

// Every thread of pid by its id, read from /proc/<pid>/task/<tid>/{stat,status}.
std::map<long, ThreadUse> threadsOf(pid_t pid) {
    std::map<long, ThreadUse> threads;
    std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return threads;
    static const double ticks = double(sysconf(_SC_CLK_TCK));
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        long tid = std::strtol(entry->d_name, nullptr, 10);
        std::string base = folder + "/" + entry->d_name;
        ThreadUse use;
        std::ifstream stat(base + "/stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        // "tid (name) state ..." where the name may hold blanks and brackets: it ends at the last ')'.
        size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) continue;
        use.name = line.substr(open + 1, close - open - 1);
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        std::vector<std::string> fields;
        while (rest >> field) fields.push_back(field);
        // After the name: state is field 3 of the line, utime 14 and stime 15.
        if (fields.size() < 13) continue;
        use.cpuSeconds = (std::strtod(fields[11].c_str(), nullptr) + std::strtod(fields[12].c_str(), nullptr)) / ticks;
        // The scheduler's own count, in nanoseconds, where the kernel keeps it: the clock ticks
        // of stat are too coarse for a thread that wakes briefly a few times a second.
        std::ifstream schedstat(base + "/schedstat");
        unsigned long long onCpuNs = 0;
        if (schedstat >> onCpuNs) use.cpuSeconds = onCpuNs / 1e9;
        std::ifstream status(base + "/status");
        while (std::getline(status, line)) {
            if (line.compare(0, 24, "voluntary_ctxt_switches:") == 0) use.voluntary = std::strtoull(line.c_str() + 24, nullptr, 10);
        }
        threads[tid] = use;
    }
    closedir(dir);
    return threads;
}

struct NameShare {
    unsigned threads = 0;
    double cpuSeconds = 0;
    unsigned long long wakeups = 0;
};

// Runs the receiver on root, selects the first service (whose name is first), types extra
// commands, and measures the window.
void idle(benchmark::State& state, const std::string& root, const std::string& first, const std::string& extra) {
    const char* seconds = getenv("QUOLT_IDLE_SECONDS");
    const int window = seconds != nullptr && std::atoi(seconds) > 0 ? std::atoi(seconds) : 30;
    for (auto _ : state) {
        ReceiverProcess receiver(root);
        if (!receiver.waitFor("slx/startup: start-up complete\n", 60, 0) || !receiverbench::zap(receiver, 1, first)) {
            state.SkipWithError("the receiver did not start the first service");
            return;
        }
        if (!extra.empty()) receiver.type(extra);
        std::map<long, ThreadUse> before = threadsOf(receiver.pid());
        auto begin = Clock::now();
        // Reads what the receiver writes meanwhile, so that its console never blocks.
        receiver.waitFor("\x01 never written", window, receiver.mark());
        std::map<long, ThreadUse> after = threadsOf(receiver.pid());
        double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
        receiver.type("RESET\n");
        receiver.waitForExit();

        std::map<std::string, NameShare> shares;
        NameShare all;
        for (const auto& t : after) {
            auto was = before.find(t.first);
            double cpu = t.second.cpuSeconds - (was != before.end() ? was->second.cpuSeconds : 0.0);
            unsigned long long wakeups = t.second.voluntary - (was != before.end() ? was->second.voluntary : 0ULL);
            NameShare& share = shares[t.second.name];
            ++share.threads;
            share.cpuSeconds += cpu;
            share.wakeups += wakeups;
            all.cpuSeconds += cpu;
            all.wakeups += wakeups;
            ++all.threads;
        }
        std::vector<std::pair<std::string, NameShare>> rows(shares.begin(), shares.end());
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.second.wakeups != b.second.wakeups ? a.second.wakeups > b.second.wakeups : a.first < b.first;
        });
        std::fprintf(stderr, "%-18s %7s %8s %10s\n", "thread", "count", "cpu %", "wakeups/s");
        for (const auto& row : rows) {
            std::fprintf(stderr, "%-18s %7u %8.3f %10.1f\n", row.first.c_str(), row.second.threads, 100.0 * row.second.cpuSeconds / elapsed,
                         row.second.wakeups / elapsed);
        }
        std::fprintf(stderr, "%-18s %7u %8.3f %10.1f\n", "(all)", all.threads, 100.0 * all.cpuSeconds / elapsed, all.wakeups / elapsed);
        state.SetIterationTime(elapsed);
        state.counters["cpu_pct"] = 100.0 * all.cpuSeconds / elapsed;
        state.counters["wakeups_per_s"] = all.wakeups / elapsed;
        state.counters["threads"] = all.threads;
    }
}

void Tuned(benchmark::State& state) {
    if (!receiverbench::prepareRootWith(g_idleRoot, "demo-broadcast", testsupport::makeDemoBroadcast)) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    idle(state, g_idleRoot, "Quolt One", "");
    state.SetLabel("the demo broadcast, tuned and left alone");
}

void TunedFullDecoding(benchmark::State& state) {
    if (!receiverbench::prepareRootWith(g_idleRoot, "demo-broadcast", testsupport::makeDemoBroadcast)) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    setenv("QUOLT_DECODE", "full", 1);
    idle(state, g_idleRoot, "Quolt One", "");
    unsetenv("QUOLT_DECODE");
    state.SetLabel("the demo broadcast, tuned, every picture decoded");
}

void GuideFilling(benchmark::State& state) {
    if (!receiverbench::prepareRootWith(g_idleGuideRoot, "demo-guide-load", testsupport::makeGuideLoadBroadcast)) {
        state.SkipWithError("no root folder with the guide load scanned");
        return;
    }
    idle(state, g_idleGuideRoot, "Quolt Guide 1", "EVENTCACHE 1\n");
    state.SetLabel("the guide load, tuned, the guide cache filling");
}

}  // namespace

BENCHMARK(Tuned)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(TunedFullDecoding)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(GuideFilling)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
