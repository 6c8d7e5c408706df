// The DVB-T2 front end of "DVBT2_bcm3461" through the tuner manager, on the board fitted with OFDM
// demodulators: the attempts and their lock call-backs, manual DVB-T parameters, the PLP list and
// signal reports of DVB-T2, routing, and a tuner closed and opened again.
#include "platform/frontends/OfdmDemodulator.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

namespace bcm3461frontendtest {

namespace {

const char kHeadend[] =
    "T2 474000 bandwidth=8 plp=3,7,9 quality=88 strength=61 fft=32k guard=19/128 pilot=7 cell=4660 file=t2.ts\n"
    "T 506000 bandwidth=7 constellation=16qam coderate=3/4 guard=1/8 fft=8k cell=99 quality=70 strength=66 file=t.ts\n"
    "T2 522000 bandwidth=8 plp=4 file=t2.ts\n";

class Bcm3461FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t2.ts"), 200, 2000000, 10));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t.ts"), 200, 1000000, 10, 27000000, 0, 0, 0x200));
        m_root.writeHeadend(kHeadend);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        ASSERT_TRUE(startConfiguration(m_profiles, "DVBT2_bcm3461", FrontendBoard::FIT_TERRESTRIAL_CHIP, 2));
        m_tuner = openTuner(0);
        ASSERT_NE(nullptr, m_tuner);
    }

    // The attempts the demodulator was asked for since the last call, as words.
    static std::vector<std::string> attempts(unsigned index = 0) {
        std::vector<std::string> words;
        for (const ChipOfdmSettings& s : FrontendBoard::instance().ofdmDemodulator(index)->takeTunes()) {
            std::string word = s.mode == CHIP_OFDM_DVBT2 ? (s.autoPlp ? "T2 auto " : "T2 plp " + std::to_string(s.plpId) + " ")
                                                         : (s.manualTps ? "T manual " : "T auto ");
            words.push_back(word + std::to_string(s.bandwidthHz / 1000000));
        }
        return words;
    }

    static Bcm3461TunerContext& context(ZAZ_TunerHandle handle) { return *static_cast<Bcm3461TunerContext*>(handle); }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    ZAZ_TunerHandle m_tuner = nullptr;
};

TEST_F(Bcm3461FrontEndTest, ADvbT2TuneLearnsItsPlpAndDeliversOnTheTunersParserBand) {
    EXPECT_EQ(2, FrontendBoard::instance().parserBandInput(0));
    EXPECT_EQ(3, FrontendBoard::instance().parserBandInput(1));
    RegisteredSink sink(0);
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 0, 1)));
    EXPECT_EQ((std::vector<std::string>{"T auto 8", "T2 auto 8"}), attempts());
    EXPECT_EQ(1u, context(m_tuner).lastRequest.isDvbT2);
    EXPECT_EQ(3, context(m_tuner).lastRequest.plpId);  // the first of the PLP report
    EXPECT_TRUE(ZAZ_MaintainLock(m_tuner));
    ASSERT_TRUE(sink.waitFor(1, 60000));
    EXPECT_EQ(0x100u, packetPid(sink.bytes().data()));

    // The PLP now known is asked for by name.
    ZAZ_TuneToParams again = context(m_tuner).lastRequest;
    again.plpId = 9;
    ASSERT_TRUE(quietTune(m_tuner, again));
    EXPECT_EQ((std::vector<std::string>{"T2 plp 9 8"}), attempts());
}

TEST_F(Bcm3461FrontEndTest, ATuneWhereNothingIsOnAirTriesEverySystemAndBandwidth) {
    EXPECT_FALSE(quietTune(m_tuner, tuneRequest(490000, ZAZ_BANDWIDTH_SEARCH, 1)));
    // isDvbT2 asks for the PLP of the request by name.
    EXPECT_EQ((std::vector<std::string>{"T2 plp 0 7", "T2 plp 0 8", "T2 plp 0 7", "T2 plp 0 8", "T auto 7", "T auto 8"}), attempts());
    EXPECT_EQ(1u, context(m_tuner).lastRequest.searchFlag);
}

