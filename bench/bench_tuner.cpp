// Tuning on the simulated broadcast of the PC, through the tuner manager, with a lock delay of 0:
//   TuneToLock        ZAZ_TuneTo until it reports lock on the DVB-T2 front end of the PC board
//                     (the front end's own tune sequence, including the silicon tuner's 15 ms
//                     settling sleep); TuneToLock/<configuration> the same on the other
//                     front ends, each on the board fitted for it: their own waits show (the
//                     DVB-T front end polls its lock every 500 ms, the cable front end waits for
//                     the lock call-back);
//   TuneToFirstPacket ZAZ_TuneTo until the first packet of the multiplex reaches the sink;
//                     TuneToFirstPacket/<configuration> the same through both satellite front
//                     ends, each with its own waits (the Montage front end polls its lock every
//                     100 ms, the internal one every 20 ms);
//   UnpacedDelivery   packets one locked tuner delivers per second when nothing paces it,
//                     beside the baseline of reading the same file in the same chunks into the
//                     same sink on the benchmark's own thread.
#include "bench/QuietOutput.h"
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "platform/frontends/CallbackThread.h"
#include "porting/tuners/zaz_ter.h"
#include "porting/tuners/zaz_tuner.h"
#include "porting/tuners/zaz_tuner_dvbc_bcm_internal.h"
#include "porting/tuners/zaz_tuner_dvbt2_bcm3461.h"
#include "porting/tuners/zaz_tuner_dvbt2_sony.h"
#include "porting/tuners/zaz_tuner_dvbt2_sony2837.h"
#include "porting/tuners/zaz_tuner_dvbs2_bcm_internal.h"
#include "porting/tuners/zaz_tuner_dvbs2_montage.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ProfileManager.h"
#include "profile/ROMProfile.h"
#include "tests/support/SyntheticStream.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

