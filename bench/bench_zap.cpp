// Zap time of the service supervisor on the simulated broadcast of the PC (lock delay 0): from
// activate until status 3 with the components started (video through a client that only keeps
// its PIDs, audio through the audio interface, the PCR on the system time clock), tuner 0 with its
// PMT and SDT hubs. The multiplexes are made by ffmpeg (tools/make-selection-test-streams.sh, in
// the build tree on first use); their PAT and PMT repeat every 100 or 500 ms (the argument):
//   ZapWithinMultiplex/<ms>     between services 257 and 258 of one multiplex;
//   ZapAcrossMultiplexes/<ms>   between service 257 and service 514 of another multiplex.
// Each reports floor_ms, its stream's PAT+PMT interval, the longest wait for the next PAT and PMT.
// A tune to another multiplex starts that simulated stream at its first packet, where ffmpeg puts
// a PAT and the PMTs, so zaps across multiplexes mostly meet the tables at once; a zap within the
// multiplex (the tuner locks again on it and the PMT hub reads a fresh PAT) waits for the next
// repetition.
#include "bench/QuietOutput.h"
#include "bench/TunerProfile.h"
#include "platform/chip/Demux.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "porting/media/zaz_audio.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"
#include "slx/av/AnySolvaneClient.h"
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

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <unistd.h>

namespace {

// Keeps the PIDs it is told; the video decoder itself is not part of the zap.
class QuietVideoClient : public AnySolvaneClient {
public:
    void attachVideoObserver(DecoderSet, AnyVideoIFEventsObserver&) override {}
    void detachVideoObserver(DecoderSet, AnyVideoIFEventsObserver&) override {}
    bool setTransportStreamSource(DecoderSet, ZAZ_DeviceSource) override { return true; }
    bool startDVBVideo(DecoderSet, unsigned pid, unsigned type) override {
        m_pid = pid;
        m_type = type;
        return true;
    }
    bool stopVideo(DecoderSet) override {
        m_pid = 8192;
        m_type = 0;
        return true;
    }
    bool showVideo(DecoderSet) override { return true; }
    bool hideVideo(DecoderSet) override { return true; }
    void resetAFD(DecoderSet) override {}
    unsigned getVideoPid(DecoderSet) const override { return m_pid; }
    unsigned getVideoStreamType(DecoderSet) const override { return m_type; }
    bool isVideoShown(DecoderSet) const override { return true; }
    bool loadIframe(DecoderSet, const unsigned char*, unsigned, int) override { return false; }
    bool showIframe(DecoderSet) override { return false; }

private:
    std::atomic<unsigned> m_pid{8192}, m_type{0};
};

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
        char folder[] = "/tmp/quolt-bench-zap-XXXXXX";
        if (mkdtemp(folder) == nullptr) abort();
        m_root = folder;
        setenv("QUOLT_ROOT", m_root.c_str(), 1);
        std::string broadcast = m_root + "/broadcast";
        if (system(("mkdir -p '" + broadcast + "'").c_str()) != 0) abort();
        const char* files[] = {"mpeg2-100.ts", "h264-100.ts", "mpeg2-500.ts", "h264-500.ts"};
        for (const char* f : files) std::filesystem::copy_file(made + "/" + f, broadcast + "/" + f);
        std::ofstream(broadcast + "/headend.txt") << "T 474000 bandwidth=8 bitrate=1000000 file=mpeg2-100.ts\n"
                                                     "T 482000 bandwidth=8 bitrate=1000000 file=h264-100.ts\n"
                                                     "T 490000 bandwidth=8 bitrate=1000000 file=mpeg2-500.ts\n"
                                                     "T 498000 bandwidth=8 bitrate=1000000 file=h264-500.ts\n";
        SimulatedBroadcast::instance().setLockDelayMs(0);

        m_profile = attachTunerProfile("DVBT2_SonyMaxlinear");

        for (unsigned index = 0; index < 2; ++index) {
            ZAZ_AudioInit(&index);
            ZAZ_AudioOpenParams params = {index, 0};
            ZAZ_AudioOpen(&params);
        }
        if (!QuoltTimerInitialise() || !cache.initialise() || !traits.initialise() || !list.initialise(100)) abort();
        traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT));
        if (!air.start(traits)) abort();
        if (!drivers.initialise() || !drivers.audioIF()->open() || !clock.initialise() || !clock.open()) abort();
        for (unsigned ms : {100u, 500u}) {
            int channel = ms == 100 ? 21 : 23;
            handles[ms][0] = addService(257, 0x1001, channel);
            handles[ms][1] = addService(258, 0x1001, channel);
            handles[ms][2] = addService(514, 0x2002, channel + 1);
        }
        supervisor.reset(
            new ServiceSupervisor(list, 0, *air.tuner, video, nullptr, *air.pmtHub, nullptr, *air.sdtHub, nullptr, selector, nullptr));
        if (!supervisor->initialise()) abort();
        supervisor->attach(running);
    }
    ~Receiver() {
        supervisor.reset();
        drivers.audioIF()->close();
        clock.close();
        ProfileManager::getInstance().detachProfile(m_profile);
        delete m_profile;
        if (system(("rm -rf '" + m_root + "'").c_str()) != 0) fprintf(stderr, "cannot remove %s\n", m_root.c_str());
    }

    int addService(unsigned id, int tsid, int channel) {
        CountedPointerOfSolvaneServices found(new ArrayOfService);
        found->push_back(Service(quolt::String("Service"), quolt::String("Provider"), id, -1, -1, -1, -1, 0x233A, tsid, 0x3005, 256, -1, 13,
                                 1, NETWORK_TERRESTRIAL, 7));
        list.foundServices(0, TransportStreamAddress(channel), found, UString("Network"));
        return (*found)[0].handle();
    }
    // Activates the service and waits for its running report.
    bool zap(int handle) {
        unsigned before = running.running();
        return supervisor->activate(ServiceSelectionParameters(handle, nullptr), drivers.audioIF(), &clock, DECODER_SET_MAIN) &&
               running.waitForRunning(before);
    }

    TerrestrialTunerCache cache;
    TerrestrialTunerTraits traits;
    CommonServiceList list;
    ListSelector selector;
    TunerWithHubs air;
    AudioDrivers drivers;
    SystemTimeClockIF clock;
    QuietVideoClient video;
    RunningCounter running;
    std::unique_ptr<ServiceSupervisor> supervisor;
    std::map<unsigned, int[3]> handles;

private:
    std::string m_root;
    ROMProfile* m_profile;
};

Receiver& receiver() {
    static Receiver instance;
    return instance;
}

void zapBetween(benchmark::State& state, unsigned second) {
    QuietOutput quiet;
    Receiver& r = receiver();
    unsigned ms = static_cast<unsigned>(state.range(0));
    const int* handles = r.handles[ms];
    if (!r.zap(handles[0])) state.SkipWithError("no running report");
    unsigned zaps = 1;
    for (auto _ : state) {
        if (!r.zap(handles[zaps++ % 2 == 0 ? 0 : second])) state.SkipWithError("no running report");
    }
    state.counters["floor_ms"] = ms;
}

void ZapWithinMultiplex(benchmark::State& state) { zapBetween(state, 1); }
void ZapAcrossMultiplexes(benchmark::State& state) { zapBetween(state, 2); }

}  // namespace

BENCHMARK(ZapWithinMultiplex)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(ZapAcrossMultiplexes)->Arg(100)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
