// The DVB-C front end of "DVBC_BcmInternal" through the tuner manager, on the board fitted with the
// chip's QAM demodulators: the first tune after start, the mapping of the cable parameters, the
// lock call-back, routing over MTSIF and input bands, and the signal report.
#include "platform/frontends/QamDemodulator.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

namespace bcmqamfrontendtest {

namespace {

const char kHeadend[] =
    "C 346000 symbolrate=6900 constellation=64qam quality=56 file=c1.ts\n"
    "C 354000 symbolrate=6875 constellation=256qam quality=100 file=c2.ts\n"
    "C 362000 symbolrate=6900 constellation=32qam file=c1.ts\n";

class BcmQamFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("c1.ts"), 200, 2000000, 10, 27000000, 0, 0, 0x301));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("c2.ts"), 200, 2000000, 10, 27000000, 0, 0, 0x302));
        m_root.writeHeadend(kHeadend);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        ASSERT_TRUE(startConfiguration(m_profiles, "DVBC_BcmInternal", FrontendBoard::FIT_CABLE_CHIP, 4));
        m_tuner = openTuner(0);
        ASSERT_NE(nullptr, m_tuner);
    }

    // Makes the first tune after start, which is made in 32-QAM, on the 32-QAM multiplex.
    void useUpFirstTune() {
        ASSERT_TRUE(quietTune(m_tuner, cableRequest(362000, 6900, ZAZ_CONSTELLATION_QAM32)));
        FrontendBoard::instance().qamDemodulator(0)->takeTunes();
    }

    static std::vector<ChipQamSettings> tunes(unsigned index = 0) { return FrontendBoard::instance().qamDemodulator(index)->takeTunes(); }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    ZAZ_TunerHandle m_tuner = nullptr;
};

TEST_F(BcmQamFrontEndTest, TheFirstTuneAfterStartIsMadeIn32QamAndTheNextInTheModeAsked) {
    ZAZ_TuneToParams request = cableRequest(346000, 6900, ZAZ_CONSTELLATION_QAM64);
    EXPECT_FALSE(quietTune(m_tuner, request));
    EXPECT_TRUE(quietTune(m_tuner, request));
    std::vector<ChipQamSettings> made = tunes();
    ASSERT_EQ(2u, made.size());
    EXPECT_EQ(CHIP_QAM_32, made[0].mode);
    EXPECT_EQ(CHIP_QAM_64, made[1].mode);
    EXPECT_EQ(346000000u, made[1].frequencyHz);
    EXPECT_EQ(6900000u, made[1].symbolRate);
    EXPECT_EQ(CHIP_QAM_ANNEX_A, made[1].annex);
    EXPECT_TRUE(ZAZ_MaintainLock(m_tuner));
}