namespace {

const unsigned kStreamPackets = 20000;  // 3.76 MB
const uint64_t kStreamRate = 8000000;
const unsigned kBatchPackets = 256;

// Counts the packets it is given and lets the benchmark wait for a number of them.
class CountingSink : public AnyTransportStreamSink {
public:
    void deliverPackets(const uint8_t* packets, unsigned count) override {
        benchmark::DoNotOptimize(packets[0]);
        std::lock_guard<std::mutex> lock(m_mutex);
        m_packets += count;
        m_arrived.notify_all();
    }
    uint64_t packets() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_packets;
    }
    void waitFor(uint64_t count) {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_arrived.wait(lock, [&] { return m_packets >= count; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    uint64_t m_packets = 0;
};

// A constant-rate stream with a PCR every tenth packet.
void writeStream(const std::string& path) {
    writeSyntheticStream(path, kStreamPackets, kStreamRate, 10);
}

// A root folder with the broadcast, the hardware profile of a configuration attached and tuner 0
// open.
class Receiver {
public:
    Receiver() {
        char folder[] = "/tmp/quolt-bench-tuner-XXXXXX";
        if (mkdtemp(folder) == nullptr) abort();
        m_root = folder;
        setenv("QUOLT_ROOT", m_root.c_str(), 1);
        std::string broadcast = m_root + "/broadcast";
        if (system(("mkdir -p '" + broadcast + "'").c_str()) != 0) abort();
        writeStream(broadcast + "/mux.ts");
        std::ofstream(broadcast + "/headend.txt") << "T2 474000 bandwidth=8 plp=0 file=mux.ts\n"
                                                     "T2 482000 bandwidth=8 plp=0 file=mux.ts\n"
                                                     "T 490000 bandwidth=8 file=mux.ts\n"
                                                     "T 498000 bandwidth=8 file=mux.ts\n"
                                                     "C 346000 symbolrate=6900 file=mux.ts\n"
                                                     "C 354000 symbolrate=6900 file=mux.ts\n"
                                                     "S2 11303000 symbolrate=27500 polarisation=V position=19.2E file=mux.ts\n"
                                                     "S2 11362000 symbolrate=27500 polarisation=V position=19.2E file=mux.ts\n";
        SimulatedBroadcast::instance().setLockDelayMs(0);

        use("DVBT2_SonyMaxlinear");
    }
    ~Receiver() {
        forget();
        FrontendBoard::instance().reset();
        if (system(("rm -rf '" + m_root + "'").c_str()) != 0) fprintf(stderr, "cannot remove %s\n", m_root.c_str());
    }

    // Puts the receiver on a configuration: the board fitted for it, a hardware profile naming it,
    // tuner 0 initialised and open (and, for cable, the first tune after start made).
    void use(const std::string& configuration) {
        if (configuration == m_configuration) return;
        forget();
        static const struct {
            const char* name;
            FrontendBoard::Fitting fitting;
            uint32_t networks;
        } kConfigurations[] = {
            {"DVBT2_SonyMaxlinear", FrontendBoard::FIT_TERRESTRIAL_SILICON_TUNERS, ZAZ_NETWORK_TERRESTRIAL},
            {"DVBT2_SonyEntropic", FrontendBoard::FIT_TERRESTRIAL_GATEWAY_TUNERS, ZAZ_NETWORK_TERRESTRIAL},
            {"DVBT2_bcm3461", FrontendBoard::FIT_TERRESTRIAL_CHIP, ZAZ_NETWORK_TERRESTRIAL},
            {"DVBC_BcmInternal", FrontendBoard::FIT_CABLE_CHIP, ZAZ_NETWORK_DVBC},
            {"DVBT_RenesasMaxlinear", FrontendBoard::FIT_TERRESTRIAL_FIRMWARE, ZAZ_NETWORK_TERRESTRIAL},
            {"DVBS2_Montage", FrontendBoard::FIT_SATELLITE_DEMODULATOR, ZAZ_NETWORK_SATELLITE},
            {"DVBS2_BcmInternal", FrontendBoard::FIT_SATELLITE_CHIP, ZAZ_NETWORK_SATELLITE},
        };
        uint32_t networks = 0;
        for (const auto& known : kConfigurations) {
            if (configuration != known.name) continue;
            FrontendBoard::instance().fit(known.fitting);
            networks = known.networks;
        }
        if (networks == 0) abort();
        FrontendBoard::instance().registerSink(0, &sink);
        FrontendBoard::instance().registerSink(1, &sink);

        ProfileImageBuilder builder("hwprofile");
        builder.setText("Tuner", "TunerName", configuration);
        std::vector<uint8_t> image = builder.build();
        void* loaded = malloc(image.size());  // the profile takes the buffer over
        memcpy(loaded, image.data(), image.size());
        m_profile = new ROMProfile(static_cast<ROMProfileHeader*>(loaded), image.size(), false);
        ProfileManager::getInstance().attachProfile(m_profile);

        QuietOutput quiet;
        ZAZ_TunerId id = {0, networks, 0};
        if (!ZAZ_TunerInit(&id)) abort();
        TunerOpenParams open = {};
        open.tunerId = id;
        if (networks == ZAZ_NETWORK_SATELLITE) {  // a universal LNB at 13 V, no tone
            open.antenna.lnbSupply = 13;
            open.antenna.lowBandOscillatorKHz = 9750000;
            open.antenna.highBandOscillatorKHz = 10600000;
            open.antenna.bandSwitchKHz = 11700000;
        }
        m_tuner = ZAZ_TunerOpen(&open);
        if (m_tuner == nullptr) abort();
        m_configuration = configuration;
        m_tunes = 0;
        if (networks == ZAZ_NETWORK_DVBC) tune();  // the first tune after start is made in 32-QAM
    }

    // Tunes the next of the configuration's two multiplexes; true when locked.
    bool tune() {
        const bool other = m_tunes++ % 2 != 0;
        ZAZ_TuneToParams params = {};
        params.networkType = ZAZ_NETWORK_TERRESTRIAL;
        params.bandwidth = ZAZ_BANDWIDTH_8MHZ;
        if (m_configuration == "DVBC_BcmInternal") {
            params.frequency = other ? 354000 : 346000;
            params.networkType = ZAZ_NETWORK_DVBC;
            params.satSymbolRate = 6900;
            params.constellation = ZAZ_CONSTELLATION_QAM64;
        } else if (m_configuration.compare(0, 5, "DVBS2") == 0) {
            params.frequency = other ? 11362000 : 11303000;
            params.intermediateFrequency = params.frequency - 9750000;
            params.networkType = ZAZ_NETWORK_DVBS2;
            params.constellation = ZAZ_CONSTELLATION_8PSK;
            params.satSymbolRate = params.symbolRate = 27500;
            params.satPolarisation = params.polarisation = 1;
            params.lnbKind = 1;
            params.bandwidth = 0;
        } else if (m_configuration == "DVBT_RenesasMaxlinear") {
            params.frequency = other ? 498000 : 490000;
        } else {
            params.frequency = other ? 482000 : 474000;
            params.isDvbT2 = 1;
        }
        return ZAZ_TuneTo(m_tuner, &params);
    }

    std::string streamPath() const { return m_root + "/broadcast/mux.ts"; }

    CountingSink sink;

private:
    // Detaches the profile and puts the tuner layer and the board back as at start.
    void forget() {
        if (m_profile != nullptr) {
            ProfileManager::getInstance().detachProfile(m_profile);
            delete m_profile;
            m_profile = nullptr;
        }
        zaz_tuner_dvbc_bcm_internal_reset_for_test();
        zaz_tuner_dvbt2_bcm3461_reset_for_test();
        zaz_tuner_dvbs2_bcm_internal_reset_for_test();
        CallbackThread::instance().settle();
        zaz_tuner_dvbt2_sony2837_reset_for_test();
        zaz_tuner_dvbt2_sony_reset_for_test();
        zaz_ter_reset_for_test();
        zaz_tuner_dvbs2_montage_reset_for_test();
        zaz_tuner_manager_reset_for_test();
        FrontendBoard::instance().reset();
        m_configuration.clear();
    }

    std::string m_root;
    ROMProfile* m_profile = nullptr;
    ZAZ_TunerHandle m_tuner = nullptr;
    std::string m_configuration;
    unsigned m_tunes = 0;
};

Receiver& receiver() {
    static Receiver instance;
    return instance;
}

// ZAZ_TuneTo to lock on a configuration.
void tuneToLock(benchmark::State& state, const char* configuration) {
    Receiver& r = receiver();
    r.use(configuration);
    SimulatedBroadcast::instance().setPaced(true);
    QuietOutput quiet;
    for (auto _ : state) {
        if (!r.tune()) state.SkipWithError("no lock");
    }
}

void TuneToLock(benchmark::State& state) { tuneToLock(state, "DVBT2_SonyMaxlinear"); }

// ZAZ_TuneTo until the first packet of the multiplex on a configuration.
void tuneToFirstPacket(benchmark::State& state, const char* configuration) {
    Receiver& r = receiver();
    r.use(configuration);
    SimulatedBroadcast::instance().setPaced(true);
    QuietOutput quiet;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        uint64_t before = r.sink.packets();
        if (!r.tune()) state.SkipWithError("no lock");
        r.sink.waitFor(before + 1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
}

void TuneToFirstPacket(benchmark::State& state) { tuneToFirstPacket(state, "DVBT2_SonyMaxlinear"); }

void UnpacedDelivery(benchmark::State& state) {
    Receiver& r = receiver();
    r.use("DVBT2_SonyMaxlinear");
    SimulatedBroadcast::instance().setPaced(false);
    {
        QuietOutput quiet;
        if (!r.tune()) state.SkipWithError("no lock");
    }
    const uint64_t perIteration = 50000;
    uint64_t target = r.sink.packets();
    for (auto _ : state) {
        target += perIteration;
        r.sink.waitFor(target);
    }
    state.SetItemsProcessed(int64_t(state.iterations() * perIteration));
    state.SetBytesProcessed(int64_t(state.iterations() * perIteration * 188));
    FrontendBoard::instance().demodulator(0)->hardwareReset();  // stop the stream
    SimulatedBroadcast::instance().setPaced(true);
}

void Baseline_FileReadIntoSink(benchmark::State& state) {
    Receiver& r = receiver();
    CountingSink sink;
    FILE* file = fopen(r.streamPath().c_str(), "rb");
    std::vector<uint8_t> buffer(kBatchPackets * 188);
    const uint64_t perIteration = 50000;
    for (auto _ : state) {
        for (uint64_t done = 0; done < perIteration;) {
            size_t got = fread(buffer.data(), 188, kBatchPackets, file);
            if (got == 0) {
                fseek(file, 0, SEEK_SET);
                continue;
            }
            sink.deliverPackets(buffer.data(), unsigned(got));
            done += got;
        }
    }
    fclose(file);
    state.SetItemsProcessed(int64_t(state.iterations() * perIteration));
    state.SetBytesProcessed(int64_t(state.iterations() * perIteration * 188));
}

}  // namespace

BENCHMARK(TuneToLock)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tuneToLock, DVBT2_SonyEntropic, "DVBT2_SonyEntropic")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tuneToLock, DVBT2_bcm3461, "DVBT2_bcm3461")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tuneToLock, DVBC_BcmInternal, "DVBC_BcmInternal")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tuneToLock, DVBT_RenesasMaxlinear, "DVBT_RenesasMaxlinear")->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(TuneToFirstPacket)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tuneToFirstPacket, DVBS2_Montage, "DVBS2_Montage")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(tuneToFirstPacket, DVBS2_BcmInternal, "DVBS2_BcmInternal")->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UnpacedDelivery)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Baseline_FileReadIntoSink)->Unit(benchmark::kMillisecond);
