// Helpers of the tuner tests: hardware profiles attached for one test, and the tuner manager,
// front end, board and broadcast back in their start state around it.
#ifndef TESTS_PORTING_TUNERS_TUNERTESTSUPPORT_H
#define TESTS_PORTING_TUNERS_TUNERTESTSUPPORT_H

#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "porting/tuners/zaz_tuner.h"
#include "porting/tuners/zaz_tuner_dvbt2_sony2837.h"
#include "profile/ProfileImageBuilder.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/profile/ProfileTestSupport.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// The PC product's hardware profile image, as the build compiles it.
inline std::vector<uint8_t> pcHardwareProfile() {
    std::ifstream in(std::string(QUOLT_PC_PROFILE_IMAGES) + "/hwprofile.bin", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A hardware profile naming only a tuner configuration.
inline std::vector<uint8_t> hardwareProfileNaming(const std::string& tunerName) {
    ProfileImageBuilder builder("hwprofile");
    builder.setText("Tuner", "TunerName", tunerName);
    return builder.build();
}

// Everything a tuner test touches, in its start state on construction and again on destruction.
class TunerLayerReset {
public:
    TunerLayerReset() { resetAll(); }
    ~TunerLayerReset() { resetAll(); }

private:
    static void resetAll() {
        FrontendBoard::instance().reset();
        zaz_tuner_dvbt2_sony2837_reset_for_test();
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

inline TunerOpenParams openRequest(uint32_t index) {
    TunerOpenParams params = {};
    params.tunerId = ZAZ_TunerId{0, ZAZ_NETWORK_TERRESTRIAL, index};
    return params;
}

#endif
