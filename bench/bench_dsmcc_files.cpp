// The DSM-CC client file interface on the UK capture's carousel (PIDs 0x1C21 and 0x1C33, looped as
// the broadcast brings them): from the service selection to the boot file "/a" complete, and to
// every complete file of the carousel dumped through the file interface into a folder, in
// carousel loops and milliseconds; the open of a cached file; and beside them, in the same run,
// the developers' reader (tools/dsmcc-extract.py) extracting the same capture's files.
#include "slx/dsmcc/CarouselTreeDump.h"
#include "slx/dsmcc/FileInterface.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "tests/slx/dsmcc/DsmccCaptures.h"
#include "tests/slx/dsmcc/FakeDiruHost.h"
#include "tests/support/SectionReassembler.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

const std::string& capturePath() {
    static const std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
    return path;
}

const std::vector<testsupport::TsSection>& sections() {
    static const std::vector<testsupport::TsSection> all =
        testsupport::reassembleSections(testsupport::readFile(capturePath()), {0x1C21, 0x1C33});
    return all;
}

void waitUntil(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

struct NullClient : dsmcc::AnyFileClient {
    void fileRequestCompleted(dsmcc::AnyFileRequest&) override { ++completed; }
    std::atomic<unsigned> completed{0};
};

// An engine with the capture's service selected.
struct SelectedService {
    SelectedService() {
        host.services[7] = DIRU_DVBService{0x3005, 0x233A, 4164, 4352};
        ok = engine.initialise();
        if (!ok) return;
        engine.serviceChanging(0, 7, nullptr, false);
        auto pmt = dsmcccaptures::pmtOf(testsupport::readFile(capturePath()), 4352);
        auto cb = host.pmtCallbacks.at(0);
        cb.first(4352, pmt.data(), unsigned(pmt.size()), 1, cb.second);
        waitUntil([&] { return host.filters().size() == 2; });
    }
    ~SelectedService() { engine.terminate(); }
    // One loop of the carousel.
    void loop() {
        for (const auto& s : sections())
            while (host.deliver(s.pid, s.bytes) == 0 && !host.filters().empty()) std::this_thread::yield();
        waitUntil([&] { return engine.sectionBuffers().buffersInUse() == 0; });
    }
    dsmccfake::FakeDiruHost host;
    MhegPostRecorder mheg;
    QuoltDsmcc engine{host, mheg, true};
    bool ok = false;
};

std::string benchFolder(const char* name) {
    return "/tmp/quolt-bench-dsmcc-" + std::to_string(getpid()) + "-" + name;
}

void BM_SelectionToBootFileAndDump(benchmark::State& state) {
    double loopsToA = 0, msToA = 0, msToDump = 0;
    unsigned files = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SelectedService service;
        if (!service.ok) {
            state.SkipWithError("engine did not start");
            return;
        }
        NullClient client;
        dsmcc::AnyFileRequest* a = service.engine.fileInterface().fileOpen("/a", client);
        int loops = 0;
        while (a && a->status() == dsmcc::AnyFileRequest::kPending && loops < 5) {
            service.loop();
            ++loops;
        }
        msToA += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        loopsToA += loops;
        service.engine.fileInterface().fileClose(a);
        if (loops < 2) service.loop();  // the reader's tree is that of two loops
        CarouselTreeDump dump(service.engine, 50);
        CarouselTreeDump::Counts counts;
        dump.dump("/", benchFolder("dump"), counts);
        files = counts.files;
        msToDump += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }
    std::system(("rm -rf " + benchFolder("dump")).c_str());
    double n = double(state.iterations());
    state.counters["loops to /a"] = loopsToA / n;
    state.counters["ms to /a"] = msToA / n;
    state.counters["ms to dump"] = msToDump / n;
    state.counters["files"] = files;
}
BENCHMARK(BM_SelectionToBootFileAndDump)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_OpenCachedFile(benchmark::State& state) {
    SelectedService service;
    if (!service.ok) {
        state.SkipWithError("engine did not start");
        return;
    }
    service.loop();
    service.loop();
    NullClient client;
    for (auto _ : state) {
        dsmcc::AnyFileRequest* a = service.engine.fileInterface().fileOpen("/a", client);
        benchmark::DoNotOptimize(a);
        service.engine.fileInterface().fileClose(a);
    }
    if (client.completed.load() != state.iterations()) state.SkipWithError("a cached open did not complete at once");
}
BENCHMARK(BM_OpenCachedFile)->Unit(benchmark::kMicrosecond);

// The reader extracting every file of the same capture's boot carousel.
void BM_ReaderExtractsTheCapture(benchmark::State& state) {
    std::string folder = benchFolder("reader");
    for (auto _ : state) {
        std::string command = "/usr/bin/python3 " + std::string(QUOLT_TOOLS_DIR) + "/dsmcc-extract.py --manifest /dev/null --files " +
                              folder + " " + capturePath() + " 0x1C21 > /dev/null";
        if (std::system(command.c_str()) != 0) state.SkipWithError("the reader failed");
    }
    std::system(("rm -rf " + folder).c_str());
}
BENCHMARK(BM_ReaderExtractsTheCapture)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
