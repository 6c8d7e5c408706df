// Zap time of the service supervisor on the simulated broadcast of the PC (lock delay 0): from
// activate until status 3 with the components started and the new picture on screen (video
// through the middleware's video client, the video interface and the simulated decoder; audio
// through the audio interface; the PCR on the system time clock), tuner 0 with its PMT and SDT
// hubs. The multiplexes are made by ffmpeg (tools/make-selection-test-streams.sh, in
// the build tree on first use); their PAT and PMT repeat every 100 or 500 ms (the argument):
//   ZapWithinMultiplex/<ms>     between services 257 and 258 of one multiplex;
//   ZapAcrossMultiplexes/<ms>   between service 257 and service 514 of another multiplex.
// The time of each is select to decoders started (the running report: the PMT read and the
// components started), its median of the 20 zaps is started_median_ms, beside interval_ms, the
// stream's PAT+PMT repetition interval (the longest wait for the next PAT and PMT), and
// picture_median_ms, select to the new picture on screen (which also waits for the next I-frame).
// A tune to another multiplex starts that simulated stream at its first packet, where ffmpeg puts
// a PAT and the PMTs, so zaps across multiplexes mostly meet the tables at once; a zap within the
// multiplex (the tuner locks again on it and the PMT hub reads a fresh PAT) waits for the next
// repetition.
//   ZapWithinMultiplexPrimed/<ms>  the same with two video primers (a primer supervisor on tuner 0)
//                                  priming both services: the decoder takes the primed picture over
//                                  instead of waiting for the service's next I-frame. Priming again
//                                  after each zap is not timed.
#include "bench/QuietOutput.h"
#include "bench/TunerBenchRoot.h"
#include "platform/chip/Demux.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "porting/media/zaz_audio.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/SolvaneClient.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/VideoDrivers.h"
#include "slx/av/VideoResourceManager.h"
#include "slx/av/VideoIF.h"
#include "slx/av/VideoPrimerManager.h"
#include "slx/selection/PrimerSupervisor.h"
#include "slx/av/AudioDrivers.h"
#include "slx/av/AudioIF.h"
#include "slx/av/SystemTimeClockIF.h"
#include "slx/selection/AnyServiceStatusObserver.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/TerrestrialTunerTraits.h"
#include "slx/servicelist/CommonServiceList.h"
#include "utilities/QuoltTimer.h"
#include "tests/slx/selection/ListSelector.h"
#include "tests/slx/selection/tuners/TunerWithHubs.h"
#include "utilities/UString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Counts the running reports and lets the benchmark wait for the next one.
class RunningCounter : public AnyServiceStatusObserver {
public:
    void update(Status status, int, int, int, DecoderSet, const ArrayOfServiceComponent&, AnyOpaqueDeletableData*) override {
        if (status != RUNNING) return;
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_running;
        m_changed.notify_all();
    }
    unsigned running() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_running;
    }
    bool waitForRunning(unsigned before) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(20), [&] { return m_running > before; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned m_running = 0;
};

