// The satellite front-end test set on the DVB-S2 front-end model: the committed-switch byte the
// test tuning sends (read from the dish's log), the signal check and the tone switch.
#include "porting/system/zaz_satellite_test.h"
#include "tests/porting/tuners/SatelliteTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

namespace {

class SatelliteTestSetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("a.ts"), 100, 2000000, 10, 27000000, 0, 0, 0x101));
        m_root.writeHeadend("S 11000000 symbolrate=19636 polarisation=V position=19.2E file=a.ts\n");
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        zaz_tuner_set_sleep_for_test(skipWait);
        ASSERT_TRUE(startConfiguration(m_profiles, "DVBS2_Montage", FrontendBoard::FIT_SATELLITE_DEMODULATOR, 1));
        FrontendBoard::instance().dish().takeLog();
    }
    void TearDown() override { zaz_satellite_test_reset(); }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
};

}  // namespace

TEST_F(SatelliteTestSetTest, SwitchByteOfPortPolarisationAndBand) {
    struct Case {
        uint32_t frequency;
        int vertical;
        uint32_t port;
        uint8_t byte;
    } cases[] = {{12100000, 1, 1, 0xF1}, {12100000, 0, 2, 0xF7}, {11000000, 1, 1, 0xF0}, {11000000, 0, 4, 0xFE}};
    for (const Case& c : cases) EXPECT_EQ(c.byte, zaz_satellite_switch_byte(c.frequency, c.vertical, c.port));
}

TEST_F(SatelliteTestSetTest, TestTuningSendsTheCommittedSwitchCommand) {
    struct Case {
        int vertical;
        uint32_t port;
        const char* sent;
    } cases[] = {{1, 1, "diseqc E0 10 38 F1"}, {0, 2, "diseqc E0 10 38 F7"}};
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        tuneSatelliteTestChannel(12100000, 1500000, 0, 19636, c.vertical, c.port, 0, 0);
        testing::internal::GetCapturedStdout();
        std::vector<std::string> sent = entriesStarting(feedLog(0, false), "diseqc");
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(c.sent, sent.front());
        clearPreviousHandles();
    }
}

TEST_F(SatelliteTestSetTest, TheTestTransponderLocksAndTheToneFollowsTheFrontEnd) {
    RegisteredSink sink(0);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(tuneSatelliteTestChannel(11000000, 1250000, 0, 19636, 1, 1, 0, 0));
    testing::internal::GetCapturedStdout();
    EXPECT_TRUE(sink.waitFor(10, 60000));
    EXPECT_EQ(1, ZAZ_GetSignalQuality(11000000, 1250000, 0, 19636, 1, 1, 0, 0));
    EXPECT_EQ(1, ZAZ_Set22kHz(1));
    EXPECT_TRUE(FrontendBoard::instance().dish().feed(0).tone());
    EXPECT_EQ(1, ZAZ_Set22kHz(0));
    EXPECT_FALSE(FrontendBoard::instance().dish().feed(0).tone());
}

TEST_F(SatelliteTestSetTest, WithoutATestTunerTheChecksReportNothing) {
    EXPECT_EQ(0, ZAZ_GetSignalQuality(12100000, 0, 0, 19636, 1, 1, 0, 0));  // no test tuner yet
    int status = 0;
    EXPECT_EQ(0, checkTunerLNBOverload(0, &status, 0, 0));
}
