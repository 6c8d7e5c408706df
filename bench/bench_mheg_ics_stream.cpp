// An interaction-channel stream (the UK capture looped to 16 MB) from the loopback web server
// (tests/mheg/host/peers) through the stream source, the shared ring, the non-buffered media
// player and the transport-stream player controller into the simulated playpump (MB/s, and the
// process's CPU per MB), beside libcurl fetching the same file to nowhere (the floor), in the
// same run.
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegIcsBufferedStreamPlayer.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "network/CurlEasyWrapper.h"
#include "tests/ivra/diru/TSPlayerControllerSupport.h"
#include "tests/mheg/host/MhegHostTestSupport.h"
#include "utilities/CommandThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

// The UK capture looped to about 16 MB: a transport stream the controller finds its programme in.
const unsigned kPackets = 16 * 1024 * 1024 / 188;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The non-buffered host as the MHEG client gives it to the media player: each function passes to
// the transport-stream player controller (the client's own pass-through, with its resource lock
// and stream bookkeeping, is left out), which feeds the memory player into the simulated
// playpump. The bytes completed since the last flush are counted.
struct ControllerHost {
    static TSPlayerController* controller;
    static std::atomic<uint64_t> completed;
    static const MhegNonBufferedHost& functions() {
        static const MhegNonBufferedHost host = {
            [](DIRU_NonBufferedMediaPlayerRequestCallback r, DIRU_NonBufferedMediaPlayerStatusCallback s, void* u) {
                return controller->playStream(r, s, u) ? 1 : 0;
            },
            [](void* request, unsigned bytes, int end) {
                completed += bytes;
                return controller->requestComplete(request, bytes, end == 1) ? 1 : 0;
            },
            [] {
                // What the decoders held is dropped: the count starts again.
                controller->flush();
                completed = 0;
                return 1;
            },
            [] { return controller->stopStream() ? 1 : 0; },
            [](int pause) { return controller->pauseStream(pause == 1) ? 1 : 0; },
            [](uint64_t* position) { return controller->getPosition(*position) ? 1 : 0; },
            [](int tag) { return controller->selectVideoStream(tag) ? 1 : 0; },
            [](int tag) { return controller->selectAudioStream(tag) ? 1 : 0; },
            [](const DIRU_IcsDecryptionData*) { return 1; },
        };
        return host;
    }
};
TSPlayerController* ControllerHost::controller = nullptr;
std::atomic<uint64_t> ControllerHost::completed{0};

class Ends : public AnyMhegStreamPlayerClient {
public:
    void status(Status s) override {
        std::lock_guard<std::mutex> hold(m_lock);
        m_seen.push_back(s);
        m_wake.notify_all();
    }
    void counterTrigger(int) override {}
    bool waitFor(int s) {
        std::unique_lock<std::mutex> hold(m_lock);
        return m_wake.wait_for(hold, std::chrono::seconds(60), [&] { return std::find(m_seen.begin(), m_seen.end(), s) != m_seen.end(); });
    }
    void clear() {
        std::lock_guard<std::mutex> hold(m_lock);
        m_seen.clear();
    }

private:
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::vector<int> m_seen;
};

struct Server {
    Server() {
        // No host here: the channel is usable.
        MhegInteractionChannel::setStatusSource([] { return int(MhegInteractionChannel::STATUS_USABLE); });
        MhegInteractionChannel::instance().init();
        ok = peer.start();
        if (!ok) return;
        tsplayertestsupport::LoopedStream capture;
        ok = capture.load();
        if (!ok) return;
        std::string data(size_t(kPackets) * 188, '\0');
        size_t at = 0;
        capture.fill(reinterpret_cast<unsigned char*>(&data[0]), static_cast<unsigned>(data.size()), at);
        peer.writeFile("stream.ts", data);
        carousel.put("DSM://auth.servers", peer.base() + "\n");
        rules.reset(new MhegIcAccessRules(&carousel));
        ok = rules->initialise();
    }
    bool ok = false;
    MhegWebPeer peer;
    MemoryMhegFilesystem carousel;
    std::unique_ptr<MhegIcAccessRules> rules;
};

Server& server() {
    static Server s;
    return s;
}

void BM_IcStreamThroughSourceRingAndMediaPlayer(benchmark::State& state) {
    Server& s = server();
    if (!s.ok) {
        state.SkipWithError("the web peer does not start");
        return;
    }
    tsplayertestsupport::ControllerIntoThePlaypump chain;
    const char* why = nullptr;
    if (!chain.start(why)) {
        state.SkipWithError(why);
        return;
    }
    ControllerHost::controller = &chain.controller();
    CommandThread thread;
    thread.initialise("BenchIcsCommands", 1, 0x10000, 64);
    MhegIcsBufferedStreamPlayerProvider provider(thread, *s.rules, nullptr, {}, ControllerHost::functions());
    if (!provider.initialise()) {
        state.SkipWithError("no stream player");
        return;
    }
    std::string url = s.peer.url("files/stream.ts");
    AnyMhegStreamPlayer* player = provider.getStreamPlayer(url.c_str());
    double cpu = 0;
    for (auto _ : state) {
        Ends ends;
        int handle = 0;
        ControllerHost::completed = 0;
        double before = processCpuSeconds();
        auto begin = std::chrono::steady_clock::now();
        bool ok = player->start(MhegStreamPlaybackParameters(FileReference(url), 0, -1, 1), false, ends, handle) &&
                  ends.waitFor(AnyMhegStreamPlayerClient::ContentAvailable) && player->prepareToPlay(handle) &&
                  ends.waitFor(AnyMhegStreamPlayerClient::Started) && player->play(handle) &&
                  ends.waitFor(AnyMhegStreamPlayerClient::EndOfStream);
        // Timed up to the end of the stream; the stop (the TS player's own wind-down) is not.
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        player->stop(handle);
        ends.waitFor(AnyMhegStreamPlayerClient::Stopped);
        cpu += processCpuSeconds() - before;
        if (!ok || ControllerHost::completed != uint64_t(kPackets) * 188) {
            state.SkipWithError(("the stream did not play whole: " + std::to_string(ControllerHost::completed.load()) + " of " + std::to_string(uint64_t(kPackets) * 188) + (ok ? "" : ", no end")).c_str());
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPackets * 188);
    state.counters["cpu_ms_per_MB"] = cpu * 1000 / (double(state.iterations()) * kPackets * 188 / 1e6);
}

class Nowhere : public AnyDataSink {
public:
    void writeStart(unsigned, bool) override {}
    unsigned write(const void*, unsigned n) override {
        bytes += n;
        return n;
    }
    uint64_t bytes = 0;
};

void BM_CurlFetchToNowhere(benchmark::State& state) {
    Server& s = server();
    if (!s.ok) {
        state.SkipWithError("the web peer does not start");
        return;
    }
    std::string url = s.peer.url("files/stream.ts");
    double cpu = 0;
    for (auto _ : state) {
        Curl::EasyWrapper easy;
        Nowhere sink;
        long code = 0;
        double before = processCpuSeconds();
        bool ok = easy.create() && easy.get(url.c_str(), nullptr, &code, nullptr, &sink) == Curl::STATUS_OK;
        cpu += processCpuSeconds() - before;
        if (!ok || sink.bytes != uint64_t(kPackets) * 188) {
            state.SkipWithError("the fetch failed");
            return;
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kPackets * 188);
    state.counters["cpu_ms_per_MB"] = cpu * 1000 / (double(state.iterations()) * kPackets * 188 / 1e6);
}

BENCHMARK(BM_IcStreamThroughSourceRingAndMediaPlayer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(BM_CurlFetchToNowhere)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
