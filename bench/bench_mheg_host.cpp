// The MHEG host's file systems: opening the UK capture's "DSM://a" through the carousel file system
// once its module is cached (the request made, completed before the open returns, read and closed),
// beside the DSM-CC file interface's open of "/a" alone, the floor, in the same run; and the
// lookup of a hybrid reference in a mapping table of 100 entries.
#include "mheg/host/DsmccMhegFilesystem.h"
#include "mheg/host/HybridMappingTable.h"
#include "mheg/host/MhegFilesystemOwner.h"
#include "slx/dsmcc/DsmccInterface.h"
#include "slx/dsmcc/FileInterface.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "tests/slx/dsmcc/DsmccCaptures.h"
#include "tests/mheg/host/NullMhegFilesystem.h"
#include "tests/slx/dsmcc/FakeDiruHost.h"
#include "tests/support/SectionReassembler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace {

// Times the opening of a cached carousel file at two levels, and a mapping table lookup.
// carousel() builds one CachedCarousel at its first call, feeding recorded sections to the engine
// until "/a" is ready, and both open benchmarks then share that engine and stop with an error if
// ok is false. One goes through DsmccMhegFilesystem and also asks for the size and the data; the
// other goes straight to the engine's file interface. The lookup needs no carousel, only a
// provider set in the shared filesystem_owner, which it clears at the end.
const std::string& capturePath() {
    static const std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
    return path;
}

// Polls with no time limit, so the condition must be one that another thread will bring about.
void waitUntil(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

struct NullClient : dsmcc::AnyFileClient {
    void fileRequestCompleted(dsmcc::AnyFileRequest&) override {}
};

struct CountingClient : AnyMhegFilesystemClient {
    bool fileRequestCompleted(AnyMhegFilesystem&, void*, Response response) override {
        successes += response == Success;
        return true;
    }
    unsigned successes = 0;
};

// The engine with the capture's service selected and its carousel looped until "/a" is cached.
struct CachedCarousel {
    CachedCarousel() {
        host.services[7] = DIRU_DVBService{0x3005, 0x233A, 4164, 4352};
        if (!engine.initialise()) return;
        auto ts = testsupport::readFile(capturePath());
        engine.serviceChanging(0, 7, nullptr, false);
        auto pmt = dsmcccaptures::pmtOf(ts, 4352);
        auto cb = host.pmtCallbacks.at(0);
        cb.first(4352, pmt.data(), unsigned(pmt.size()), 1, cb.second);
        // Sections are delivered only once the engine has set a filter to take them.
        waitUntil([&] { return !host.filters().empty(); });
        auto sections = testsupport::reassembleSections(ts, {0x1C21});
        NullClient client;
        // Opened before any section is delivered, so that the status of this request can tell the
        // loop when to stop.
        dsmcc::AnyFileRequest* a = engine.fileInterface().fileOpen("/a", client);
        for (int loop = 0; loop < 5 && a != nullptr && a->status() == dsmcc::AnyFileRequest::kPending; ++loop) {
            // A delivery that returns 0 is tried again until it is taken, or until no filter is
            // left that could take it.
            for (const auto& s : sections)
                while (host.deliver(s.pid, s.bytes) == 0 && !host.filters().empty()) std::this_thread::yield();
            // The section buffers must drain first; then the request gets up to two seconds to
            // become ready before the carousel is sent again, five times at most.
            waitUntil([&] { return engine.sectionBuffers().buffersInUse() == 0; });
            auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
            while (a->status() == dsmcc::AnyFileRequest::kPending && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ok = a != nullptr && a->status() == dsmcc::AnyFileRequest::kReady;
        engine.fileInterface().fileClose(a);
    }
    ~CachedCarousel() { engine.terminate(); }
    dsmccfake::FakeDiruHost host;
    MhegPostRecorder mheg;
    // Built after host and mheg, which it is given, and before face, which is given the engine, so
    // this order of declaration has to stay.
    QuoltDsmcc engine{host, mheg, true};
    QuoltDsmccInterface face{engine};
    bool ok = false;
};

CachedCarousel& carousel() {
    static CachedCarousel* cached = new CachedCarousel;
    return *cached;
}

void BM_CarouselFilesystemOpensCachedA(benchmark::State& state) {
    CachedCarousel& c = carousel();
    if (!c.ok) {
        state.SkipWithError("/a not cached");
        return;
    }
    DsmccMhegFilesystem filesystem(c.face);
    CountingClient client;
    const FileReference a("DSM://a");
    unsigned long bytes = 0;
    for (auto _ : state) {
        void* handle = filesystem.fileOpen(a, false, &client, -1, AnyMhegFilesystemClient::ContentData, true, false);
        bytes += filesystem.fileSize(handle);
        benchmark::DoNotOptimize(filesystem.fileRead(handle));
        filesystem.fileClose(handle);
    }
    // There is no wait after fileOpen, so the totals show whether each open completed at once with
    // the expected size: 10 iterations must make 10 successes and 232070 bytes.
    if (client.successes != state.iterations() || bytes != 23207ul * state.iterations()) state.SkipWithError("an open did not complete at once");
}
BENCHMARK(BM_CarouselFilesystemOpensCachedA)->Unit(benchmark::kMicrosecond);

void BM_FileInterfaceOpensCachedA(benchmark::State& state) {
    CachedCarousel& c = carousel();
    if (!c.ok) {
        state.SkipWithError("/a not cached");
        return;
    }
    NullClient client;
    for (auto _ : state) {
        dsmcc::AnyFileRequest* a = c.engine.fileInterface().fileOpen("/a", client);
        benchmark::DoNotOptimize(a);
        c.engine.fileInterface().fileClose(a);
    }
}
BENCHMARK(BM_FileInterfaceOpensCachedA)->Unit(benchmark::kMicrosecond);

void BM_HybridLookupIn100Entries(benchmark::State& state) {
    // "DSM:" served, so that the entries can be set.
    mheg::filesystem_owner.setProvider(new mheghosttest::NullMhegFilesystem({"DSM:"}));
    HybridMappingTable table;
    // Adds 99 entries, while the check below expects 100, so one entry must be in the table from
    // the start. Pass 57 maps dir57 to two places, other57 and second, separated by a space, and
    // the reference looked up below falls under it.
    for (int i = 1; i < 100; ++i) {
        std::string source = "//dir" + std::to_string(i) + "/";
        table.set(source.c_str(), ("DSM://other" + std::to_string(i) + "/ DSM://second/").c_str());
    }
    if (table.size() != 100) state.SkipWithError("the table was not filled");
    const FileReference reference("hybrid://dir57/images/a.png");
    for (auto _ : state) {
        FileReference out;
        benchmark::DoNotOptimize(table.map(reference, out, 0));
    }
    mheg::filesystem_owner.setProvider(nullptr);
}
BENCHMARK(BM_HybridLookupIn100Entries)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
