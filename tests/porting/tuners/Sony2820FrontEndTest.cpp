// The DVB-T2 front end of "DVBT2_SonyEntropic" through the tuner manager, on the board fitted with
// gateway demodulators and grid tuners: tuning and delivery, the tuner's grid and RSSI, the MER
// filter's second chance, lock loss, reset and the signal report.
#include "platform/frontends/GridTuner.h"
#include "platform/frontends/TcDemodKit.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

namespace sony2820frontendtest {

namespace {

const char kHeadend[] =
    "T2 474000 bandwidth=8 plp=3,7,9 quality=90 strength=72 fft=32k guard=19/128 pilot=8 cell=4660 file=t2.ts\n"
    "T 506000 bandwidth=7 constellation=16qam coderate=3/4 guard=1/8 fft=8k hierarchy=2 cell=99 quality=70 strength=65 file=t.ts\n"
    "T2 522000 bandwidth=8 plp=4 file=t2.ts\n";

class Sony2820FrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t2.ts"), 200, 2000000, 10));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t.ts"), 200, 1000000, 10, 27000000, 0, 0, 0x200));
        m_root.writeHeadend(kHeadend);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        ASSERT_TRUE(startConfiguration(m_profiles, "DVBT2_SonyEntropic", FrontendBoard::FIT_TERRESTRIAL_GATEWAY_TUNERS, 2));
        m_tuner = openTuner(0);
        ASSERT_NE(nullptr, m_tuner);
    }

    static std::vector<std::string> acquisitions(unsigned frontEnd = 0) {
        std::vector<std::string> words;
        for (const auto& a : FrontendBoard::instance().gatewayDemodulator(frontEnd)->takeAcquisitions()) {
            words.push_back(std::string(a.system == 2 ? "T2 " : "T ") + (a.blind ? "blind " : "direct ") +
                            std::to_string(a.bandwidthMHz));
        }
        return words;
    }

    static Sony2820TunerContext& context(ZAZ_TunerHandle handle) { return *static_cast<Sony2820TunerContext*>(handle); }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    ZAZ_TunerHandle m_tuner = nullptr;
};

TEST_F(Sony2820FrontEndTest, BothTunersLockAndDeliverOnTheParserBandAfterTheirIndex) {
    ZAZ_TunerHandle second = openTuner(1);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(0, FrontendBoard::instance().parserBandInput(1));
    EXPECT_EQ(1, FrontendBoard::instance().parserBandInput(2));
    RegisteredSink band1(1), band2(2);
    ZAZ_TuneToParams dvbT = tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0);
    dvbT.transmissionMode = ZAZ_TRANSMISSION_8K;
    dvbT.guardInterval = ZAZ_GUARD_1_8;
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1, 0, 7)));
    ASSERT_TRUE(quietTune(second, dvbT));
    EXPECT_EQ((std::vector<std::string>{"T2 direct 8"}), acquisitions(0));
    EXPECT_EQ((std::vector<std::string>{"T direct 7"}), acquisitions(1));
    EXPECT_TRUE(ZAZ_MaintainLock(m_tuner));
    EXPECT_TRUE(ZAZ_MaintainLock(second));
    ASSERT_TRUE(band1.waitFor(1, 60000));
    ASSERT_TRUE(band2.waitFor(1, 60000));
    EXPECT_EQ(0x100u, packetPid(band1.bytes().data()));
    EXPECT_EQ(0x200u, packetPid(band2.bytes().data()));
    EXPECT_EQ(0u, packetIndex(band1.bytes().data()));
}

TEST_F(Sony2820FrontEndTest, ATuneWhereNothingIsOnAirFailsAfterTheWholeStrategy) {
    EXPECT_FALSE(quietTune(m_tuner, tuneRequest(490000, ZAZ_BANDWIDTH_SEARCH, 0)));
    EXPECT_EQ((std::vector<std::string>{"T direct 7", "T direct 8", "T blind 7", "T blind 8", "T2 direct 7", "T2 blind 7",
                                        "T2 direct 8", "T2 blind 8"}),
              acquisitions());
    EXPECT_EQ(1u, context(m_tuner).lastRequest.searchFlag);
    EXPECT_FALSE(ZAZ_MaintainLock(m_tuner));
}

TEST_F(Sony2820FrontEndTest, ADvbTTuneGivesItsFftModeAndGuardAndFallsBackToBlindWhenThoseAreWrong) {
    ZAZ_TuneToParams request = tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0);
    request.transmissionMode = ZAZ_TRANSMISSION_8K;
    request.guardInterval = ZAZ_GUARD_1_8;
    EXPECT_TRUE(quietTune(m_tuner, request));
    EXPECT_EQ((std::vector<std::string>{"T direct 7"}), acquisitions());
    EXPECT_EQ(0u, context(m_tuner).lastRequest.searchFlag);

    request.guardInterval = ZAZ_GUARD_1_4;  // not what is on air
    EXPECT_TRUE(quietTune(m_tuner, request));
    EXPECT_EQ((std::vector<std::string>{"T direct 7", "T blind 7"}), acquisitions());
    EXPECT_EQ(1u, context(m_tuner).lastRequest.searchFlag);
}

