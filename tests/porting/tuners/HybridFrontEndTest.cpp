// The hybrid configurations: the internal satellite front end on index 0 and a terrestrial one on
// index 1, each reached by its own hybrid handle; close, the PLP operations and the tuner error
// forwarded by handle.
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/SatelliteTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Runs two front ends behind one configuration and checks that the handle alone decides which of
// them a call reaches. SetUp puts a T2, a T and an S multiplex on air, each with its own PID, and
// start() brings up a configuration and opens index 0 as satellite and index 1 as terrestrial. The
// tests then act on one handle and look at the chip models, the dish log or the other handle for
// side effects. SetUp's headend and sleep hooks must be in place before start(), and a test that
// skips start() has to initialise the indexes itself.
class HybridFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t2.ts"), 100, 2000000, 10, 27000000, 0, 0, 0x201));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t.ts"), 100, 2000000, 10, 27000000, 0, 0, 0x202));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("s.ts"), 100, 2000000, 10, 27000000, 0, 0, 0x203));
        // The three PLP ids of the T2 multiplex are what the PLP test expects back, in this order.
        m_root.writeHeadend("T2 474000 bandwidth=8 plp=3,7,9 file=t2.ts\n"
                            "T 506000 bandwidth=8 file=t.ts\n"
                            "S 11303000 symbolrate=27500 polarisation=V position=19.2E file=s.ts\n");
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt"))) << SimulatedBroadcast::instance().lastError();
        SimulatedBroadcast::instance().setLockDelayMs(0);
        zaz_tuner_set_sleep_for_test(skipWait);
        // The upd6154x code has a sleep hook of its own, so replacing the tuner layer's hook alone
        // would leave its waits in place.
        upd6154x_set_sleep_for_test([](unsigned) {});
    }

    // Starts a hybrid configuration and opens both indexes.
    void start(const std::string& configuration, FrontendBoard::Fitting fitting) {
        ASSERT_TRUE(startConfiguration(m_profiles, configuration, fitting, 2));
        TunerOpenParams satellite = satelliteOpen(0, 13, 0);
        m_satellite = ZAZ_TunerOpen(&satellite);
        TunerOpenParams terrestrial = openRequest(1);
        m_terrestrial = ZAZ_TunerOpen(&terrestrial);
        ASSERT_NE(nullptr, m_satellite);
        ASSERT_NE(nullptr, m_terrestrial);
        // Two equal handles would make every later check of one index against the other
        // meaningless.
        ASSERT_NE(m_satellite, m_terrestrial);
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    // Both handles stay null until start() has opened them; OnlyInitialisedIndexesOpen never calls
    // it and uses neither.
    ZAZ_TunerHandle m_satellite = nullptr;
    ZAZ_TunerHandle m_terrestrial = nullptr;
};

TEST_F(HybridFrontEndTest, EachIndexReachesItsOwnFrontEnd) {
    start("Hybrid_BcmInternalS2_Sony2837TC", FrontendBoard::FIT_HYBRID_SILICON);
    {
        PidSinkOf sink(1);
        EXPECT_TRUE(quietTune(m_terrestrial, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
        EXPECT_TRUE(sink.waitForPid(0x201, 10000));
    }
    EXPECT_TRUE(FrontendBoard::instance().chipSatelliteDemodulator(0)->takeTunes().empty());
    // Taking the list also empties it, so the later check for an empty list covers just the
    // satellite tune.
    EXPECT_EQ(1u, FrontendBoard::instance().demodulator(1)->takeAcquisitions().size());
    EXPECT_TRUE(ZAZ_MaintainLock(m_terrestrial));

    DiseqcList list;
    list.add(committedPort(1));
    TunerOpenParams satellite = satelliteOpen(0, 13, 0, list.first());
    // Index 0 is opened again without a close, this time to hand over a DiSEqC list; the handle
    // must stay the same.
    ASSERT_EQ(m_satellite, ZAZ_TunerOpen(&satellite));
    {
        PidSinkOf sink(0);
        EXPECT_TRUE(quietTune(m_satellite, satelliteRequest(11303000, 1, 27500)));
        EXPECT_TRUE(sink.waitForPid(0x203, 10000));
    }
    // The satellite front end's commands went out through the hybrid's DiSEqC slot.
    EXPECT_EQ(std::vector<std::string>{"diseqc E0 10 38 F0"}, entriesStarting(feedLog(0, false), "diseqc"));
    EXPECT_TRUE(FrontendBoard::instance().demodulator(1)->takeAcquisitions().empty());
    EXPECT_TRUE(ZAZ_MaintainLock(m_satellite));
    // The terrestrial lock has to survive the satellite front end's reopen and tune.
    EXPECT_TRUE(ZAZ_MaintainLock(m_terrestrial));

    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_terrestrial, &signal, &locked));
    EXPECT_EQ(474000u, locked.frequency);
    // The same structs are filled again, so the frequency must change from 474000 to 11303000 with
    // nothing but the handle differing.
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_satellite, &signal, &locked));
    EXPECT_EQ(11303000u, locked.frequency);
}

