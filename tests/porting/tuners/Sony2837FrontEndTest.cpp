// The DVB-T2 front end through the tuner manager, on the PC profile and a simulated broadcast:
// tuning order and bandwidth sweep, lock supervision, signal report, PLPs, and both tuners at once.
#include "platform/frontends/TerrestrialDemodulator.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

namespace sony2837frontendtest {

namespace {

class Sony2837FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t2.ts"), 200, 2000000, 10));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t.ts"), 200, 1000000, 10));
        ASSERT_TRUE(m_profiles.attach(pcHardwareProfile()));
        SimulatedBroadcast::instance().setLockDelayMs(0);
    }

    // Puts a headend on air, initialises both tuners and opens tuner 0.
    void start(const std::string& headend) {
        m_root.writeHeadend(headend);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        testing::internal::CaptureStdout();
        ZAZ_TunerId first = {0, ZAZ_NETWORK_TERRESTRIAL, 0}, second = {0, ZAZ_NETWORK_TERRESTRIAL, 1};
        bool ready = ZAZ_TunerInit(&first) && ZAZ_TunerInit(&second);
        testing::internal::GetCapturedStdout();
        ASSERT_TRUE(ready);
        m_tuner = open(0);
        ASSERT_NE(nullptr, m_tuner);
    }

    ZAZ_TunerHandle open(uint32_t index) {
        TunerOpenParams params = openRequest(index);
        return ZAZ_TunerOpen(&params);
    }

    // Tunes quietly (the trace line goes to a captured output).
    bool tune(ZAZ_TunerHandle handle, ZAZ_TuneToParams params) {
        testing::internal::CaptureStdout();
        bool locked = ZAZ_TuneTo(handle, &params);
        testing::internal::GetCapturedStdout();
        return locked;
    }

    // The acquisitions front end 0's demodulator was asked for since the last call, as words.
    static std::vector<std::string> acquisitions(unsigned frontEnd = 0) {
        std::vector<std::string> words;
        for (const auto& a : FrontendBoard::instance().demodulator(frontEnd)->takeAcquisitions()) {
            words.push_back(std::string(a.system == 2 ? "T2 " : "T ") + (a.blind ? "blind " : "direct ") +
                            std::to_string(a.bandwidthMHz));
        }
        return words;
    }

    static const Sony2837TunerContext& context(ZAZ_TunerHandle handle) {
        return *static_cast<const Sony2837TunerContext*>(handle);
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    ZAZ_TunerHandle m_tuner = nullptr;
};

const char kHeadend[] =
    "T2 474000 bandwidth=8 plp=3,7,9 quality=90 ifagc=2400 rfain=500 fft=32k guard=19/256 pilot=8 cell=4660 file=t2.ts\n"
    "T 506000 bandwidth=7 constellation=16qam coderate=3/4 guard=1/8 fft=2k hierarchy=2 cell=99 quality=70 file=t.ts\n"
    "T2 522000 bandwidth=8 plp=4 file=t2.ts\n";

TEST_F(Sony2837FrontEndTest, ATuneToAMultiplexLocksAndIsSupervised) {
    start(kHeadend);
    EXPECT_TRUE(tune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1, 0, 7)));
    EXPECT_EQ((std::vector<std::string>{"T2 direct 8"}), acquisitions());
    EXPECT_TRUE(ZAZ_MaintainLock(m_tuner));
    ZAZ_TunerError error = 9;
    EXPECT_TRUE(ZAZ_GetTunerErrorStatus(m_tuner, &error));
    EXPECT_EQ(ZAZ_TUNER_NO_ERROR, error);

    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(90u, signal.quality);
    EXPECT_EQ(84u, signal.strength);  // IF AGC 2400 and RF 500
    EXPECT_EQ(474000u, locked.frequency);
    EXPECT_EQ(1u, locked.isDvbT2);
    EXPECT_EQ(7, locked.plpId);
    EXPECT_EQ(ZAZ_NETWORK_TERRESTRIAL, locked.networkType);  // three PLPs on air: left as asked
    EXPECT_EQ(5u, locked.transmissionMode);                   // 32k
    EXPECT_EQ(6u, locked.guardInterval);                      // 19/256
    EXPECT_EQ(8u, locked.t2PilotPattern);
    EXPECT_EQ(1u, locked.t2NoMixedFrames);
    EXPECT_EQ(1u, locked.t2Miso);
    EXPECT_EQ(1u, locked.t2Papr);
    EXPECT_EQ(1, locked.t2BandwidthExtension);
    EXPECT_EQ(59u, locked.t2DataSymbols);
    EXPECT_EQ(4660u, locked.cellId);
}

