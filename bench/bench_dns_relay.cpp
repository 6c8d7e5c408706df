// The DNS relay under dnsperf 2.10: 10 s at 2,000 queries a second (h.test A, AAAA and MX in
// turn) through the relay on 127.0.0.1 to dnsmasq on 127.0.0.2, and straight at the same dnsmasq,
// in the same run. Reported per run: answered queries per second, lost queries, mean and
// 99th-percentile latency (from dnsperf's line per query), the CPU time dnsmasq used, and for the
// relay run the CPU time the relay used.
//
// The program runs in a user and network namespace of its own (tests/dnsrelay/OwnNamespace.h),
// where the relay binds port 53; where the system refuses namespaces it says so and ends.
#include "tests/dnsrelay/ChildProcess.h"
#include "tests/dnsrelay/OwnNamespace.h"
#include "tests/dnsrelay/RelayPeers.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <ftw.h>
#include <sstream>
#include <string>
#include <vector>

using namespace relaypeers;

namespace {

Dnsmasq* g_dnsmasq = nullptr;
Relay* g_relay = nullptr;
std::string g_queries;

// User and system CPU time of a process so far, in milliseconds.
double cpuMs(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    size_t end = stat.rfind(')');
    if (end == std::string::npos) return 0;
    std::istringstream fields(stat.substr(end + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    // After the name: state (3) ... utime (14) and stime (15).
    for (int index = 3; index <= 15 && fields >> field; ++index) {
        if (index == 14) user = std::stoull(field);
        if (index == 15) system = std::stoull(field);
    }
    return static_cast<double>(user + system) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void runDnsperf(benchmark::State& state, const char* server, bool relayed) {
    for (auto _ : state) {
        double relayBefore = cpuMs(g_relay->process().pid());
        double dnsmasqBefore = cpuMs(g_dnsmasq->process().pid());
        ChildProcess dnsperf;
        if (!dnsperf.start({"/usr/bin/dnsperf", "-s", server, "-d", g_queries, "-l", "10", "-Q", "2000", "-v"})) {
            state.SkipWithError("dnsperf cannot start (tools/setup-deps.sh installs it)");
            return;
        }
        dnsperf.waitForExit(60);
        double relayCpu = cpuMs(g_relay->process().pid()) - relayBefore;
        double dnsmasqCpu = cpuMs(g_dnsmasq->process().pid()) - dnsmasqBefore;

        std::vector<double> latencies;
        std::istringstream lines(dnsperf.output());
        std::string line;
        double seconds = 0;
        unsigned long lost = 0;
        while (std::getline(lines, line)) {
            char rcode[32], name[64], type[16];
            double latency = 0;
            if (line.rfind("> ", 0) == 0 && sscanf(line.c_str(), "> %31s %63s %15s %lf", rcode, name, type, &latency) == 4) {
                latencies.push_back(latency);
            }
            sscanf(line.c_str(), "  Run time (s): %lf", &seconds);
            sscanf(line.c_str(), "  Queries lost: %lu", &lost);
        }
        if (latencies.empty() || seconds <= 0) {
            state.SkipWithError(("no answers: " + dnsperf.output().substr(0, 2000)).c_str());
            return;
        }
        std::sort(latencies.begin(), latencies.end());
        double sum = 0;
        for (double latency : latencies) sum += latency;
        state.SetIterationTime(seconds);
        state.counters["answered_qps"] = static_cast<double>(latencies.size()) / seconds;
        state.counters["lost"] = static_cast<double>(lost);
        state.counters["mean_latency_us"] = sum / static_cast<double>(latencies.size()) * 1e6;
        state.counters["p99_latency_us"] = latencies[latencies.size() * 99 / 100] * 1e6;
        if (relayed) state.counters["relay_cpu_ms"] = relayCpu;
        state.counters["dnsmasq_cpu_ms"] = dnsmasqCpu;
    }
}

void ThroughRelay(benchmark::State& state) { runDnsperf(state, "127.0.0.1", true); }
void StraightAtDnsmasq(benchmark::State& state) { runDnsperf(state, "127.0.0.2", false); }

BENCHMARK(ThroughRelay)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(StraightAtDnsmasq)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int removeEntry(const char* path, const struct stat*, int, struct FTW*) { return remove(path); }

}  // namespace

int main(int argc, char** argv) {
    if (!relayns::inside()) {
        std::string reason = relayns::refusal();
        if (!reason.empty()) {
            fprintf(stderr, "bench_dns_relay: not run, user and network namespaces are refused here: %s\n", reason.c_str());
            return 0;
        }
        std::vector<std::string> words = {relayns::thisProgram()};
        for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
        std::vector<std::string> line = relayns::launcher(words);
        std::vector<char*> args;
        for (std::string& word : line) args.push_back(&word[0]);
        args.push_back(nullptr);
        setenv(relayns::kInside, "1", 1);
        execv(args[0], args.data());
        perror("bench_dns_relay: unshare");
        return 1;
    }

    char folder[] = "/tmp/quolt-bench-dnsrelay-XXXXXX";
    if (mkdtemp(folder) == nullptr) return 1;
    setenv("QUOLT_ROOT", folder, 1);
    g_queries = std::string(folder) + "/queries.txt";
    std::ofstream(g_queries) << "h.test A\nh.test AAAA\nh.test MX\n";

    int status = 0;
    Dnsmasq dnsmasq;
    Relay relay;
    g_dnsmasq = &dnsmasq;
    g_relay = &relay;
    if (!dnsmasq.start("127.0.0.2") || !writeResolver("nameserver 127.0.0.2\n") || !relay.start()) {
        fprintf(stderr, "bench_dns_relay: the relay or dnsmasq did not start\n%s%s", dnsmasq.process().output().c_str(),
                relay.process().output().c_str());
        status = 1;
    } else {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    relay.stop();
    dnsmasq.process().stop();
    nftw(folder, removeEntry, 16, FTW_DEPTH | FTW_PHYS);
    return status;
}