TEST_F(HybridFrontEndTest, TheTerrestrialIndexTakesItsNetworkTypeAndHasNoLnb) {
    start("Hybrid_BcmInternalS2_Sony2837TC", FrontendBoard::FIT_HYBRID_SILICON);
    ZAZ_SetTunerNetworkType(m_terrestrial, ZAZ_NETWORK_DVBT2);
    ZAZ_TuneToParams t2 = tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1);
    t2.networkType = ZAZ_NETWORK_DVBT2;
    EXPECT_TRUE(quietTune(m_terrestrial, t2));

    // Discards the entries made by opening and tuning, so that the empty log expected below speaks
    // for the LNB calls alone.
    FrontendBoard::instance().dish().takeLog();
    ZAZ_SetLNBVoltage(m_terrestrial, 18);
    int status = 0;
    FrontendBoard::instance().lnbSupply(0)->setOverload(true);
    // The overload is real on supply 0, yet the terrestrial handle must not report it; the
    // satellite handle does further down.
    EXPECT_FALSE(ZAZ_GetTunerLNBOverloadStatus(m_terrestrial, &status, 0, 0));
    EXPECT_TRUE(FrontendBoard::instance().dish().takeLog().empty());
    // The byte still stands for 13 V from the satellite open. Had the 18 V request got through,
    // bit 0x08 would be set, as in 0x4C.
    EXPECT_EQ(0x44, FrontendBoard::instance().lnbSupply(0)->controlByte());

    // The tuner error comes from the front end of the handle's index.
    ZAZ_TunerError error = 7;
    ASSERT_TRUE(ZAZ_GetTunerErrorStatus(m_terrestrial, &error));
    EXPECT_EQ(ZAZ_TUNER_NO_ERROR, error);
    // Preset again, because the previous call's result would otherwise still be there if this call
    // wrote nothing.
    error = 7;
    ASSERT_TRUE(ZAZ_GetTunerErrorStatus(m_satellite, &error));
    EXPECT_EQ(ZAZ_TUNER_LNB_OVERLOAD, error);
    EXPECT_TRUE(ZAZ_GetTunerLNBOverloadStatus(m_satellite, &status, 0, 0));

    ZAZ_TunerCapabilities caps = {};
    ASSERT_TRUE(ZAZ_GetTunerCapabilities(m_terrestrial, &caps, 0, 0));
    EXPECT_EQ(ZAZ_NETWORK_DVBT | ZAZ_NETWORK_DVBC | ZAZ_NETWORK_DVBT2, caps.word[2]);
    ASSERT_TRUE(ZAZ_GetTunerCapabilities(m_satellite, &caps, 0, 0));
    // caps still holds the terrestrial answer at this point, so the satellite call has to
    // overwrite the word to pass.
    EXPECT_EQ(0x22u, caps.word[2]);
}