TEST_F(Sony2820FrontEndTest, ThePlpNotOnAirGivesTheFirstOfTheList) {
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1, 0, 5)));
    EXPECT_EQ(3, context(m_tuner).lastRequest.plpId);
    uint16_t count = 0;
    ASSERT_TRUE(ZAZ_GetNumPLPs(m_tuner, &count));
    EXPECT_EQ(3, count);
    uint8_t one[2] = {0, 0xEE};
    EXPECT_EQ(3, ZAZ_GetPLPIds(m_tuner, one, 1, 0));
    EXPECT_EQ(3, one[0]);
    EXPECT_EQ(0xEE, one[1]);
}

TEST_F(Sony2820FrontEndTest, ADirectLockWhoseMerFilterFailsGoesOnWithABlindTuneAtTheSameBandwidth) {
    FrontendBoard::instance().gatewayDemodulator(0)->failReads(TerrDemodRegister::MER, 1);
    EXPECT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_SEARCH, 1, 0, 9)));
    EXPECT_EQ((std::vector<std::string>{"T2 direct 7", "T2 blind 7", "T2 direct 8", "T2 blind 8"}), acquisitions());
    EXPECT_EQ(3, context(m_tuner).lastRequest.plpId);  // blind: the first of the list
}

TEST_F(Sony2820FrontEndTest, TheTunerSitsOnItsGridAndTheStrengthIsItsReceivedLevel) {
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
    EXPECT_EQ(474001u, context(m_tuner).tuner.base.frequencyKHz);  // 3060 * 166667 Hz - 36 MHz
    EXPECT_EQ(474000u, FrontendBoard::instance().gridTuner(0)->rfState().frequencyKHz);

    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(90u, signal.quality);
    EXPECT_EQ(72u, signal.strength);  // -28 dBm
    EXPECT_EQ(5u, locked.transmissionMode);  // 32k
    EXPECT_EQ(5u, locked.guardInterval);     // 19/128
    EXPECT_EQ(8u, locked.t2PilotPattern);
    EXPECT_EQ(1u, locked.t2Miso);
    EXPECT_EQ(4660u, locked.cellId);
    EXPECT_EQ(ZAZ_NETWORK_TERRESTRIAL, locked.networkType);  // three PLPs: left as asked
}

TEST_F(Sony2820FrontEndTest, TheDvbTReportCarriesTheTpsAndTheStrengthStaysTheTunersWhenTheTpsCannotBeRead) {
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0, 1)));
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(70u, signal.quality);
    EXPECT_EQ(65u, signal.strength);
    EXPECT_EQ(ZAZ_NETWORK_DVBT, locked.networkType);
    EXPECT_EQ(ZAZ_CONSTELLATION_QAM16, locked.constellation);
    EXPECT_EQ(uint32_t(ZAZ_CODE_RATE_3_4), locked.codeRateHp);
    EXPECT_EQ(2u, locked.hierarchy);
    EXPECT_EQ(uint32_t(ZAZ_GUARD_1_8), locked.guardInterval);
    EXPECT_EQ(uint32_t(ZAZ_TRANSMISSION_8K), locked.transmissionMode);
    EXPECT_EQ(99u, locked.cellId);

    FrontendBoard::instance().gatewayDemodulator(0)->failReads(TerrDemodRegister::TPS, 2);
    signal = ZAZ_SignalParams{};
    EXPECT_FALSE(ZAZ_GetSignalInfo(m_tuner, &signal, &locked));
    EXPECT_EQ(70u, signal.quality);
    EXPECT_EQ(65u, signal.strength);
}

