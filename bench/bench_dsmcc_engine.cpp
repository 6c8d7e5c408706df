// The DSM-CC engine on its "DSMCC" thread: the UK capture's carousel sections (PIDs 0x1C21 and
// 0x1C33, one loop as the looped broadcast brings them) lent, posted and processed into complete
// modules, as sections per second and process CPU per section (engine thread and feeding); beside the bare hand-over
// (buffer lent, posted, taken and returned with nothing processed) on the same sections in the
// same run; and the time from a service change to the carousel's filters being set again.
#include "slx/dsmcc/DsmccMessageQueue.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "tests/slx/dsmcc/FakeDiruHost.h"
#include "tests/support/SectionReassembler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

namespace {

const std::vector<testsupport::TsSection>& sections() {
    static std::vector<testsupport::TsSection> all;
    if (all.empty()) {
        std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
        all = testsupport::reassembleSections(testsupport::readFile(path), {0x1C21, 0x1C33});
    }
    return all;
}

std::vector<unsigned char> pmt4352() {
    std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
    auto ts = testsupport::readFile(path);
    unsigned pmtPid = 0;
    for (auto& s : testsupport::reassembleSections(ts, {0}))
        for (size_t at = 8; at + 8 <= s.bytes.size(); at += 4)
            if (((s.bytes[at] << 8) | s.bytes[at + 1]) == 4352) pmtPid = ((s.bytes[at + 2] & 0x1F) << 8) | s.bytes[at + 3];
    for (auto& s : testsupport::reassembleSections(ts, {pmtPid}))
        if (s.bytes[0] == 0x02 && ((s.bytes[3] << 8) | s.bytes[4]) == 4352) return s.bytes;
    return {};
}

// The process's CPU time: the engine thread's work and the feeding of the sections.
double processCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

void waitUntil(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// Service change, PMT, one loop of the carousel into modules.
void BM_EngineSectionsIntoModules(benchmark::State& state) {
    dsmccfake::FakeDiruHost host;
    host.services[7] = DIRU_DVBService{0x3005, 0x233A, 4164, 4352};
    MhegPostRecorder mheg;
    QuoltDsmcc engine(host, mheg, true);
    if (!engine.initialise()) {
        state.SkipWithError("engine did not start");
        return;
    }
    auto pmt = pmt4352();
    unsigned fed = 0;
    double cpu = 0;
    for (auto _ : state) {
        engine.serviceChanging(0, 7, nullptr, false);
        auto cb = host.pmtCallbacks.at(0);
        cb.first(4352, pmt.data(), unsigned(pmt.size()), 1, cb.second);
        waitUntil([&] { return host.filters().size() == 2; });
        double before = processCpuSeconds();
        for (const auto& s : sections()) {
            while (host.deliver(s.pid, s.bytes) == 0) std::this_thread::yield();
            ++fed;
        }
        waitUntil([&] { return engine.sectionBuffers().buffersInUse() == 0; });
        cpu += processCpuSeconds() - before;
    }
    state.counters["sections/s"] = benchmark::Counter(double(fed), benchmark::Counter::kIsRate);
    state.counters["process CPU us/section"] = fed ? cpu * 1e6 / fed : 0;
    engine.terminate();
}
BENCHMARK(BM_EngineSectionsIntoModules)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same sections lent, posted, taken and returned with nothing processed.
void BM_BareSectionHandOver(benchmark::State& state) {
    dsmccfake::FakeDiruHost host;
    SectionBufferManager buffers(host);
    DsmccMessageQueue queue;
    if (!buffers.initialise() || !queue.initialise(246)) {
        state.SkipWithError("no buffers");
        return;
    }
    DsmccSectionConsumer consumer(buffers, nullptr, queue);
    unsigned fed = 0;
    for (auto _ : state) {
        for (const auto& s : sections()) {
            unsigned char* b = consumer.requestBuffer(unsigned(s.bytes.size()));
            std::copy(s.bytes.begin(), s.bytes.end(), b);
            consumer.sectionReady(s.pid, b);
            ZIDAD_Message m;
            if (queue.receiveMessage(m, 0)) DsmccSectionConsumer::deliver(m);
            ++fed;
        }
    }
    state.counters["sections/s"] = benchmark::Counter(double(fed), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BareSectionHandOver)->Unit(benchmark::kMillisecond)->UseRealTime();

// A service change until the carousel's filters are set again from the service's PMT.
void BM_ServiceChangeToFiltersResumed(benchmark::State& state) {
    dsmccfake::FakeDiruHost host;
    host.services[7] = DIRU_DVBService{0x3005, 0x233A, 4164, 4352};
    MhegPostRecorder mheg;
    QuoltDsmcc engine(host, mheg, true);
    if (!engine.initialise()) {
        state.SkipWithError("engine did not start");
        return;
    }
    auto pmt = pmt4352();
    for (auto _ : state) {
        engine.serviceChanging(0, 7, nullptr, false);
        auto cb = host.pmtCallbacks.at(0);
        cb.first(4352, pmt.data(), unsigned(pmt.size()), 1, cb.second);
        waitUntil([&] { return host.filters().size() == 2; });
    }
    engine.terminate();
}
BENCHMARK(BM_ServiceChangeToFiltersResumed)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
