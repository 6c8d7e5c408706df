// The menu application in the running receiver: a key of the simulated remote to the new service
// running. On a root folder of its own whose list one scan filled, the receiver starts on
// "Quolt One" and steps up the view to two neighbouring services that both run; each iteration
// presses "program_down" or "program_up" (alternately, so that it moves between the two) at the console's "ir_press" and waits until the
// current service is the other one and its status reads 0. Queries are asked back to back.
#include "bench/ReceiverBenchRoot.h"
#include "tests/receiver/ReceiverProcess.h"
#include "tests/support/DemoBroadcast.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

std::string g_keysRoot;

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

void KeyToRunningService(benchmark::State& state) {
    if (!receiverbench::prepareRootWith(g_keysRoot, "demo-broadcast", testsupport::makeDemoBroadcast)) {
        state.SkipWithError("no root folder with a scanned list");
        return;
    }
    ReceiverProcess receiver(g_keysRoot);
    if (!receiver.waitFor("slx/startup: start-up complete\n", 90, 0) || !receiver.waitFor("the menu application runs", 30, 0) ||
        !receiverbench::zap(receiver, 1, "Quolt One")) {
        state.SkipWithError("the receiver did not start the first service");
        return;
    }
    const int programUp = 32, programDown = 33;
    // Up the view until two neighbours both run (the scrambled service does not).
    std::string current = "Quolt One", previous;
    bool currentRuns = true;
    for (int step = 0; step < 20 && previous.empty(); ++step) {
        receiver.type("ir_press " + std::to_string(programUp) + "\n");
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
        return;
    }
    // Between the two: each key's service is known, so the wait is for that name and status 0.
    bool up = false;
    for (auto _ : state) {
        const std::string& to = up ? current : previous;
        auto begin = Clock::now();
        receiver.type("ir_press " + std::to_string(up ? programUp : programDown) + "\n");
        bool running = receiverbench::answers(receiver, "rt_gsn", to, 30) && receiverbench::answers(receiver, "rt_gss", "0", 30);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - begin).count());
        if (!running) {
            if (getenv("QUOLT_BENCH_DEBUG") != nullptr)
                fprintf(stderr, "to %s: %s status %s\n%s\n", to.c_str(), currentName(receiver).c_str(), settledStatus(receiver).c_str(), receiver.seen().c_str());
            state.SkipWithError("a key did not bring the service running");
            break;
        }
        up = !up;
    }
    receiver.type("RESET\n");
    receiver.waitForExit();
}

}  // namespace

BENCHMARK(KeyToRunningService)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