TEST_F(Sony2837FrontEndTest, ATuneWhereNothingIsOnAirFails) {
    start(kHeadend);
    EXPECT_FALSE(tune(m_tuner, tuneRequest(482000, ZAZ_BANDWIDTH_8MHZ, 1)));
    EXPECT_EQ((std::vector<std::string>{"T2 direct 8", "T2 blind 8", "T2 direct 8", "T2 blind 8", "T blind 8"}), acquisitions());
    EXPECT_FALSE(ZAZ_MaintainLock(m_tuner));
    EXPECT_EQ(1u, context(m_tuner).lastRequest.searchFlag);
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    EXPECT_FALSE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(0u, signal.quality);
}

TEST_F(Sony2837FrontEndTest, DvbT2AndDvbTAreTriedInTheOrderOfTheRequest) {
    struct Case {
        const char* what;
        uint32_t frequencyKHz;
        uint32_t bandwidth;
        uint32_t isDvbT2;
        uint32_t searchFlag;
        std::vector<std::string> attempts;
        uint32_t lockedDvbT2;
        uint32_t searchFlagAfter;
    };
    const Case cases[] = {
        {"DVB-T2 first on a DVB-T multiplex", 506000, ZAZ_BANDWIDTH_7MHZ, 1, 0,
         {"T2 direct 7", "T2 blind 7", "T2 direct 7", "T2 blind 7", "T blind 7"}, 0, 1},
        {"DVB-T2 first, searching, on a DVB-T multiplex", 506000, ZAZ_BANDWIDTH_7MHZ, 1, 1,
         {"T2 direct 7", "T2 blind 7", "T blind 7"}, 0, 1},
        {"DVB-T first on a DVB-T2 multiplex", 474000, ZAZ_BANDWIDTH_8MHZ, 0, 0,
         {"T direct 8", "T blind 8", "T2 direct 8"}, 1, 1},
        {"DVB-T first, searching, on a DVB-T2 multiplex", 474000, ZAZ_BANDWIDTH_8MHZ, 0, 1, {"T blind 8", "T2 direct 8"}, 1, 1},
        {"DVB-T first on a DVB-T multiplex", 506000, ZAZ_BANDWIDTH_7MHZ, 0, 0, {"T direct 7"}, 0, 0},
        {"bandwidth 0 sweeps 7 then 8 MHz", 474000, 0, 1, 0, {"T2 direct 7", "T2 blind 7", "T2 direct 8"}, 1, 0},
        {"bandwidth 4 sweeps 7 then 8 MHz", 474000, ZAZ_BANDWIDTH_SEARCH, 0, 1, {"T blind 7", "T blind 8", "T2 direct 7", "T2 blind 7", "T2 direct 8"}, 1, 1},
    };
    start(kHeadend);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        acquisitions();
        EXPECT_TRUE(tune(m_tuner, tuneRequest(c.frequencyKHz, c.bandwidth, c.isDvbT2, c.searchFlag)));
        EXPECT_EQ(c.attempts, acquisitions());
        EXPECT_EQ(c.lockedDvbT2, context(m_tuner).lastRequest.isDvbT2);
        EXPECT_EQ(c.searchFlagAfter, context(m_tuner).lastRequest.searchFlag);
        EXPECT_TRUE(ZAZ_MaintainLock(m_tuner));
    }
}

TEST_F(Sony2837FrontEndTest, ABandwidthOfSixMhzIsTheOnlyOneTried) {
    start(kHeadend);
    EXPECT_FALSE(tune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_6MHZ, 1)));
    EXPECT_EQ((std::vector<std::string>{"T2 direct 6", "T2 blind 6", "T2 direct 6", "T2 blind 6", "T blind 6"}), acquisitions());
}

