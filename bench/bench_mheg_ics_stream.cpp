// An interaction-channel stream from the loopback web server (tests/mheg/host/peers) through the
// stream source, the shared ring, the non-buffered media player and a host that takes every byte
// as fast as it is given (MB/s, and the process's CPU per MB), beside libcurl fetching the same
// file to nowhere (the floor), in the same run.
#include "mheg/host/MhegIcAccessRules.h"
#include "mheg/host/MhegIcsBufferedStreamPlayer.h"
#include "mheg/host/MhegInteractionChannel.h"
#include "network/CurlEasyWrapper.h"
#include "tests/mheg/host/MhegHostTestSupport.h"
#include "utilities/CommandThread.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>

namespace {

const unsigned kPackets = 16 * 1024 * 1024 / 188;

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Takes each request at once; reports ready at the start, end of data at the end.
class NullHost {
public:
    static NullHost* current;
    static const MhegNonBufferedHost& functions() {
        static const MhegNonBufferedHost host = {
            [](DIRU_NonBufferedMediaPlayerRequestCallback r, DIRU_NonBufferedMediaPlayerStatusCallback s, void* u) {
                return current->play(r, s, u);
            },
            [](void*, unsigned bytes, int end) { return current->complete(bytes, end); },
            [] {
                current->played = 0;  // what the decoders held is dropped
                return 1;
            },
            [] {
                current->status(DIRU_NBMP_STATUS_STOPPED);
                return 1;
            },
            [](int pause) {
                current->pause(pause != 0);
                return 1;
            },
            [](uint64_t* position) {
                *position = current->played.load();
                return 1;
            },
            [](int) { return 1; },
            [](int) { return 1; },
            [](const DIRU_IcsDecryptionData*) { return 1; },
        };
        return host;
    }
    NullHost() : m_pump([this] { run(); }) { current = this; }
    ~NullHost() {
        {
            std::lock_guard<std::mutex> hold(m_lock);
            m_quit = true;
        }
        m_wake.notify_all();
        m_pump.join();
    }
    int play(DIRU_NonBufferedMediaPlayerRequestCallback r, DIRU_NonBufferedMediaPlayerStatusCallback s, void* u) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_request = r;
        m_status = s;
        m_user = u;
        m_playing = true;
        m_ended = false;
        m_waiting = false;
        played = 0;
        m_statuses.push_back(DIRU_NBMP_STATUS_READY);
        m_wake.notify_all();
        return 1;
    }
    int complete(unsigned bytes, int end) {
        std::lock_guard<std::mutex> hold(m_lock);
        played += bytes;
        m_waiting = false;
        if (end && !m_ended) {
            m_ended = true;
            m_statuses.push_back(DIRU_NBMP_STATUS_END_OF_DATA);
        }
        m_wake.notify_all();
        return 1;
    }
    void pause(bool p) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_paused = p;
        m_wake.notify_all();
    }
    void status(DIRU_NonBufferedMediaPlayerStatus_t s) {
        std::lock_guard<std::mutex> hold(m_lock);
        m_playing = false;
        m_statuses.push_back(s);
        m_wake.notify_all();
    }
    std::atomic<uint64_t> played{0};

private:
    void run() {
        std::unique_lock<std::mutex> hold(m_lock);
        while (!m_quit) {
            if (!m_statuses.empty()) {
                auto s = m_statuses.front();
                m_statuses.erase(m_statuses.begin());
                auto callback = m_status;
                void* u = m_user;
                hold.unlock();
                callback(s, u);
                hold.lock();
            } else if (m_playing && !m_paused && !m_waiting && !m_ended) {
                m_waiting = true;
                auto callback = m_request;
                void* u = m_user;
                hold.unlock();
                callback(this, m_buffer, sizeof m_buffer, u);
                hold.lock();
            } else {
                m_wake.wait(hold);
            }
        }
    }
    unsigned char m_buffer[188 * 348];
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::thread m_pump;
    bool m_quit = false, m_playing = false, m_paused = false, m_waiting = false, m_ended = false;
    DIRU_NonBufferedMediaPlayerRequestCallback m_request = nullptr;
    DIRU_NonBufferedMediaPlayerStatusCallback m_status = nullptr;
    void* m_user = nullptr;
    std::vector<DIRU_NonBufferedMediaPlayerStatus_t> m_statuses;
};
NullHost* NullHost::current = nullptr;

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
        std::string data(size_t(kPackets) * 188, '\0');
        for (size_t i = 0; i < data.size(); ++i) data[i] = char(i * 13);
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
    NullHost host;
    CommandThread thread;
    thread.initialise("BenchIcsCommands", 1, 0x10000, 64);
    MhegIcsBufferedStreamPlayerProvider provider(thread, *s.rules, nullptr, {}, NullHost::functions());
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
        double before = processCpuSeconds();
        bool ok = player->start(MhegStreamPlaybackParameters(FileReference(url), 0, -1, 1), false, ends, handle) &&
                  ends.waitFor(AnyMhegStreamPlayerClient::ContentAvailable) && player->prepareToPlay(handle) &&
                  ends.waitFor(AnyMhegStreamPlayerClient::Started) && player->play(handle) &&
                  ends.waitFor(AnyMhegStreamPlayerClient::EndOfStream);
        player->stop(handle);
        ends.waitFor(AnyMhegStreamPlayerClient::Stopped);
        cpu += processCpuSeconds() - before;
        if (!ok || host.played != uint64_t(kPackets) * 188) {
            state.SkipWithError("the stream did not play whole");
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

BENCHMARK(BM_IcStreamThroughSourceRingAndMediaPlayer)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(BM_CurlFetchToNowhere)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