TEST_F(Bcm3461FrontEndTest, AKnownDvbTTuneGivesItsParametersManually) {
    ZAZ_TuneToParams request = tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0);
    request.transmissionMode = ZAZ_TRANSMISSION_8K;
    request.guardInterval = ZAZ_GUARD_1_8;
    request.constellation = ZAZ_CONSTELLATION_QAM16;
    request.codeRateHp = ZAZ_CODE_RATE_3_4;
    ASSERT_TRUE(quietTune(m_tuner, request));
    std::vector<ChipOfdmSettings> made = FrontendBoard::instance().ofdmDemodulator(0)->takeTunes();
    ASSERT_EQ(1u, made.size());
    EXPECT_TRUE(made[0].manualTps);
    EXPECT_TRUE(made[0].manualMode);
    EXPECT_EQ(3, made[0].tps.transmissionMode);  // 8k
    EXPECT_EQ(2, made[0].tps.guardInterval);     // 1/8
    EXPECT_EQ(1, made[0].tps.modulation);
    EXPECT_EQ(2, made[0].tps.codeRateHp);
    EXPECT_EQ(1, made[0].tps.priority);  // highPriority 0: the low-priority stream
    EXPECT_EQ(36000000u, made[0].ifFrequencyHz);
    EXPECT_EQ(1, made[0].terrestrial);

    // Parameters that are not those on air fail manually and lock automatically.
    request.codeRateHp = ZAZ_CODE_RATE_2_3;
    ASSERT_TRUE(quietTune(m_tuner, request));
    EXPECT_EQ((std::vector<std::string>{"T manual 7", "T auto 7"}), attempts());

    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(70u, signal.quality);
    EXPECT_EQ(66u, signal.strength);
    EXPECT_EQ(ZAZ_NETWORK_DVBT, locked.networkType);
    EXPECT_EQ(ZAZ_CONSTELLATION_QAM16, locked.constellation);
    EXPECT_EQ(uint32_t(ZAZ_TRANSMISSION_8K), locked.transmissionMode);
    EXPECT_EQ(uint32_t(ZAZ_GUARD_1_8), locked.guardInterval);
    EXPECT_EQ(uint32_t(ZAZ_CODE_RATE_3_4), locked.codeRateLp);
    EXPECT_EQ(99u, locked.cellId);
}

TEST_F(Bcm3461FrontEndTest, TheDvbT2ReportComesFromTheL1PreAndSignalReports) {
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 0, 1)));
    FrontendBoard::instance().ofdmDemodulator(0)->takeReportRequests();
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ((std::vector<int>{4, 8, 7}), FrontendBoard::instance().ofdmDemodulator(0)->takeReportRequests());
    EXPECT_EQ(88u, signal.quality);
    EXPECT_EQ(61u, signal.strength);
    EXPECT_EQ(uint32_t(ZAZ_TRANSMISSION_32K), locked.transmissionMode);
    EXPECT_EQ(uint32_t(ZAZ_GUARD_19_128), locked.guardInterval);
    EXPECT_EQ(7u, locked.t2PilotPattern);
    EXPECT_EQ(1u, locked.t2Miso);
    EXPECT_EQ(1u, locked.t2Papr);
    EXPECT_EQ(1u, locked.t2NoMixedFrames);
    EXPECT_EQ(59u, locked.t2DataSymbols);
    EXPECT_EQ(4660u, locked.cellId);
    // Three data PLPs: DVB-T2 is reported, the PLP left as it was.
    EXPECT_EQ(ZAZ_NETWORK_DVBT2, locked.networkType);
    EXPECT_EQ(1u, locked.isDvbT2);
    EXPECT_EQ(3, locked.plpId);
}

TEST_F(Bcm3461FrontEndTest, ThePlpListCountsAndCopiesTheDataPlps) {
    uint16_t count = 7;
    EXPECT_FALSE(ZAZ_GetNumPLPs(m_tuner, &count));  // nothing tuned yet: not DVB-T2
    EXPECT_EQ(0, count);
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 0, 1)));
    ASSERT_TRUE(ZAZ_GetNumPLPs(m_tuner, &count));
    EXPECT_EQ(3, count);
    uint8_t two[3] = {0, 0, 0xEE};
    EXPECT_EQ(2, ZAZ_GetPLPIds(m_tuner, two, 2, 0));
    EXPECT_EQ(3, two[0]);
    EXPECT_EQ(7, two[1]);
    EXPECT_EQ(0xEE, two[2]);
    uint8_t none[1] = {0xEE};
    EXPECT_EQ(0, ZAZ_GetPLPIds(m_tuner, none, 0, 0));

    ZAZ_TuneToParams dvbT = tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0, 1);
    ASSERT_TRUE(quietTune(m_tuner, dvbT));
    uint8_t cleared[2] = {1, 2};
    EXPECT_EQ(0, ZAZ_GetPLPIds(m_tuner, cleared, 2, 0));
    EXPECT_EQ(0, cleared[0] | cleared[1]);
}