// A root folder with the four multiplexes on UK channels 21 to 24, the hardware profile, tuner 0
// under its proxy with its hubs, the audio interface, the clock and the supervisor.
class Receiver {
public:
    Receiver() : cache(0, 100), traits(cache), list(0x9000), selector(list), clock(0) {
        std::string made = std::string(QUOLT_BINARY_DIR) + "/selection-streams";
        if (system((std::string(QUOLT_SOURCE_DIR) + "/tools/make-selection-test-streams.sh '" + made + "'").c_str()) != 0) abort();
        std::string broadcast = root.broadcast();
        const char* files[] = {"mpeg2-100.ts", "h264-100.ts", "mpeg2-500.ts", "h264-500.ts"};
        for (const char* f : files) std::filesystem::copy_file(made + "/" + f, broadcast + "/" + f);
        std::ofstream(broadcast + "/headend.txt") << "T 474000 bandwidth=8 bitrate=1000000 file=mpeg2-100.ts\n"
                                                     "T 482000 bandwidth=8 bitrate=1000000 file=h264-100.ts\n"
                                                     "T 490000 bandwidth=8 bitrate=1000000 file=mpeg2-500.ts\n"
                                                     "T 498000 bandwidth=8 bitrate=1000000 file=h264-500.ts\n";
        SimulatedBroadcast::instance().setLockDelayMs(0);

        for (unsigned index = 0; index < 2; ++index) {
            ZAZ_AudioInit(&index);
            ZAZ_AudioOpenParams params = {index, 0};
            ZAZ_AudioOpen(&params);
        }
        if (!QuoltTimerInitialise() || !cache.initialise() || !traits.initialise() || !list.initialise(100)) abort();
        traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT));
        if (!air.start(traits)) abort();
        if (!drivers.initialise() || !drivers.audioIF()->open() || !clock.initialise() || !clock.open()) abort();
        if (!settings.initialise()) abort();
        settings.setNativeResolution(720, 576);
        settings.setVideoPosition(ZAZ_DisplayWindow{0, 0, 720, 576}, ZAZ_DisplayWindow{0, 0, 720, 576});
        if (!videos.initialise(1) || !video.initialise(settings, 2, videos) || video.primerManager() == nullptr) abort();
        for (unsigned ms : {100u, 500u}) {
            int channel = ms == 100 ? 21 : 23;
            handles[ms][0] = addService(257, 0x1001, channel);
            handles[ms][1] = addService(258, 0x1001, channel);
            handles[ms][2] = addService(514, 0x2002, channel + 1);
        }
        supervisor.reset(
            new ServiceSupervisor(list, 0, *air.tuner, *video.client(), nullptr, *air.pmtHub, nullptr, *air.sdtHub, nullptr, selector, nullptr));
        if (!supervisor->initialise()) abort();
        primers.reset(new PrimerSupervisor(list, 0, *air.tuner, *air.pmtHub, *video.client()));
        if (!primers->initialise()) abort();
        supervisor->attach(running);
    }
    ~Receiver() {
        primers.reset();
        supervisor.reset();
        drivers.audioIF()->close();
        clock.close();
    }

    int addService(unsigned id, int tsid, int channel) {
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(Service(quolt::String("Service"), quolt::String("Provider"), id, -1, -1, -1, -1, 0x233A, tsid, 0x3005, 256, -1, 13,
                                 1, NETWORK_TERRESTRIAL, 7));
        list.foundServices(0, TransportStreamAddress(channel), found, UString("Network"));
        return (*found)[0].handle();
    }
    // Activates the service and waits for its running report and its picture on screen; started
    // and shown get the seconds from the request to each.
    bool zap(int handle, unsigned videoPid, double* started = nullptr, double* shown = nullptr) {
        unsigned before = running.running();
        auto begin = std::chrono::steady_clock::now();
        if (!supervisor->activate(ServiceSelectionParameters(handle, nullptr), drivers.audioIF(), &clock, DECODER_SET_MAIN) ||
            !running.waitForRunning(before)) {
            return false;
        }
        if (started != nullptr) *started = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        VideoIF& v = *video.videoIF();
        for (int i = 0; i < 20000; ++i) {
            if (v.videoShowing() && v.getVideoPid() == videoPid) {
                if (shown != nullptr) *shown = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
                return true;
            }
            usleep(1000);
        }
        return false;
    }
    // Primes the video of the services on the tuner being watched and waits until both primers hold
    // them; none primes when handles is empty.
    bool prime(const std::vector<int>& handles, const std::vector<unsigned>& pids) {
        VideoPrimerManager& manager = *video.primerManager();
        if (handles.empty()) {
            manager.stopAll();
            return true;
        }
        VectorOfint services;
        for (int h : handles) services.push_back(h);
        PrimerSupervisor::clearPendingInstanceCount();
        primers->setServices(services, true);
        primers->process();
        for (int i = 0; i < 20000; ++i) {
            bool all = true;
            for (unsigned pid : pids) all = all && manager.query(ZAZ_VideoPrimeParameters{0, pid, 2});
            if (all) return true;
            usleep(1000);
        }
        return false;
    }

    TunerBenchRoot root{"DVBT2_SonyMaxlinear"};
    TerrestrialTunerCache cache;
    TerrestrialTunerTraits traits;
    CommonServiceList list;
    ListSelector selector;
    TunerWithHubs air;
    AudioDrivers drivers;
    SystemTimeClockIF clock;
    ApplicationDisplaySettings settings;
    ResourceArbitrator arbitrator;
    VideoResourceManager videos{arbitrator};
    VideoDrivers video;
    RunningCounter running;
    std::unique_ptr<ServiceSupervisor> supervisor;
    std::unique_ptr<PrimerSupervisor> primers;
    std::map<unsigned, int[3]> handles;
};

Receiver& receiver() {
    static Receiver instance;
    return instance;
}

// The video PIDs of services 257, 258 and 514.
const unsigned kVideoPids[3] = {0x200, 0x210, 0x300};

double zapMedianMs(std::vector<double> seconds) {
    if (seconds.empty()) return 0;
    std::sort(seconds.begin(), seconds.end());
    size_t middle = seconds.size() / 2;
    double median = seconds.size() % 2 != 0 ? seconds[middle] : (seconds[middle - 1] + seconds[middle]) / 2;
    return median * 1000;
}

void zapBetween(benchmark::State& state, unsigned second, bool primed) {
    QuietOutput quiet;
    Receiver& r = receiver();
    unsigned ms = static_cast<unsigned>(state.range(0));
    const int* handles = r.handles[ms];
    std::vector<int> targets = primed ? std::vector<int>{handles[0], handles[second]} : std::vector<int>{};
    std::vector<unsigned> pids = {kVideoPids[0], kVideoPids[second]};
    r.prime({}, {});
    if (!r.zap(handles[0], kVideoPids[0])) state.SkipWithError("no running report or picture");
    unsigned zaps = 1;
    std::vector<double> started, shown;
    for (auto _ : state) {
        if (!r.prime(targets, pids)) state.SkipWithError("not primed");
        unsigned target = zaps++ % 2 == 0 ? 0 : second;
        double start = 0, picture = 0;
        if (!r.zap(handles[target], kVideoPids[target], &start, &picture)) state.SkipWithError("no running report or picture");
        state.SetIterationTime(start);
        started.push_back(start);
        shown.push_back(picture);
    }
    r.prime({}, {});
    state.counters["interval_ms"] = ms;
    state.counters["started_median_ms"] = zapMedianMs(started);
    state.counters["picture_median_ms"] = zapMedianMs(shown);
}

void ZapWithinMultiplex(benchmark::State& state) { zapBetween(state, 1, false); }
void ZapWithinMultiplexPrimed(benchmark::State& state) { zapBetween(state, 1, true); }
void ZapAcrossMultiplexes(benchmark::State& state) { zapBetween(state, 2, false); }

}  // namespace

BENCHMARK(ZapWithinMultiplex)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(ZapWithinMultiplexPrimed)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(ZapAcrossMultiplexes)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