TEST_F(HybridFrontEndTest, ATerrestrialPlpListComesThroughTheHybrid) {
    start("Hybrid_BcmInternalS2_Sony2837TC", FrontendBoard::FIT_HYBRID_SILICON);
    ASSERT_TRUE(quietTune(m_terrestrial, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
    uint16_t count = 0;
    ASSERT_TRUE(ZAZ_GetNumPLPs(m_terrestrial, &count));
    EXPECT_EQ(3u, count);
    uint8_t ids[8] = {};
    // The return value is the number of ids written, not a success flag; the count from the call
    // before is passed as the limit.
    EXPECT_EQ(3, ZAZ_GetPLPIds(m_terrestrial, ids, count, 0));
    EXPECT_EQ((std::vector<uint8_t>{3, 7, 9}), std::vector<uint8_t>(ids, ids + 3));

    // The satellite index has no PLPs.
    count = 5;
    EXPECT_FALSE(ZAZ_GetNumPLPs(m_satellite, &count));
    // No ids come back although the buffer has room for 8.
    EXPECT_EQ(0, ZAZ_GetPLPIds(m_satellite, ids, 8, 0));
}

TEST_F(HybridFrontEndTest, ACloseAndReopenOfTheTerrestrialIndexKeepsItTuning) {
    start("Hybrid_BcmInternalS2_Sony2837TC", FrontendBoard::FIT_HYBRID_SILICON);
    // As the tuner controller does when the antenna configuration changes.
    EXPECT_TRUE(ZAZ_TunerClose(m_terrestrial));
    // The hybrid handle wraps the front end's own context in subHandle. The casts hold because
    // this configuration puts the Sony front end on index 1, and the context is read after the
    // close, so closing must not free it.
    Sony2837TunerContext* sony = static_cast<Sony2837TunerContext*>(static_cast<HybridTunerHandle*>(m_terrestrial)->subHandle);
    EXPECT_EQ(0, sony->open);
    TunerOpenParams again = openRequest(1);
    ASSERT_EQ(m_terrestrial, ZAZ_TunerOpen(&again));
    // The reopen must take up the same context again instead of making a second one.
    EXPECT_EQ(sony, static_cast<HybridTunerHandle*>(m_terrestrial)->subHandle);
    EXPECT_TRUE(quietTune(m_terrestrial, tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1)));
    EXPECT_TRUE(ZAZ_TunerClose(m_satellite));
}

TEST_F(HybridFrontEndTest, OnlyInitialisedIndexesOpen) {
    FrontendBoard::instance().fit(FrontendBoard::FIT_HYBRID_SILICON);
    // The profile names two front ends but only index 0 is initialised below. Index 1 is therefore
    // configured yet not ready, and index 2 lies outside the configuration; both opens must give
    // null.
    ASSERT_TRUE(m_profiles.attach(hardwareProfileNaming("Hybrid_BcmInternalS2_Sony2837TC", 2)));
    ZAZ_TunerId id = {0, ZAZ_NETWORK_SATELLITE, 0};
    // Keeps what the initialisation prints out of the test's output; the text itself is not
    // checked.
    testing::internal::CaptureStdout();
    ASSERT_TRUE(ZAZ_TunerInit(&id));
    testing::internal::GetCapturedStdout();
    TunerOpenParams terrestrial = openRequest(1);
    EXPECT_EQ(nullptr, ZAZ_TunerOpen(&terrestrial));
    TunerOpenParams third = openRequest(2);
    EXPECT_EQ(nullptr, ZAZ_TunerOpen(&third));
    ZAZ_TunerId thirdId = {0, ZAZ_NETWORK_TERRESTRIAL, 2};
    // Index 2 is refused at initialisation as well, not just at open.
    EXPECT_FALSE(ZAZ_TunerInit(&thirdId));
    // These three calls take no handle and must succeed even with one index initialised.
    EXPECT_TRUE(ZAZ_SetLnbConfig(3, 0, 0, 0));
    EXPECT_TRUE(ZAZ_SetAntennaVoltage(13));
    EXPECT_TRUE(ZAZ_TunerReset(0, 0, 1));
}

TEST_F(HybridFrontEndTest, TheRenesasHybridTunesBothHalves) {
    start("Hybrid_BcmInternalS2_RenesasT", FrontendBoard::FIT_HYBRID_FIRMWARE);
    {
        PidSinkOf sink(0);  // the DVB-T front end routes its input band to parser band 0
        EXPECT_TRUE(quietTune(m_terrestrial, tuneRequest(506000, ZAZ_BANDWIDTH_8MHZ, 0)));
        EXPECT_TRUE(sink.waitForPid(0x202, 10000));
    }
    EXPECT_TRUE(ZAZ_MaintainLock(m_terrestrial));
    // No sink listens here, so for the satellite half this test checks the lock and not the
    // stream.
    EXPECT_TRUE(quietTune(m_satellite, satelliteRequest(11303000, 1, 27500)));
    EXPECT_TRUE(ZAZ_MaintainLock(m_satellite));
    EXPECT_TRUE(ZAZ_MaintainLock(m_terrestrial));
    uint16_t count = 5;
    EXPECT_FALSE(ZAZ_GetNumPLPs(m_terrestrial, &count));  // DVB-T: none
    // The call fails but still writes its output: the preset 5 must become 0.
    EXPECT_EQ(0u, count);
    BcmS2TuningParams tuning = {};
    // This call has no handle to choose by, and must answer for the satellite half: 11303000, not
    // the 506000 of the terrestrial tune.
    EXPECT_EQ(1, ZAZ_GetTuningParams(&tuning, 0, 0, 0));
    EXPECT_EQ(11303000u, tuning.frequency);
}

}  // namespace
