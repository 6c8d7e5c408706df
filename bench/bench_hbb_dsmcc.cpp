// The HbbTV add-on's carousel hooks on the UK capture's carousel of component tag 0x65 (PID
// 0x1C21), once its modules are cached: dsmcc_get_file of "/index.html" (119,476 bytes) to its
// last dsmcc_read and the close, beside the DSM-CC engine's own fileOpen and fileClose of the
// same file in the same run (the floor: the hooks add the address, the mount check, the slot
// table and the copy the add-on takes).
#include "daved/DavedAddOnHooks.h"
#include "daved/DavedDsmccHandler.h"
#include "hbb_src/HbbDvbGlobals.h"
#include "hbb_src/HbbQuoltDsmccEngine.h"
#include "slx/dsmcc/FileInterface.h"
#include "slx/dsmcc/MhegPostRecorder.h"
#include "slx/dsmcc/QuoltDsmcc.h"
#include "slx/dsmcc/SectionBufferManager.h"
#include "tests/hbb_src/FakeHbbObjects.h"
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

namespace {

const std::string& capturePath() {
    static const std::string path = std::string(QUOLT_FIXTURES_DIR) + "/streams/uk-dvbt-bbcnews-mheg-hbbtv.ts";
    return path;
}

void waitUntil(const std::function<bool()>& condition) {
    while (!condition()) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

class NoListener : public AnyDavedDSMCCFileStatusListener {
public:
    bool fileStatusChangedEvent(int, void*) override { return true; }
};

struct NullClient : dsmcc::AnyFileClient {
    void fileRequestCompleted(dsmcc::AnyFileRequest&) override { ++completed; }
    std::atomic<unsigned> completed{0};
};

// The engine with the capture's service selected, the hooks installed on it and the tag 0x65
// carousel mounted and cached (two loops of the capture).
struct CachedCarousel {
    CachedCarousel() {
        host.services[7] = DIRU_DVBService{0x3005, 0x233A, 0x1004, 4352};
        client.channels[7] = {0x233A, 0x1004, 0x1100};
        client.current = 7;
        ok = engine.initialise() && hbb::InitialiseChannelInfo(&client) && hbb::InitialiseDsmccInterface(&dsmcc) &&
             handler.initialise();
        if (!ok) return;
        handler.registerDSMCCFileStatusListener(&listener);
        InitialiseDavedDsmccHandler(&handler);
        const auto ts = testsupport::readFile(capturePath());
        pmt = dsmcccaptures::pmtOf(ts, 4352);
        engine.serviceChanging(0, 7, nullptr, false);
        deliverPmt();
        int handle = 0;
        char path[] = "233a.1004.1100.65/index.html";
        dsmcc_get_file(path, &handle);
        deliverPmt();
        sections = testsupport::reassembleSections(ts, {0x1C21});
        loop();
        loop();
        dsmcc_close_file(&handle);
    }
    ~CachedCarousel() {
        InitialiseDavedDsmccHandler(nullptr);
        hbb::DeinitialiseAll();
        engine.terminate();
    }
    void deliverPmt() {
        waitUntil([&] { return host.pmtCallbacks.count(0) > 0; });
        auto cb = host.pmtCallbacks.at(0);
        cb.first(4352, pmt.data(), unsigned(pmt.size()), 1, cb.second);
        waitUntil([&] { return !host.filters().empty(); });
    }
    void loop() {
        for (const auto& s : sections)
            while (host.deliver(s.pid, s.bytes) == 0 && !host.filters().empty()) std::this_thread::yield();
        waitUntil([&] { return engine.sectionBuffers().buffersInUse() == 0; });
    }
    dsmccfake::FakeDiruHost host;
    MhegPostRecorder mheg;
    QuoltDsmcc engine{host, mheg, true};
    hbbfake::FakeBroadcastClient client;
    HbbQuoltDsmccEngine dsmcc;
    NoListener listener;
    DavedDsmccHandler handler;
    std::vector<unsigned char> pmt;
    std::vector<testsupport::TsSection> sections;
    bool ok = false;
};

void BM_HooksReadIndexHtml(benchmark::State& state) {
    CachedCarousel carousel;
    if (!carousel.ok) {
        state.SkipWithError("engine did not start");
        return;
    }
    char path[] = "233a.1004.1100.65/index.html";
    int handle = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        if (dsmcc_get_file(path, &handle) != 0) {
            state.SkipWithError("index.html is not cached");
            break;
        }
        bytes = 0;
        for (;;) {
            void* data = nullptr;
            int length = 0;
            if (dsmcc_read(&handle, &data, &length) != 0 || length == 0) break;
            bytes += size_t(length);
            std::free(data);
        }
        dsmcc_close_file(&handle);
    }
    state.counters["bytes"] = double(bytes);
}
BENCHMARK(BM_HooksReadIndexHtml)->Unit(benchmark::kMicrosecond);

void BM_EngineOpensIndexHtml(benchmark::State& state) {
    CachedCarousel carousel;
    if (!carousel.ok) {
        state.SkipWithError("engine did not start");
        return;
    }
    NullClient client;
    for (auto _ : state) {
        dsmcc::AnyFileRequest* request = carousel.engine.fileInterface().fileOpen("/index.html", client);
        benchmark::DoNotOptimize(request);
        carousel.engine.fileInterface().fileClose(request);
    }
    if (client.completed.load() != state.iterations()) state.SkipWithError("a cached open did not complete at once");
}
BENCHMARK(BM_EngineOpensIndexHtml)->Unit(benchmark::kMicrosecond);

}  // namespace
