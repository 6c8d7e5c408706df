// Helpers of the tuner tests: hardware profiles attached for one test, and the tuner manager,
// front end, board and broadcast back in their start state around it.
#ifndef TESTS_PORTING_TUNERS_TUNERTESTSUPPORT_H
#define TESTS_PORTING_TUNERS_TUNERTESTSUPPORT_H

#include "platform/frontends/CallbackThread.h"
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "porting/tuners/upd6154x_port.h"
#include "porting/tuners/zaz_ter.h"
#include "porting/tuners/zaz_tuner.h"
#include "porting/tuners/zaz_tuner_dvbc_bcm_internal.h"
#include "porting/tuners/zaz_tuner_dvbt2_bcm3461.h"
#include "porting/tuners/zaz_tuner_dvbt2_sony.h"
#include "porting/tuners/zaz_tuner_dvbt2_sony2837.h"
#include "porting/tuners/zaz_tuner_dvbs2_bcm_internal.h"
#include "porting/tuners/zaz_tuner_dvbs2_montage.h"
#include "porting/tuners/zaz_tuner_hybrid.h"
#include "porting/tuners/zaz_tuner_sleep.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/profile/ProfileTestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <string>
#include <vector>

// The PC product's hardware profile image, as the build compiles it.
inline std::vector<uint8_t> pcHardwareProfile() {
    std::ifstream in(std::string(QUOLT_PC_PROFILE_IMAGES) + "/hwprofile.bin", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A hardware profile naming only a tuner configuration, and its number of tuners when given.
inline std::vector<uint8_t> hardwareProfileNaming(const std::string& tunerName, uint32_t numberOfTuners = 0) {
    ProfileImageBuilder builder("hwprofile");
    builder.setText("Tuner", "TunerName", tunerName);
    if (numberOfTuners != 0) builder.setNumber("Tuner/" + tunerName, "NumberOfTuners", numberOfTuners);
    return builder.build();
}

// Everything a tuner test touches, in its start state on construction and again on destruction.
class TunerLayerReset {
public:
    TunerLayerReset() { resetAll(); }
    ~TunerLayerReset() { resetAll(); }

private:
    static void resetAll() {
        zaz_tuner_dvbc_bcm_internal_reset_for_test();
        zaz_tuner_dvbt2_bcm3461_reset_for_test();
        zaz_tuner_dvbs2_bcm_internal_reset_for_test();
        CallbackThread::instance().settle();
        FrontendBoard::instance().reset();
        zaz_tuner_dvbt2_sony2837_reset_for_test();
        zaz_tuner_dvbt2_sony_reset_for_test();
        zaz_ter_reset_for_test();
        zaz_tuner_dvbs2_montage_reset_for_test();
        zaz_tuner_hybrid_reset_for_test();
        upd6154x_set_sleep_for_test(nullptr);
        zaz_tuner_set_sleep_for_test(nullptr);
        zaz_tuner_manager_reset_for_test();
        SimulatedBroadcast::instance().reset();
    }
};

// A collecting sink registered on a parser band for its lifetime.
class RegisteredSink : public CollectingSink {
public:
    explicit RegisteredSink(unsigned parserBand) : m_band(parserBand) { FrontendBoard::instance().registerSink(m_band, this); }
    ~RegisteredSink() { FrontendBoard::instance().registerSink(m_band, nullptr); }

private:
    unsigned m_band;
};

// A sink that tells which PIDs have reached it since it was last cleared.
class PidSink : public AnyTransportStreamSink {
public:
    void deliverPackets(const uint8_t* packets, unsigned count) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (unsigned i = 0; i < count; ++i) m_pids.insert(packetPid(packets + i * PACKET_SIZE));
        m_arrived.notify_all();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_pids.clear();
    }
    bool waitForPid(unsigned pid, unsigned timeoutMs) {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_arrived.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return m_pids.count(pid) != 0; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::set<unsigned> m_pids;
};

// A PID sink registered on a parser band for its lifetime.
class PidSinkOf : public PidSink {
public:
    explicit PidSinkOf(unsigned parserBand) : m_band(parserBand) { FrontendBoard::instance().registerSink(m_band, this); }
    ~PidSinkOf() { FrontendBoard::instance().registerSink(m_band, nullptr); }

private:
    unsigned m_band;
};

// A tune request as the tuner controller clears and fills it.
inline ZAZ_TuneToParams tuneRequest(uint32_t frequencyKHz, uint32_t bandwidth, uint32_t isDvbT2, uint32_t searchFlag = 0,
                                    uint8_t plpId = 0) {
    ZAZ_TuneToParams params = {};
    params.frequency = frequencyKHz;
    params.networkType = ZAZ_NETWORK_TERRESTRIAL;
    params.bandwidth = bandwidth;
    params.isDvbT2 = isDvbT2;
    params.searchFlag = searchFlag;
    params.plpId = plpId;
    return params;
}

// A cable tune request with its parameters known (searchFlag 0): the symbol rate goes in
// satSymbolRate, as the cable front end reads it.
inline ZAZ_TuneToParams cableRequest(uint32_t frequencyKHz, uint32_t symbolRateKsps, ZAZ_Constellation constellation,
                                     uint32_t bandwidth = ZAZ_BANDWIDTH_8MHZ) {
    ZAZ_TuneToParams params = {};
    params.frequency = frequencyKHz;
    params.networkType = ZAZ_NETWORK_DVBC;
    params.satSymbolRate = symbolRateKsps;
    params.constellation = constellation;
    params.bandwidth = bandwidth;
    return params;
}

inline TunerOpenParams openRequest(uint32_t index) {
    TunerOpenParams params = {};
    params.tunerId = ZAZ_TunerId{0, ZAZ_NETWORK_TERRESTRIAL, index};
    return params;
}

// The ZAZ_Network bits a tuner of a configuration serves, as its tuner controller asks for them.
inline uint32_t networksOf(const std::string& configuration, uint32_t index) {
    if (configuration == "DVBC_BcmInternal") return ZAZ_NETWORK_DVBC;
    if (configuration.compare(0, 5, "DVBS2") == 0) return ZAZ_NETWORK_SATELLITE;
    if (configuration.compare(0, 6, "Hybrid") == 0 && index == 0) return ZAZ_NETWORK_SATELLITE;
    return ZAZ_NETWORK_TERRESTRIAL;
}

// Attaches a profile naming a configuration, fits the board with its front ends, and initialises
// tuners 0 to count - 1 quietly (the manager prints a banner). True when every init succeeded.
inline bool startConfiguration(AttachedProfiles& profiles, const std::string& name, FrontendBoard::Fitting fitting,
                               uint32_t count) {
    FrontendBoard::instance().fit(fitting);
    if (!profiles.attach(hardwareProfileNaming(name, count))) return false;
    testing::internal::CaptureStdout();
    bool ready = true;
    for (uint32_t index = 0; index < count; ++index) {
        ZAZ_TunerId id = {0, networksOf(name, index), index};
        ready = ZAZ_TunerInit(&id) && ready;
    }
    testing::internal::GetCapturedStdout();
    return ready;
}

// ZAZ_TuneTo with its trace line kept out of the test's output.
inline bool quietTune(ZAZ_TunerHandle handle, ZAZ_TuneToParams params) {
    testing::internal::CaptureStdout();
    bool locked = ZAZ_TuneTo(handle, &params);
    testing::internal::GetCapturedStdout();
    return locked;
}

inline ZAZ_TunerHandle openTuner(uint32_t index) {
    TunerOpenParams params = openRequest(index);
    return ZAZ_TunerOpen(&params);
}

// Terrestrial tuner `index` of the board initialised, opened and locked on a T or T2 multiplex of
// the broadcast (its first PLP), the manager's trace kept out of the test's output; null when a
// step fails.
inline ZAZ_TunerHandle tuneToMultiplex(uint32_t index, const Multiplex& mux) {
    testing::internal::CaptureStdout();
    ZAZ_TunerId id = {0, ZAZ_NETWORK_TERRESTRIAL, index};
    ZAZ_TunerHandle tuner = ZAZ_TunerInit(&id) ? openTuner(index) : nullptr;
    ZAZ_TuneToParams tune = tuneRequest(mux.frequencyKHz, ZAZ_BANDWIDTH_8MHZ, mux.system == DeliverySystem::T2 ? 1 : 0, 0,
                                        mux.plpIds.empty() ? 0 : mux.plpIds[0]);
    bool locked = tuner != nullptr && ZAZ_TuneTo(tuner, &tune);
    testing::internal::GetCapturedStdout();
    if (!locked && tuner != nullptr) ZAZ_TunerClose(tuner);
    return locked ? tuner : nullptr;
}

#endif