TEST_F(Sony2837FrontEndTest, TheSignalReportOfDvbTCarriesTheTps) {
    start(kHeadend);
    ASSERT_TRUE(tune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(70u, signal.quality);
    EXPECT_EQ(80u, signal.strength);  // the headend's default strength
    EXPECT_EQ(ZAZ_NETWORK_DVBT, locked.networkType);
    EXPECT_EQ(0u, locked.isDvbT2);
    EXPECT_EQ(ZAZ_CONSTELLATION_QAM16, locked.constellation);
    EXPECT_EQ(uint32_t(ZAZ_CODE_RATE_3_4), locked.codeRateHp);
    EXPECT_EQ(uint32_t(ZAZ_CODE_RATE_3_4), locked.codeRateLp);
    EXPECT_EQ(2u, locked.hierarchy);
    EXPECT_EQ(2u, locked.guardInterval);
    EXPECT_EQ(0u, locked.transmissionMode);
    EXPECT_EQ(99u, locked.cellId);
}

TEST_F(Sony2837FrontEndTest, ThePlpsOfADvbT2MultiplexAreReported) {
    start(kHeadend);
    ASSERT_TRUE(tune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1, 0, 9)));
    EXPECT_EQ(9, context(m_tuner).lastRequest.plpId);

    uint16_t count = 0;
    ASSERT_TRUE(ZAZ_GetNumPLPs(m_tuner, &count));
    EXPECT_EQ(3, count);
    uint8_t all[8] = {};
    EXPECT_EQ(3, ZAZ_GetPLPIds(m_tuner, all, sizeof all, 0));
    EXPECT_EQ(3, all[0]);
    EXPECT_EQ(7, all[1]);
    EXPECT_EQ(9, all[2]);
    uint8_t one[2] = {0, 0xEE};
    EXPECT_EQ(3, ZAZ_GetPLPIds(m_tuner, one, 1, 0));  // copies one, reports all found
    EXPECT_EQ(3, one[0]);
    EXPECT_EQ(0xEE, one[1]);

    // A PLP not on air: the first of the list is taken and reported.
    ASSERT_TRUE(tune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1, 0, 5)));
    EXPECT_EQ(3, context(m_tuner).lastRequest.plpId);
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(3, locked.plpId);

    // One PLP on air: the report names it and DVB-T2.
    ASSERT_TRUE(tune(m_tuner, tuneRequest(522000, ZAZ_BANDWIDTH_8MHZ, 1)));
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(4, locked.plpId);
    EXPECT_EQ(ZAZ_NETWORK_DVBT2, locked.networkType);

    // On DVB-T there are no PLPs.
    ASSERT_TRUE(tune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    EXPECT_FALSE(ZAZ_GetNumPLPs(m_tuner, &count));
    EXPECT_EQ(0, count);
    uint8_t cleared[4] = {1, 2, 3, 4};
    EXPECT_EQ(0, ZAZ_GetPLPIds(m_tuner, cleared, sizeof cleared, 0));
    EXPECT_EQ(0, cleared[0] | cleared[1] | cleared[2] | cleared[3]);
}

TEST_F(Sony2837FrontEndTest, TheRequestMustMatchTheTunerNetworkType) {
    start(kHeadend);
    ZAZ_TuneToParams dvbT2Only = tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1);
    dvbT2Only.networkType = ZAZ_NETWORK_DVBT2;
    EXPECT_FALSE(tune(m_tuner, dvbT2Only));
    EXPECT_TRUE(acquisitions().empty());  // refused without touching the hardware

    ZAZ_SetTunerNetworkType(m_tuner, ZAZ_NETWORK_DVBT2);
    EXPECT_TRUE(tune(m_tuner, dvbT2Only));

    ZAZ_TuneToParams cable = dvbT2Only;
    cable.networkType = ZAZ_NETWORK_DVBC;
    ZAZ_SetTunerNetworkType(m_tuner, ZAZ_NETWORK_DVBC);
    EXPECT_FALSE(tune(m_tuner, cable));
}