TEST_F(Sony2820FrontEndTest, ALostLockIdlesTheTunerAndTheNextTuneBringsItBack) {
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    ASSERT_TRUE(ZAZ_MaintainLock(m_tuner));
    FrontendBoard::instance().gatewayDemodulator(0)->hardwareReset();  // the demodulator loses everything
    EXPECT_FALSE(ZAZ_MaintainLock(m_tuner));
    EXPECT_FALSE(FrontendBoard::instance().gridTuner(0)->rfState().locked);  // idle
    EXPECT_TRUE(quietTune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    EXPECT_TRUE(ZAZ_MaintainLock(m_tuner));
}

// Reset finalises the kit; the index used to stay marked initialised, so that no later init
// brought it back and it tuned nothing until restart.
TEST_F(Sony2820FrontEndTest, AResetTunerComesBackAfterTheNextInit) {
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    ASSERT_TRUE(ZAZ_TunerClose(m_tuner));
    EXPECT_TRUE(ZAZ_TunerReset(0, ZAZ_NETWORK_TERRESTRIAL, 0));
    EXPECT_FALSE(ZAZ_TunerReset(0, ZAZ_NETWORK_TERRESTRIAL, 0));  // no longer initialised
    ZAZ_TunerHandle stale = openTuner(0);
    ASSERT_NE(nullptr, stale);
    EXPECT_FALSE(quietTune(stale, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));  // the kit is finalised
    ASSERT_TRUE(ZAZ_TunerClose(stale));

    ZAZ_TunerId id = {0, ZAZ_NETWORK_TERRESTRIAL, 0};
    ASSERT_TRUE(ZAZ_TunerInit(&id));
    ZAZ_TunerHandle reopened = openTuner(0);
    ASSERT_NE(nullptr, reopened);
    EXPECT_TRUE(quietTune(reopened, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
}

TEST_F(Sony2820FrontEndTest, AResetOfAnIndexBeyondTheTunersTouchesNothing) {
    I2cBus& bus = *FrontendBoard::instance().i2cChannel(FrontendBoard::FRONTEND_I2C_CHANNEL);
    uint64_t transfers = bus.transferCount();
    EXPECT_FALSE(ZAZ_TunerReset(0, ZAZ_NETWORK_TERRESTRIAL, 2));
    EXPECT_EQ(transfers, bus.transferCount());
}

TEST_F(Sony2820FrontEndTest, CloseKeepsTheSharedBusForTheOtherTunerAndAReopen) {
    ZAZ_TunerHandle second = openTuner(1);
    ASSERT_TRUE(ZAZ_TunerClose(m_tuner));
    EXPECT_FALSE(quietTune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));  // closed
    EXPECT_TRUE(quietTune(second, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    EXPECT_EQ(m_tuner, openTuner(0));
    EXPECT_TRUE(quietTune(m_tuner, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
    ZAZ_TunerCapabilities caps;
    memset(&caps, 0xAA, sizeof caps);
    EXPECT_TRUE(ZAZ_GetTunerCapabilities(m_tuner, &caps, 0, 0));
    EXPECT_EQ(0xAAAAAAAAu, caps.word[2]);  // filled with nothing
}

TEST(En4020Grid, ChannelNumbersAndTheFrequencyTheyGive) {
    struct Case {
        uint32_t kHz;
        int system;
        uint16_t channel;
        uint32_t gridKHz;
    };
    const Case cases[] = {{474000, 1, 8160, 474000}, {474000, 2, 3060, 474001}, {474000, 3, 3060, 474001},
                          {177500, 2, 1281, 177500}, {858000, 3, 5364, 858001}};
    for (const Case& c : cases) {
        uint16_t channel = 0;
        EXPECT_EQ(c.gridKHz, en4020_grid_frequency(c.kHz, c.system, &channel)) << c.kHz << " " << c.system;
        EXPECT_EQ(c.channel, channel);
    }
    EXPECT_EQ(0u, en4020_grid_frequency(474000, 4, nullptr));
}

// The level the fake tuner reports, and a bus that answers only the level reads.
int16_t s_fakeLevel = 0;
int fakeWrite(uint8_t, const uint8_t*, uint32_t, uint16_t) { return 0; }
int fakeRead(uint8_t, uint8_t* data, uint32_t size, uint16_t) {
    if (size != 2) return 1;
    data[0] = uint8_t(uint16_t(s_fakeLevel) >> 8);
    data[1] = uint8_t(s_fakeLevel);
    return 0;
}
int failingRead(uint8_t, uint8_t*, uint32_t, uint16_t) { return 1; }

TEST(En4020Rssi, TheLevelAsAPercentage) {
    TerrDemodI2c bus = {fakeRead, fakeWrite, nullptr, nullptr, nullptr, 0, 0, 0, nullptr};
    En4020TunerRecord record;
    ASSERT_EQ(0, entropic_EN4020_Create(0xC0, 24, &bus, 0, nullptr, &record));
    const struct {
        int16_t dBm;
        uint32_t percent;
    } cases[] = {{-120, 0}, {-101, 0}, {-100, 0}, {-35, 65}, {0, 100}, {3, 100}};
    for (const auto& c : cases) {
        s_fakeLevel = c.dBm;
        uint32_t percent = 99;
        EXPECT_EQ(0, entropic_EN4020_RSSI(&record.base, &percent));
        EXPECT_EQ(c.percent, percent) << c.dBm;
    }
    bus.read = failingRead;
    uint32_t percent = 99;
    EXPECT_EQ(0, entropic_EN4020_RSSI(&record.base, &percent));
    EXPECT_EQ(0u, percent);
    EXPECT_EQ(1, entropic_EN4020_Create(0xC0, 24, nullptr, 0, nullptr, &record));
}

}  // namespace

}  // namespace sony2820frontendtest