// Close destroyed the tuner's asynchronous-status event and nothing made it again, so a reopened
// tuner had no DVB-T2 reports.
TEST_F(Bcm3461FrontEndTest, AReopenedTunerStillHasItsDvbT2Reports) {
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 0, 1)));
    ASSERT_TRUE(ZAZ_TunerClose(m_tuner));
    EXPECT_FALSE(FrontendBoard::instance().ofdmDemodulator(0)->isDelivering());
    ASSERT_EQ(m_tuner, openTuner(0));
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1, 0, 7)));
    uint16_t count = 0;
    ASSERT_TRUE(ZAZ_GetNumPLPs(m_tuner, &count));
    EXPECT_EQ(3, count);
    uint8_t ids[3] = {};
    EXPECT_EQ(3, ZAZ_GetPLPIds(m_tuner, ids, 3, 0));
    EXPECT_EQ(9, ids[2]);
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(88u, signal.quality);
    EXPECT_EQ(61u, signal.strength);
    EXPECT_EQ(4660u, locked.cellId);
}

TEST_F(Bcm3461FrontEndTest, TheOfdmStatusMapsOntoTheTuneRecord) {
    struct Case {
        ChipOfdmStatus status;
        uint32_t transmission, guard, constellation, hierarchy, codeRate;
    };
    // receiver, FEC, transmission mode, guard, modulation, code rate, hierarchy, cell, strength, quality
    const Case cases[] = {
        {{1, 1, 0, 0, 0, 0, 0, 1, 0, 0}, 3, 0, ZAZ_CONSTELLATION_QPSK, 0, ZAZ_CODE_RATE_1_2},
        {{1, 1, 1, 5, 1, 3, 1, 2, 0, 0}, 0, 5, ZAZ_CONSTELLATION_QAM16, 1, ZAZ_CODE_RATE_3_5},
        {{1, 1, 3, 2, 2, 4, 2, 3, 0, 0}, 1, 2, ZAZ_CONSTELLATION_QAM64, 2, ZAZ_CODE_RATE_4_5},
        {{1, 1, 4, 6, 3, 5, 3, 4, 0, 0}, 4, 6, ZAZ_CONSTELLATION_QAM256, 3, ZAZ_CODE_RATE_5_6},
        {{1, 1, 9, 9, 9, 9, 9, 5, 0, 0}, 5, 6, ZAZ_CONSTELLATION_QAM256, 3, ZAZ_CODE_RATE_7_8},
    };
    for (const Case& c : cases) {
        ZAZ_TuneToParams params = {};
        ASSERT_EQ(1, bcm3461_ofdm_status_to_params(&c.status, &params));
        EXPECT_EQ(c.transmission, params.transmissionMode);
        EXPECT_EQ(c.guard, params.guardInterval);
        EXPECT_EQ(c.constellation, params.constellation);
        EXPECT_EQ(c.hierarchy, params.hierarchy);
        EXPECT_EQ(c.codeRate, params.codeRateHp);
        EXPECT_EQ(c.codeRate, params.codeRateLp);
        EXPECT_EQ(c.status.cellId, params.cellId);
    }
}

TEST_F(Bcm3461FrontEndTest, InitNeedsAnOfdmFrontEnd) {
    ZAZ_TunerId third = {0, ZAZ_NETWORK_TERRESTRIAL, 2};
    EXPECT_EQ(0, zaz_tuner_dvbt2_bcm3461_init(&third));
    ZAZ_TunerId again = {0, ZAZ_NETWORK_TERRESTRIAL, 1};
    EXPECT_EQ(1, zaz_tuner_dvbt2_bcm3461_init(&again));
    zaz_tuner_dvbt2_bcm3461_reset_for_test();
    FrontendBoard::instance().fit(FrontendBoard::FIT_CABLE_CHIP);
    EXPECT_EQ(0, zaz_tuner_dvbt2_bcm3461_init(&again));
}

}  // namespace

}  // namespace bcm3461frontendtest