TEST_F(Sony2837FrontEndTest, TwoTunersTuneTwoMultiplexesAtOnce) {
    start(kHeadend);
    ZAZ_TunerHandle second = open(1);
    ASSERT_NE(nullptr, second);
    RegisteredSink sink0(0), sink1(1);
    ASSERT_TRUE(tune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
    ASSERT_TRUE(tune(second, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    EXPECT_TRUE(ZAZ_MaintainLock(m_tuner));
    EXPECT_TRUE(ZAZ_MaintainLock(second));
    ASSERT_TRUE(sink0.waitFor(1, 60000));
    ASSERT_TRUE(sink1.waitFor(1, 60000));
    EXPECT_EQ(0u, packetIndex(sink0.bytes().data()));
    EXPECT_EQ(0u, packetIndex(sink1.bytes().data()));
}

// Closing one tuner used to drop the I2C handle both tuners share, leaving both dead until restart.
TEST_F(Sony2837FrontEndTest, ClosingOneTunerKeepsTheOtherWorking) {
    start(kHeadend);
    ZAZ_TunerHandle second = open(1);
    ASSERT_NE(nullptr, second);
    ASSERT_TRUE(tune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
    ASSERT_TRUE(tune(second, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));

    ASSERT_TRUE(ZAZ_TunerClose(m_tuner));
    EXPECT_FALSE(ZAZ_MaintainLock(m_tuner));
    EXPECT_TRUE(ZAZ_MaintainLock(second));
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    EXPECT_TRUE(ZAZ_GetSignalInfo(second, &signal, &locked));
    EXPECT_TRUE(tune(second, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));

    ZAZ_TunerHandle reopened = open(0);
    ASSERT_EQ(m_tuner, reopened);
    EXPECT_TRUE(tune(reopened, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
}

TEST_F(Sony2837FrontEndTest, ReopeningAfterBothTunersClosedWorks) {
    start(kHeadend);
    ZAZ_TunerHandle second = open(1);
    ASSERT_TRUE(ZAZ_TunerClose(m_tuner));
    ASSERT_TRUE(ZAZ_TunerClose(second));
    EXPECT_FALSE(tune(second, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));  // closed

    EXPECT_EQ(second, open(1));
    EXPECT_TRUE(tune(second, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
    EXPECT_TRUE(ZAZ_MaintainLock(second));
}

TEST_F(Sony2837FrontEndTest, AClosedTunerAnswersNothing) {
    start(kHeadend);
    ASSERT_TRUE(tune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
    ASSERT_TRUE(ZAZ_TunerClose(m_tuner));
    ZAZ_SignalParams signal = {33, 44};
    ZAZ_TuneToParams locked = {};
    EXPECT_FALSE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(0u, signal.quality);
    EXPECT_EQ(0u, signal.strength);
    uint16_t count = 5;
    EXPECT_FALSE(ZAZ_GetNumPLPs(m_tuner, &count));
    EXPECT_EQ(0, count);
    uint8_t ids[1];
    EXPECT_EQ(0, ZAZ_GetPLPIds(m_tuner, ids, 1, 0));
}

TEST_F(Sony2837FrontEndTest, InitRefusesWhatItCannotServeAndRunsOncePerIndex) {
    start(kHeadend);
    ZAZ_TunerId third = {0, ZAZ_NETWORK_TERRESTRIAL, 2};
    ZAZ_TunerId cable = {2, ZAZ_NETWORK_DVBC | ZAZ_NETWORK_DVBT, 0};
    ZAZ_TunerId multi = {2, ZAZ_NETWORK_TERRESTRIAL, 0};
    EXPECT_EQ(0, zaz_tuner_dvbt2_sony2837_init(&third));
    EXPECT_EQ(0, zaz_tuner_dvbt2_sony2837_init(&cable));
    EXPECT_EQ(0, zaz_tuner_dvbt2_sony2837_init(nullptr));

    I2cBus& bus = *FrontendBoard::instance().i2cChannel(FrontendBoard::FRONTEND_I2C_CHANNEL);
    uint64_t transfers = bus.transferCount();
    EXPECT_EQ(1, zaz_tuner_dvbt2_sony2837_init(&multi));  // already initialised: nothing touched
    EXPECT_EQ(transfers, bus.transferCount());
}

TEST_F(Sony2837FrontEndTest, AnInitThatFailsIsTriedAgainByTheNext) {
    m_root.writeHeadend(kHeadend);
    ZAZ_TunerId first = {0, ZAZ_NETWORK_TERRESTRIAL, 0}, second = {0, ZAZ_NETWORK_TERRESTRIAL, 1};
    I2cBus& bus = *FrontendBoard::instance().i2cChannel(FrontendBoard::FRONTEND_I2C_CHANNEL);
    bus.setClockRate(400000);
    ASSERT_EQ(1, zaz_tuner_dvbt2_sony2837_init(&first));
    EXPECT_EQ(100000u, bus.clockRateHz());
    FrontendBoard::instance().setResetLine(false);  // the chips stop answering
    EXPECT_EQ(0, zaz_tuner_dvbt2_sony2837_init(&second));
    FrontendBoard::instance().setResetLine(true);
    EXPECT_EQ(1, zaz_tuner_dvbt2_sony2837_init(&second));
}

TEST(Sony2837SignalStrength, FollowsTheIfAgcAndRfLevels) {
    struct Case {
        uint32_t ifAgc;
        uint32_t rfLevel;
        unsigned strength;
    };
    const Case cases[] = {
        {2400, 500, 84},  // a = 35, b = 6
        {1999, 479, 100}, {2000, 480, 100}, {2400, 0, 88}, {0, 520, 99},
        {2799, 574, 4},   {2800, 575, 4},   {60000, 60000, 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.strength, sony2837_signal_strength(c.ifAgc, c.rfLevel)) << c.ifAgc << " " << c.rfLevel;
    }
}

TEST(Sony2837SignalStrength, TheStrengthOfTheHeadendIsReadBackAsNearAsTheFormulaAllows) {
    // The formula skips some percentages below 75; the simulated chip shows the nearest one.
    for (unsigned strength = 4; strength <= 100; ++strength) {
        uint16_t ifAgc = 0, rfLevel = 0;
        TerrestrialDemodulator::levelsForStrength(strength, ifAgc, rfLevel);
        unsigned shown = sony2837_signal_strength(ifAgc, rfLevel);
        EXPECT_LE(shown > strength ? shown - strength : strength - shown, 1u) << strength;
        if (strength >= 75) {
            EXPECT_EQ(strength, shown);
        }
    }
}

TEST(Sony2837TpsConversion, MapsTheDemodulatorsCodes) {
    struct Case {
        TerrDemodTps tps;
        uint32_t constellation, hierarchy, rateHp, rateLp, guard, mode;
    };
    const Case cases[] = {
        {{0, 0, 0, 1, 0, 0, 1}, ZAZ_CONSTELLATION_QPSK, 0, ZAZ_CODE_RATE_1_2, ZAZ_CODE_RATE_2_3, 0, 0},
        {{1, 1, 2, 3, 1, 1, 2}, ZAZ_CONSTELLATION_QAM16, 1, ZAZ_CODE_RATE_3_4, ZAZ_CODE_RATE_5_6, 1, 1},
        {{2, 3, 4, 4, 3, 1, 3}, ZAZ_CONSTELLATION_QAM64, 3, ZAZ_CODE_RATE_7_8, ZAZ_CODE_RATE_7_8, 3, 1},
        {{9, 7, 9, 9, 9, 9, 4}, ZAZ_CONSTELLATION_QAM64, 0, ZAZ_CODE_RATE_7_8, ZAZ_CODE_RATE_7_8, 0, 1},
    };
    for (const Case& c : cases) {
        ZAZ_TuneToParams params = {};
        ASSERT_EQ(1, sony_to_zaz_ts_info_2837(&c.tps, &params));
        EXPECT_EQ(c.constellation, params.constellation);
        EXPECT_EQ(c.hierarchy, params.hierarchy);
        EXPECT_EQ(c.rateHp, params.codeRateHp);
        EXPECT_EQ(c.rateLp, params.codeRateLp);
        EXPECT_EQ(c.guard, params.guardInterval);
        EXPECT_EQ(c.mode, params.transmissionMode);
        EXPECT_EQ(c.tps.cellId, params.cellId);
    }
    EXPECT_EQ(0, sony_to_zaz_ts_info_2837(nullptr, nullptr));
}

}  // namespace

}  // namespace sony2837frontendtest