TEST_F(BcmQamFrontEndTest, TheRequestMapsOntoTheQamSettings) {
    useUpFirstTune();
    struct Case {
        const char* what;
        ZAZ_Constellation constellation;
        uint32_t searchFlag;
        uint32_t bandwidth;
        int mode;
        uint32_t bandwidthHz;
    };
    const Case cases[] = {
        {"256-QAM", ZAZ_CONSTELLATION_QAM256, 0, ZAZ_BANDWIDTH_8MHZ, CHIP_QAM_256, 8000000},
        {"constellation 9 known: 64-QAM", 9, 0, ZAZ_BANDWIDTH_8MHZ, CHIP_QAM_64, 8000000},
        {"constellation 9 searched: automatic", 9, 1, ZAZ_BANDWIDTH_8MHZ, CHIP_QAM_AUTO, 8000000},
        {"unknown constellation: automatic", ZAZ_CONSTELLATION_UNKNOWN, 0, ZAZ_BANDWIDTH_7MHZ, CHIP_QAM_AUTO, 7000000},
        {"bandwidth 4: 8 MHz", ZAZ_CONSTELLATION_QAM16, 0, ZAZ_BANDWIDTH_SEARCH, CHIP_QAM_16, 8000000},
        {"bandwidth 0: 6 MHz", ZAZ_CONSTELLATION_QAM128, 0, 0, CHIP_QAM_128, 6000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZAZ_TuneToParams request = cableRequest(354000, 6875, c.constellation, c.bandwidth);
        request.searchFlag = c.searchFlag;
        request.symbolRate = 6875;  // where a search takes it from
        quietTune(m_tuner, request);
        std::vector<ChipQamSettings> made = tunes();
        ASSERT_EQ(1u, made.size());
        EXPECT_EQ(c.mode, made[0].mode);
        EXPECT_EQ(c.bandwidthHz, made[0].bandwidthHz);
        EXPECT_EQ(6875000u, made[0].symbolRate);
    }
}

TEST_F(BcmQamFrontEndTest, AWrongModeLocksTheReceiverButNotTheFecAndIsNoLock) {
    useUpFirstTune();
    EXPECT_FALSE(quietTune(m_tuner, cableRequest(354000, 6875, ZAZ_CONSTELLATION_QAM64)));
    EXPECT_FALSE(ZAZ_MaintainLock(m_tuner));
    EXPECT_FALSE(quietTune(m_tuner, cableRequest(354000, 6900, ZAZ_CONSTELLATION_QAM256)));  // symbol rate
    EXPECT_FALSE(quietTune(m_tuner, cableRequest(370000, 6875, ZAZ_CONSTELLATION_QAM256)));  // nothing there
    ZAZ_TuneToParams automatic = cableRequest(354000, 6875, ZAZ_CONSTELLATION_QAM64);
    automatic.constellation = ZAZ_CONSTELLATION_UNKNOWN;
    EXPECT_TRUE(quietTune(m_tuner, automatic));
}

TEST_F(BcmQamFrontEndTest, TheSignalReportGivesQualityFromTheSnrAndTheParametersInUse) {
    useUpFirstTune();
    ASSERT_TRUE(quietTune(m_tuner, cableRequest(346000, 6900, ZAZ_CONSTELLATION_QAM64, ZAZ_BANDWIDTH_8MHZ)));
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked;
    memset(&locked, 0xAA, sizeof locked);
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(56u, signal.quality);  // SNR estimate 985
    EXPECT_EQ(80u, signal.strength);
    EXPECT_EQ(346000u, locked.frequency);
    EXPECT_EQ(6900u, locked.satSymbolRate);
    EXPECT_EQ(6900u, locked.symbolRate);
    EXPECT_EQ(ZAZ_CONSTELLATION_QAM64, locked.constellation);
    EXPECT_EQ(uint32_t(ZAZ_BANDWIDTH_8MHZ), locked.bandwidth);
    EXPECT_EQ(0u, locked.networkType);  // the rest of the record cleared

    // A search learns the constellation from the mode it asked for.
    ZAZ_TuneToParams search = {};
    search.frequency = 354000;
    search.networkType = ZAZ_NETWORK_DVBC;
    search.searchFlag = 1;
    search.symbolRate = 6875;
    search.constellation = ZAZ_CONSTELLATION_QAM256;
    ASSERT_TRUE(quietTune(m_tuner, search));
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(100u, signal.quality);
    EXPECT_EQ(6875u, locked.satSymbolRate);
    EXPECT_EQ(ZAZ_CONSTELLATION_QAM256, locked.constellation);
    EXPECT_EQ(uint32_t(ZAZ_BANDWIDTH_8MHZ), locked.bandwidth);  // the chip's default filter

    ASSERT_FALSE(quietTune(m_tuner, cableRequest(370000, 6875, ZAZ_CONSTELLATION_QAM256)));
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(0u, signal.quality);
    EXPECT_EQ(0u, signal.strength);
}

TEST_F(BcmQamFrontEndTest, EachTunerDeliversOnItsParserBandOverMtsifOrAnInputBand) {
    useUpFirstTune();
    ZAZ_TunerHandle third = openTuner(2);
    ASSERT_NE(nullptr, third);
    FrontendBoard::ParserBandSettings band0 = FrontendBoard::instance().parserBandSettings(0);
    EXPECT_EQ(FrontendBoard::SOURCE_MTSIF, band0.sourceType);
    EXPECT_EQ(0u, band0.source);
    EXPECT_EQ(3, FrontendBoard::instance().parserBandInput(2));
    RegisteredSink sink0(0), sink2(2);
    ASSERT_TRUE(quietTune(m_tuner, cableRequest(346000, 6900, ZAZ_CONSTELLATION_QAM64)));
    ASSERT_TRUE(quietTune(third, cableRequest(354000, 6875, ZAZ_CONSTELLATION_QAM256)));
    ASSERT_TRUE(sink0.waitFor(1, 60000));
    ASSERT_TRUE(sink2.waitFor(1, 60000));
    EXPECT_EQ(0x301u, packetPid(sink0.bytes().data()));
    EXPECT_EQ(0x302u, packetPid(sink2.bytes().data()));
}

TEST_F(BcmQamFrontEndTest, AReopenedTunerHasANewLockEvent) {
    useUpFirstTune();
    EXPECT_EQ(m_tuner, openTuner(0));  // open again: the same tuner
    ASSERT_TRUE(ZAZ_TunerClose(m_tuner));
    EXPECT_EQ(nullptr, static_cast<BcmQamTunerContext*>(m_tuner)->lockEvent);
    ASSERT_EQ(m_tuner, openTuner(0));
    EXPECT_NE(nullptr, static_cast<BcmQamTunerContext*>(m_tuner)->lockEvent);
    EXPECT_TRUE(quietTune(m_tuner, cableRequest(346000, 6900, ZAZ_CONSTELLATION_QAM64)));
}

TEST_F(BcmQamFrontEndTest, InitRefusesWhatItCannotServe) {
    ZAZ_TunerId again = {0, ZAZ_NETWORK_DVBC, 1};
    EXPECT_EQ(0, zaz_tuner_dvbc_bcm_internal_init(&again));  // initialised already
    ZAZ_TunerId fifth = {0, ZAZ_NETWORK_DVBC, 4};
    EXPECT_EQ(0, zaz_tuner_dvbc_bcm_internal_init(&fifth));
    EXPECT_EQ(0, zaz_tuner_dvbc_bcm_internal_init(nullptr));
    TunerOpenParams tooHigh = openRequest(4);
    EXPECT_EQ(nullptr, zaz_tuner_dvbc_bcm_internal_open(&tooHigh));

    zaz_tuner_dvbc_bcm_internal_reset_for_test();
    ZAZ_TunerId terrestrial = {2, ZAZ_NETWORK_TERRESTRIAL, 0};
    EXPECT_EQ(0, zaz_tuner_dvbc_bcm_internal_init(&terrestrial));
    FrontendBoard::instance().fit(FrontendBoard::FIT_TERRESTRIAL_CHIP);  // demodulators without QAM
    ZAZ_TunerId cable = {0, ZAZ_NETWORK_DVBC, 0};
    EXPECT_EQ(0, zaz_tuner_dvbc_bcm_internal_init(&cable));
    FrontendBoard::instance().fit(FrontendBoard::FIT_TERRESTRIAL_SILICON_TUNERS);  // none at all
    EXPECT_EQ(0, zaz_tuner_dvbc_bcm_internal_init(&cable));
}

TEST_F(BcmQamFrontEndTest, ModesAndConstellationsMapBothWays) {
    const struct {
        ZAZ_Constellation constellation;
        int mode;
    } cases[] = {{ZAZ_CONSTELLATION_QAM16, CHIP_QAM_16}, {ZAZ_CONSTELLATION_QAM32, CHIP_QAM_32}, {ZAZ_CONSTELLATION_QAM64, CHIP_QAM_64},
                 {ZAZ_CONSTELLATION_QAM128, CHIP_QAM_128}, {ZAZ_CONSTELLATION_QAM256, CHIP_QAM_256}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.mode, bcmqam_mode_of(c.constellation));
        EXPECT_EQ(c.constellation, bcmqam_constellation_of(c.mode));
    }
    for (ZAZ_Constellation other : {0u, 1u, 2u, 8u, 9u, 10u}) EXPECT_EQ(CHIP_QAM_AUTO, bcmqam_mode_of(other));
    EXPECT_EQ(ZAZ_Constellation(ZAZ_CONSTELLATION_UNKNOWN), bcmqam_constellation_of(CHIP_QAM_AUTO));
}

}  // namespace

}  // namespace bcmqamfrontendtest
