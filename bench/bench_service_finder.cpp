// Scan time of the service finder on the simulated broadcast of the PC (lock delay 0): from the
// tuner's lock report until foundServices, tuner 0 with its SDT, PMT and NIT hubs and the finder
// behind its proxy. The multiplexes carry 8 services of MPEG audio made by ffmpeg
// (tools/make-scan-test-streams.sh, eight.ts, in the build tree on first use) with a NIT added;
// their PAT, PMTs and SDT repeat every 500 ms:
//   LockToFoundServices/across  each lock on the other of two such multiplexes; a simulated stream
//                               starts at its first packet, where ffmpeg puts the tables;
//   LockToFoundServices/again   a new lock on the same multiplex, which meets the tables wherever
//                               their repetition stands.
// Each reports floor_ms, the SDT and PMT repetition interval. The stream plays in real time (its
// 2 s take 2 s), so the interval is the broadcast's own.
#include "bench/QuietOutput.h"
#include "bench/TunerBenchRoot.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/acquisition/NITHub.h"
#include "slx/scan/ServiceFinder.h"
#include "slx/scan/ServiceFinderProxy.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/TerrestrialTunerTraits.h"
#include "slx/servicelist/CommonServiceList.h"
#include "tests/slx/scan/NitInjection.h"
#include "tests/slx/selection/tuners/TunerWithHubs.h"
#include "tests/support/SectionBuilder.h"
#include "tests/support/SectionReassembler.h"
#include "utilities/QuoltTimer.h"
#include "utilities/UString.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace {

typedef std::chrono::steady_clock Clock;

// The time of the last lock report and of the first foundServices after it.
class Stopwatch : public AnyTunerObserver, public AnyServiceFinderObserver {
public:
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_locked = Clock::now();
        m_found = false;
    }
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress&, AnyTuner&) override {}
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}

    void foundServices(int, const TransportStreamAddress&, CountedPointerOfSolvaneServices services, const UString&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_found || services.isNull() || services->size() != 8) return;
        m_found = true;
        m_elapsed = Clock::now() - m_locked;
        m_changed.notify_all();
    }
    void foundNoServices(int, const TransportStreamAddress&) override {}
    void findComplete() override {}

    void arm() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_found = false;
    }
    // Seconds from the lock to the services; negative when they did not come.
    double wait() {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (!m_changed.wait_for(lock, std::chrono::seconds(40), [&] { return m_found; })) return -1;
        return std::chrono::duration<double>(m_elapsed).count();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    Clock::time_point m_locked;
    Clock::duration m_elapsed{};
    bool m_found = false;
};

// A root folder with eight.ts (and a NIT) on UK channels 21 and 22, the hardware profile, tuner 0
// under its proxy with its hubs, and the finder behind its proxy.
class Receiver {
public:
    Receiver() : cache(0, 100), traits(cache), list(0x9000) {
        std::string made = std::string(QUOLT_BINARY_DIR) + "/scan-streams";
        if (system((std::string(QUOLT_SOURCE_DIR) + "/tools/make-scan-test-streams.sh '" + made + "'").c_str()) != 0) abort();
        std::string broadcast = root.broadcast();
        testsection::Header h;
        h.tid = 0x40;
        h.tidxt = 0x3001;
        std::vector<unsigned char> nit = testsection::make(h, testsection::networkBody({}, {}));
        std::vector<unsigned char> ts = scantest::withNit(testsupport::readFile(made + "/eight.ts"), nit);
        std::ofstream(broadcast + "/eight.ts", std::ios::binary).write(reinterpret_cast<const char*>(ts.data()), static_cast<long>(ts.size()));
        // Played in real time: the 2 s of the file take 2 s, so the tables repeat every 500 ms.
        std::string bitrate = std::to_string(ts.size() * 8 / 2);
        std::ofstream(broadcast + "/headend.txt") << "T 474000 bandwidth=8 bitrate=" << bitrate << " file=eight.ts\n"
                                                  << "T 482000 bandwidth=8 bitrate=" << bitrate << " file=eight.ts\n";
        SimulatedBroadcast::instance().setLockDelayMs(0);
        if (!QuoltTimerInitialise() || !cache.initialise() || !traits.initialise() || !list.initialise(100)) abort();
        traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT));
        if (!air.start(traits)) abort();
        nitHub.reset(new NITHub(*air.bank));
        if (!nitHub->initialise()) abort();
        air.tuner->attach(*nitHub);
        finder.reset(new ServiceFinder(list, *air.sdtHub, *air.pmtHub, 0, *nitHub, 13, nullptr, nullptr, nullptr));
        if (!finder->initialise() || !proxy.initialise()) abort();
        proxy.registerServiceFinder(ServiceFinderProxy::ALL_NETWORK_TYPES, *finder);
        proxy.attach(stopwatch);
        air.tuner->attach(proxy);
        air.tuner->attach(stopwatch);
    }
    ~Receiver() {
        air.tuner->detach(stopwatch);
        air.tuner->detach(proxy);
        air.tuner->detach(*nitHub);
        finder.reset();
        nitHub.reset();
        air.stop();
    }

    // Tunes to the channel and returns the seconds from its lock to the services (negative when
    // they did not come).
    double scan(int channel) {
        stopwatch.arm();
        if (!air.tuner->setCurrentTunerChannel(TransportStreamAddress(channel), false)) return -1;
        return stopwatch.wait();
    }

    TunerBenchRoot root{"DVBT2_SonyMaxlinear"};
    TerrestrialTunerCache cache;
    TerrestrialTunerTraits traits;
    CommonServiceList list;
    TunerWithHubs air;
    std::unique_ptr<NITHub> nitHub;
    std::unique_ptr<ServiceFinder> finder;
    ServiceFinderProxy proxy;
    Stopwatch stopwatch;
};

Receiver& receiver() {
    static Receiver instance;
    return instance;
}

void LockToFoundServices(benchmark::State& state) {
    QuietOutput quiet;
    Receiver& r = receiver();
    const bool across = state.range(0) != 0;
    int channel = 21;
    if (r.scan(channel) < 0) state.SkipWithError("no services");
    for (auto _ : state) {
        if (across) channel = channel == 21 ? 22 : 21;
        double seconds = r.scan(channel);
        if (seconds < 0) {
            state.SkipWithError("no services");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel(across ? "across" : "again");
    state.counters["floor_ms"] = 500;
}

}  // namespace

BENCHMARK(LockToFoundServices)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
