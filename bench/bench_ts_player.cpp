// The memory transport-stream player of MHEG applications' streams: 20 MB of transport stream (the
// UK capture, looped) pulled through the transport-stream player controller, every request and
// its completion making the round trip over "TSPlayerMonitor" to a feeder thread that stands for
// the engine's non-buffered player, into the simulated playpump; beside the same bytes fed to the
// porting layer's memory player by a test thread alone (the floor), in the same run. An iteration
// ends when the player asks for more after the last 20 MB piece, so all of it has been written.
// Counters: MB/s (bytes_per_second) and the process's CPU time per MB (cpu_ms_per_MB).
#include "ivra/diru/TSPlayerController.h"
#include "ivra/diru/ZazTSPlayerIF.h"
#include "porting/media/zaz_section_filter.h"
#include "porting/media/zaz_ts_player.h"
#include "slx/acquisition/FilterBank.h"
#include "slx/acquisition/PMTHub.h"
#include "tests/ivra/diru/TSPlayerControllerSupport.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_video.h"
#include "utilities/CallbackMonitor.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using namespace tsplayertestsupport;

const uint64_t kBytes = 20ull * 1000 * 1000;

double processCpuSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// One run's feeding: answers requests with the next bytes of the looped capture until kBytes are
// handed over; the request after that is the end of the run (left unanswered until the stop).
class Pull {
public:
    explicit Pull(const LoopedStream& stream) : m_stream(stream) {}

    // Fills the request; false once the run's bytes are all handed over (the request then waits).
    bool answer(unsigned char* buffer, unsigned size, unsigned& length) {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_given >= kBytes) {
            m_done = true;
            m_changed.notify_all();
            return false;
        }
        length = m_stream.fill(buffer, size, m_at);
        m_given += length;
        return true;
    }
    bool waitDone() {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(120), [this] { return m_done; });
    }

private:
    const LoopedStream& m_stream;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    size_t m_at = 0;
    uint64_t m_given = 0;
    bool m_done = false;
};

// One timed run: start, wait until the run's bytes are all written, then (not timed) stop; false,
// with the benchmark skipped, when the stream did not play through.
bool timedRun(benchmark::State& state, Pull& pull, const std::function<bool()>& start, const std::function<void()>& stop,
              double& cpu) {
    double cpuBefore = processCpuSeconds();
    auto begin = std::chrono::steady_clock::now();
    bool played = start() && pull.waitDone();
    auto end = std::chrono::steady_clock::now();
    cpu += processCpuSeconds() - cpuBefore;
    stop();
    if (!played) {
        state.SkipWithError("the stream did not play through");
        return false;
    }
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
    return true;
}

void report(benchmark::State& state, double cpuSeconds) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBytes));
    state.counters["cpu_ms_per_MB"] =
        benchmark::Counter(cpuSeconds * 1000.0 / (static_cast<double>(state.iterations()) * kBytes / 1e6));
}

// ---- through the controller ----

void BM_ControllerRoundTripIntoThePlaypump(benchmark::State& state) {
    LoopedStream stream;
    if (!stream.load()) {
        state.SkipWithError("the capture cannot be read");
        return;
    }
    ControllerIntoThePlaypump chain;
    const char* why = nullptr;
    if (!chain.start(why)) {
        state.SkipWithError(why);
        return;
    }
    TSPlayerController* controller = &chain.controller();
    double cpu = 0;
    for (auto _ : state) {
        EngineSide engine;
        Pull pull(stream);
        std::atomic<bool> quit{false};
        std::thread feeder([&] {
            while (!quit) {
                EngineSide::Request r;
                if (!engine.nextRequest(r, 50)) continue;
                unsigned length = 0;
                if (!pull.answer(r.buffer, r.size, length)) continue;
                controller->requestComplete(r.request, length, false);
            }
        });
        auto start = [&] { return controller->playStream(EngineSide::request, EngineSide::status, &engine); };
        auto stop = [&] {
            controller->stopStream();
            quit = true;
            feeder.join();
        };
        if (!timedRun(state, pull, start, stop, cpu)) break;
    }
    report(state, cpu);
}

// ---- the floor: the porting layer's player fed by a thread alone ----

struct FloorClient {
    std::mutex mutex;
    std::condition_variable changed;
    unsigned char* buffer = nullptr;
    unsigned size = 0;
    bool pending = false;

    static void request(void*, uint8_t* buffer, uint32_t size, void* user) {
        FloorClient* self = static_cast<FloorClient*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->buffer = buffer;
        self->size = size;
        self->pending = true;
        self->changed.notify_all();
    }
    static void event(int, void*) {}
};

void BM_FloorTestThreadIntoThePlaypump(benchmark::State& state) {
    ControllerIntoThePlaypump::openDecoders();
    LoopedStream stream;
    if (!stream.load() || !ZAZ_TSPlayerInit()) {
        state.SkipWithError("the capture or the player is missing");
        return;
    }
    ZAZ_TSPlayerHandle handle = ZAZ_TSPlayerOpen();
    if (handle == nullptr) {
        state.SkipWithError("the player is in use");
        return;
    }
    double cpu = 0;
    for (auto _ : state) {
        FloorClient client;
        Pull pull(stream);
        std::atomic<bool> quit{false};
        std::thread feeder([&] {
            std::unique_lock<std::mutex> lock(client.mutex);
            while (!quit) {
                if (!client.changed.wait_for(lock, std::chrono::milliseconds(50), [&] { return client.pending; })) continue;
                client.pending = false;
                unsigned char* buffer = client.buffer;
                unsigned size = client.size;
                lock.unlock();
                unsigned length = 0;
                if (pull.answer(buffer, size, length)) ZAZ_TSPlayerRequestComplete(handle, nullptr, length, false);
                lock.lock();
            }
        });
        auto start = [&] { return ZAZ_TSPlayerStart(handle, FloorClient::request, FloorClient::event, &client); };
        auto stop = [&] {
            ZAZ_TSPlayerStop(handle);
            quit = true;
            feeder.join();
        };
        if (!timedRun(state, pull, start, stop, cpu)) break;
    }
    report(state, cpu);
    ZAZ_TSPlayerClose(handle);
    zaz_ts_player_reset_for_test();
}

}  // namespace

BENCHMARK(BM_ControllerRoundTripIntoThePlaypump)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_FloorTestThreadIntoThePlaypump)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
