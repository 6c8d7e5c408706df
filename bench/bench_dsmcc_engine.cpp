// The DSM-CC engine on its "DSMCC" thread: the UK capture's carousel sections (PIDs 0x1C21 and
// 0x1C33, one loop as the looped broadcast brings them) lent, posted and processed into complete
// modules, as sections per second and process CPU per section (engine thread and feeding); beside the bare hand-over
// (buffer lent, posted, taken and returned with nothing processed) on the same sections in the
// same run; and the time from a service change to the carousel's filters being set again.
//
// Through the receiver's own path: the capture's packets pushed unpaced through the simulated
// demux and the file player's filter bank to the PMT hub and, through the host's section filters,
// to the engine, two loops per iteration (the first brings the PMT and mounts the carousel);
// sections per second into complete modules, the "DSMCC" thread's own CPU per section it handled,
// and beside it the "PMTHub" thread's CPU per PAT and PMT section of the same packets.
#include "IndexZeroTuner.h"
#include "ivra/diru/DiruHost.h"
#include "ivra/diru/DiruPmtClient.h"
#include "platform/chip/Demux.h"
#include "platform/chip/DemuxInput.h"
#include "porting/media/zaz_section_filter.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTHub.h"
#include "slx/dsmcc/DsmccSession.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/ElementaryStream.h"
#include "slx/servicelist/AnyServiceLookupProvider.h"
#include "tests/ivra/diru/PresentingSupervisor.h"
#include "utilities/QuoltTimer.h"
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
#include <dirent.h>
#include <fstream>
#include <functional>
#include <set>
#include <string>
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

// The CPU time of this process's thread whose name starts with prefix (0 when there is none):
// the kernel's per-thread CPU clock of its thread id.
double threadCpuSeconds(const std::string& prefix) {
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return 0;
    double seconds = 0;
    while (dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] == '.') continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const long tid = std::stol(entry->d_name);
        const clockid_t clock = clockid_t((~tid) << 3) | 6;  // per-thread, scheduler time
        timespec t;
        if (clock_gettime(clock, &t) == 0) seconds += t.tv_sec + t.tv_nsec / 1e9;
    }
    closedir(tasks);
    return seconds;
}

struct CaptureServices : AnyServiceLookupProvider {
    bool lookupServiceInformation(int handle, DIRU_DVBService& out) const override {
        if (handle != 7) return false;
        out = DIRU_DVBService{0x3005, 0x233A, 4164, 4352};
        return true;
    }
};

// The PAT and PMT sections of the capture, as the PMT hub's filters receive them.
unsigned patAndPmtSections(const std::vector<unsigned char>& ts) {
    std::set<unsigned> pids{0};
    for (auto& s : testsupport::reassembleSections(ts, {0}))
        for (size_t at = 8; at + 8 <= s.bytes.size(); at += 4)
            if (((s.bytes[at] << 8) | s.bytes[at + 1]) != 0) pids.insert(((s.bytes[at + 2] & 0x1F) << 8) | s.bytes[at + 3]);
    return unsigned(testsupport::reassembleSections(ts, pids).size());
}

void BM_DemuxIntoModulesBesidePmtHub(benchmark::State& state) {
    const std::vector<unsigned char> bytes =
        testsupport::readFile(std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts");
    QuoltTimerInitialise();
    Demux::instance().reset();
    FilterBank bank(ZAZ_SOURCE_TS_FILE_PLAYER);
    bank.initialise();
    PMTHub hub(bank);
    DiruPmtClient client(&hub, nullptr);
    if (bytes.empty() || !hub.initialise() || !client.initialise()) {
        state.SkipWithError("capture, hub or PMT client missing");
        return;
    }
    diruhostfake::PresentingSupervisor supervisor;
    CaptureServices services;
    DiruHost host([&](int t) -> AnyFilterBank* { return t == 0 ? &bank : nullptr; },
                  [&](int t) -> AnyServiceSupervisor* { return t == 0 ? &supervisor : nullptr; }, &services);
    MhegPostRecorder mheg;
    QuoltDsmcc engine(host, mheg, true);
    if (!engine.initialise()) {
        state.SkipWithError("engine did not start");
        return;
    }
    DemuxInput* input = Demux::instance().playback(ZAZ_PLAYBACK_INPUT_TS_PLAYER);
    const unsigned packets = unsigned(bytes.size() / 188);
    auto drained = [&] {
        Demux::instance().waitForCallbacks();
        ZAZ_FilterBankCounters counters;
        zaz_filter_bank_counters(&counters);
        return Demux::instance().heldBytes() == 0 && counters.blocksInUse == 0 && hub.sectionPool().buffersLent() == 0 &&
               engine.sectionBuffers().buffersInUse() == 0;
    };
    int channel = 21;
    unsigned long long handled = 0;
    double dsmccCpu = 0, hubCpu = 0;
    unsigned hubSections = 0;
    const unsigned perLoop = patAndPmtSections(bytes);
    for (auto _ : state) {
        hub.activate(TransportStreamAddress(channel++));
        engine.serviceChanging(0, 7, nullptr, false);
        const unsigned long long lentBefore = engine.sectionBuffers().buffersLent();
        const double dsmccBefore = threadCpuSeconds("DSMCC"), hubBefore = threadCpuSeconds("PMTHub");
        for (int loop = 0; loop < 2; ++loop) {
            for (unsigned i = 0; i < packets; i += 256) {
                input->deliverPackets(&bytes[size_t(i) * 188], std::min(256u, packets - i));
                waitUntil(drained);
            }
        }
        dsmccCpu += threadCpuSeconds("DSMCC") - dsmccBefore;
        hubCpu += threadCpuSeconds("PMTHub") - hubBefore;
        handled += engine.sectionBuffers().buffersLent() - lentBefore;
        hubSections += 2 * perLoop;
    }
    unsigned known = 0;
    {
        ZidadMutexLock lock(engine.mainMutex());
        if (DsmccSession* session = engine.serviceSession())
            for (unsigned pid : {0x1C21u, 0x1C33u})
                if (ElementaryStream* stream = session->getElementaryStream(pid)) known += stream->moduleCount();
    }
    state.counters["sections/s"] = benchmark::Counter(double(handled), benchmark::Counter::kIsRate);
    state.counters["DSMCC CPU us/section"] = handled ? dsmccCpu * 1e6 / double(handled) : 0;
    state.counters["PMTHub CPU us/section"] = hubSections ? hubCpu * 1e6 / hubSections : 0;
    state.counters["modules known"] = known;
    state.counters["sections/iteration"] = double(handled) / double(state.iterations());
    // The carousel's filters pass what its collection mode asks for, not every section of a loop.
    state.counters["carousel sections/loop"] = double(sections().size());
    state.SetLabel("demux + filter bank + host filters + DSMCC, beside the PMT hub on the same packets");
    engine.terminate();
}
BENCHMARK(BM_DemuxIntoModulesBesidePmtHub)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
