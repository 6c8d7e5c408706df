// Scan time of the range search job on the simulated broadcast of the PC (lock delay 0): tuner 0
// with its SDT, PMT and NIT hubs, the service finder behind its proxy and a job per scan over a
// list of one channel; the multiplexes carry 4 services with a NIT, their tables repeating about
// every 40 ms:
//   ScanLockedMultiplex   from the tuner's lock report to the job's channel result (status 1)
//                         with the services; each scan locks on the other of two multiplexes;
//   ScanEmptyChannel      from the job's channel-started report (status 0) to its result without
//                         services on a channel where nothing is on air.
#include "bench/QuietOutput.h"
#include "bench/TunerBenchRoot.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "slx/acquisition/AnyTunerObserver.h"
#include "slx/scan/TransportStreamListRangeSearchIterator.h"
#include "slx/selection/TerrestrialTunerCache.h"
#include "slx/selection/TerrestrialTunerTraits.h"
#include "tests/slx/scan/tuners/RangeSearchOnAir.h"
#include "utilities/QuoltTimer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>

namespace {

typedef std::chrono::steady_clock Clock;

// The time of the tuner's last lock report.
class LockClock : public AnyTunerObserver {
public:
    void lockSucceeded(const TransportStreamAddress&, const VectorRazidud_uint8&, AnyTuner&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_locked = Clock::now();
    }
    void lockFailed(const TransportStreamAddress&, AnyTuner&) override {}
    void lockInProgress(const TransportStreamAddress&, AnyTuner&) override {}
    void lostLock(const TransportStreamAddress&, AnyTuner&) override {}
    void lockSucceededAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    void lockFailedAnalog(const TransportStreamAddress&, AnyTuner&) override {}
    Clock::time_point locked() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_locked;
    }

private:
    std::mutex m_mutex;
    Clock::time_point m_locked;
};

// A root folder with multiplexes on UK channels 21 and 22 (nothing on 30), the hardware profile
// and the scan chain.
class Receiver {
public:
    Receiver() : cache(0, 100), traits(cache) {
        std::string broadcast = root.broadcast();
        for (unsigned channel : {21u, 22u}) {
            unsigned kHz = 306000 + 8000 * channel;
            hubtest::writeFile(broadcast + "/" + std::to_string(channel) + ".ts",
                               rangesearchtest::scanMultiplex(0x1000 + channel, 100 * channel, 4, 0x3001, {{0x1000 + channel, kHz}}));
        }
        std::ofstream(broadcast + "/headend.txt") << "lock-delay-ms 0\n"
                                                  << "T 474000 bandwidth=8 bitrate=1000000 file=21.ts\n"
                                                  << "T 482000 bandwidth=8 bitrate=1000000 file=22.ts\n";
        if (!QuoltTimerInitialise() || !cache.initialise() || !traits.initialise()) abort();
        traits.setRFPlanConfiguration(TerrestrialTunerConfiguration(13, false, false, false, ANALOG_TV_SYSTEM_DEFAULT));
        if (!SimulatedBroadcast::instance().loadHeadend(broadcast + "/headend.txt")) abort();
        if (!chain.start(traits, 13)) abort();
        chain.air.tuner->attach(lockClock);
    }
    ~Receiver() {
        chain.air.tuner->detach(lockClock);
    }

    // Scans the channel with a job of its own; the job's reports, or none when it did not finish.
    std::vector<rangesearchtest::Report> scan(int channel) {
        ArrayOfTransportStreamAddress addresses;
        addresses.push_back(TransportStreamAddress(channel));
        TransportStreamListRangeSearchIterator iterator(addresses);
        rangesearchtest::ReportCollector collector;
        RangeSearchJob job(*chain.air.tuner, 0, chain.proxy, *chain.nitHub, collector.queue(), iterator, nullptr, ArrayOfInt(), nullptr);
        if (!job.initialise()) return {};
        job.start(false, false, false, false, false);
        if (!collector.waitForFinish(60000)) return {};
        return collector.reports();
    }

    TunerBenchRoot root{"DVBT2_SonyMaxlinear"};
    TerrestrialTunerCache cache;
    TerrestrialTunerTraits traits;
    rangesearchtest::ScanChain chain;
    LockClock lockClock;
};

Receiver& receiver() {
    static Receiver instance;
    return instance;
}

// The channel result of the reports; null when there is none.
const rangesearchtest::Report* result(const std::vector<rangesearchtest::Report>& reports) {
    for (const rangesearchtest::Report& r : reports) {
        if (r.status == ServiceListMessage::CHANNEL_RESULT) return &r;
    }
    return nullptr;
}

void ScanLockedMultiplex(benchmark::State& state) {
    QuietOutput quiet;
    Receiver& r = receiver();
    int channel = 21;
    for (auto _ : state) {
        channel = channel == 21 ? 22 : 21;
        std::vector<rangesearchtest::Report> reports = r.scan(channel);
        const rangesearchtest::Report* found = result(reports);
        if (found == nullptr || found->services != 4) {
            state.SkipWithError("no services");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(found->at - r.lockClock.locked()).count());
    }
}

void ScanEmptyChannel(benchmark::State& state) {
    QuietOutput quiet;
    Receiver& r = receiver();
    for (auto _ : state) {
        std::vector<rangesearchtest::Report> reports = r.scan(30);
        const rangesearchtest::Report* found = result(reports);
        if (found == nullptr || found->services != 0 || reports.empty()) {
            state.SkipWithError("no result");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(found->at - reports.front().at).count());
    }
}

}  // namespace

BENCHMARK(ScanLockedMultiplex)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
BENCHMARK(ScanEmptyChannel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
