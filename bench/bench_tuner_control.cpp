// Tuner control on the simulated broadcast of the PC, lock delay 0, two DVB-T2 multiplexes on UK
// channels 21 and 22:
//   RequestToLock       setCurrentTunerChannel until the observers hear lockSucceeded, tuning
//                       between the two multiplexes (the command thread, the tuner cache, the
//                       front end's tune and the PLP and signal reads after it);
//   Baseline_BareTune   the same two tunes through ZAZ_TuneTo alone on the other tuner, as
//                       Tuner porting layer I's TuneToLock measures it;
//   AlreadyLocked       a request for the multiplex the tuner is locked on, until lockSucceeded
//                       (no tune: the command thread and the PLP read).
#include "bench/QuietOutput.h"
#include "bench/TunerBenchRoot.h"
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "porting/tuners/zaz_tuner.h"
#include "slx/acquisition/AnyDigitalTunerObserver.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/TerrestrialTunerTraits.h"
#include "slx/selection/TunerControllerProxy.h"
#include "tests/support/SyntheticStream.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

// Counts the locks it hears and lets the benchmark wait for a number of them.
class LockCounter : public AnyDigitalTunerObserver {
public:
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_locks;
        m_changed.notify_all();
    }
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_failures;
        m_changed.notify_all();
    }
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress&, AnyTuner&) override {}

    unsigned locks() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_locks;
    }
    // Waits for the lock after `before`; false when a failure came instead.
    bool waitForLock(unsigned before) {
        std::unique_lock<std::mutex> lock(m_mutex);
        unsigned failures = m_failures;
        m_changed.wait(lock, [&] { return m_locks > before || m_failures > failures; });
        return m_locks > before;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    unsigned m_locks = 0;
    unsigned m_failures = 0;
};

// A root folder with the broadcast, the hardware profile attached, tuner 0 under its proxy and
// tuner 1 open through the porting layer alone.
class Receiver {
public:
    Receiver() : cache(0, 100), traits(cache) {
        std::string broadcast = root.broadcast();
        writeSyntheticStream(broadcast + "/mux.ts", 2000, 8000000, 10);
        std::ofstream(broadcast + "/headend.txt") << "T2 474000 bandwidth=8 plp=0 file=mux.ts\n"
                                                     "T2 482000 bandwidth=8 plp=0 file=mux.ts\n";
        SimulatedBroadcast::instance().setLockDelayMs(0);

        if (!QuoltTimerInitialise() || !cache.initialise() || !traits.initialise()) abort();
        traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT));
        proxy.reset(new TunerControllerProxy(0, traits));
        if (!proxy->initialise(nullptr)) abort();
        proxy->attach(locks);

        ZAZ_TunerId id = {0, ZAZ_NETWORK_TERRESTRIAL, 1};
        if (!ZAZ_TunerInit(&id)) abort();
        TunerOpenParams open = {};
        open.tunerId = id;
        m_bareTuner = ZAZ_TunerOpen(&open);
        if (m_bareTuner == nullptr) abort();
    }
    ~Receiver() {
        proxy.reset();
        FrontendBoard::instance().reset();
    }

    // The address of one of the two multiplexes, as a scan stores it (DVB-T2, PLP 0).
    static TransportStreamAddress multiplex(unsigned which) {
        TransportStreamAddress address(which % 2 == 0 ? 21 : 22, ZAZ_NETWORK_DVBT2);
        address.setPlpId(0);
        return address;
    }

    bool bareTune(unsigned which) {
        ZAZ_TuneToParams params = {};
        params.frequency = which % 2 == 0 ? 474000 : 482000;
        params.networkType = ZAZ_NETWORK_TERRESTRIAL;
        params.bandwidth = ZAZ_BANDWIDTH_8MHZ;
        params.isDvbT2 = 1;
        return ZAZ_TuneTo(m_bareTuner, &params);
    }

    TunerBenchRoot root{"DVBT2_SonyMaxlinear"};
    TerrestrialTunerCache cache;
    TerrestrialTunerTraits traits;
    std::unique_ptr<TunerControllerProxy> proxy;
    LockCounter locks;

private:
    ZAZ_TunerHandle m_bareTuner;
};

Receiver& receiver() {
    static Receiver instance;
    return instance;
}

void RequestToLock(benchmark::State& state) {
    Receiver& r = receiver();
    QuietOutput quiet;
    unsigned tunes = 0;
    for (auto _ : state) {
        unsigned before = r.locks.locks();
        if (!r.proxy->setCurrentTunerChannel(Receiver::multiplex(tunes++), false) || !r.locks.waitForLock(before)) {
            state.SkipWithError("no lock");
        }
    }
}

void Baseline_BareTune(benchmark::State& state) {
    Receiver& r = receiver();
    QuietOutput quiet;
    unsigned tunes = 0;
    for (auto _ : state) {
        if (!r.bareTune(tunes++)) state.SkipWithError("no lock");
    }
}

void AlreadyLocked(benchmark::State& state) {
    Receiver& r = receiver();
    QuietOutput quiet;
    unsigned before = r.locks.locks();
    r.proxy->setCurrentTunerChannel(Receiver::multiplex(0), false);
    if (!r.locks.waitForLock(before)) state.SkipWithError("no lock");
    for (auto _ : state) {
        before = r.locks.locks();
        if (!r.proxy->setCurrentTunerChannel(Receiver::multiplex(0), false) || !r.locks.waitForLock(before)) {
            state.SkipWithError("no lock");
        }
    }
}

}  // namespace

BENCHMARK(RequestToLock)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Baseline_BareTune)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(AlreadyLocked)->Unit(benchmark::kMicrosecond)->UseRealTime();
