// Real frequency plans of the dtv-scan-tables package as the headend: a cable plan received by the
// cable front end, a country's terrestrial plan by each terrestrial front end; every multiplex a
// front end can receive locks with its own parameters and delivers its own stream.
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/ScanTable.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Puts a whole scan table on the simulated air and has front ends tune through it. putOnAir writes
// a headend file and a synthetic stream for each channel; the tests then request the channels in
// plan order and wait for the PID that belongs to the channel's index, so a lock on the wrong
// multiplex shows up as a missing PID. The broadcast and the board are shared singletons: the
// headend has to be loaded before the first tune, and a sink is registered by address on the
// parser band the front end feeds.
const char kCablePlan[] = QUOLT_SCAN_TABLES "/dvb-c/at-Kabel-Braunau";
const char kTerrestrialPlan[] = QUOLT_SCAN_TABLES "/dvb-t/ee-All";

class FrequencyPlanTest : public ::testing::Test {
protected:
    // Puts a plan on air, multiplex i carrying a stream on PID 0x100 + i.
    std::vector<ScanChannel> putOnAir(const char* plan) {
        std::vector<ScanChannel> channels = readScanTable(plan);
        std::string headend;
        for (size_t i = 0; i < channels.size(); ++i) {
            std::string file = "m" + std::to_string(i) + ".ts";
            // The PID follows the index: the 32 channels of the terrestrial plan use 0x100 to
            // 0x11F, so no two multiplexes share one. The checks here are EXPECT because gtest's
            // fatal ones need a function returning void.
            EXPECT_TRUE(writeSyntheticStream(m_root.broadcast(file), 100, 2000000, 10, 27000000, 0, 0, unsigned(0x100 + i)));
            headend += headendLine(channels[i], file);
        }
        m_root.writeHeadend(headend);
        EXPECT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt"))) << SimulatedBroadcast::instance().lastError();
        SimulatedBroadcast::instance().setLockDelayMs(0);
        return channels;
    }

    // Tunes every channel of the plan on tuner 0 and checks that those the front end can receive
    // lock and deliver their stream on its parser band.
    void receiveEach(const std::vector<ScanChannel>& channels, unsigned parserBand, bool receivesT2) {
        ZAZ_TunerHandle tuner = openTuner(0);
        // A fatal failure leaves receiveEach but not its caller, whose loop goes on with the next
        // front end.
        ASSERT_NE(nullptr, tuner);
        PidSink sink;
        FrontendBoard::instance().registerSink(parserBand, &sink);
        for (size_t i = 0; i < channels.size(); ++i) {
            SCOPED_TRACE(headendLine(channels[i], "m" + std::to_string(i) + ".ts"));
            // A T2 channel on a front end without T2 is still requested, and that tune must fail;
            // every other channel must lock.
            const bool receivable = !channels[i].isT2() || receivesT2;
            sink.clear();
            EXPECT_EQ(receivable, quietTune(tuner, planRequest(channels[i])));
            if (!receivable) continue;
            EXPECT_TRUE(ZAZ_MaintainLock(tuner));
            EXPECT_TRUE(sink.waitForPid(unsigned(0x100 + i), 10000));
        }
        // The board holds the address of a local, which must be withdrawn before returning. The
        // loop uses EXPECT checks, so a failed one still gets here.
        FrontendBoard::instance().registerSink(parserBand, nullptr);
    }

    // Destruction runs in reverse order: the profiles go first and the directory with the streams
    // last.
    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
};

TEST_F(FrequencyPlanTest, EveryMultiplexOfACablePlanLocksWithItsOwnParameters) {
    std::vector<ScanChannel> channels = putOnAir(kCablePlan);
    // Fixing the count keeps an empty or shortened plan from passing the loop below with nothing
    // checked.
    ASSERT_EQ(24u, channels.size());
    std::set<std::string> modulations, symbolRates;
    for (const ScanChannel& c : channels) {
        modulations.insert(c.get("MODULATION"));
        symbolRates.insert(c.get("SYMBOL_RATE"));
    }
    // The plan has to vary its parameters, or a front end stuck on one setting could pass.
    EXPECT_EQ(3u, modulations.size());
    EXPECT_EQ(4u, symbolRates.size());

    ASSERT_TRUE(startConfiguration(m_profiles, "DVBC_BcmInternal", FrontendBoard::FIT_CABLE_CHIP, 1));
    ZAZ_TunerHandle tuner = openTuner(0);
    ASSERT_NE(nullptr, tuner);
    PidSink sink;
    FrontendBoard::instance().registerSink(0, &sink);
    for (size_t i = 0; i < channels.size(); ++i) {
        SCOPED_TRACE(headendLine(channels[i], ""));
        bool locked = quietTune(tuner, planRequest(channels[i]));
        if (i == 0) {
            EXPECT_FALSE(locked) << "the first tune after start is made in 32-QAM";
            // The same request is repeated for channel 0 and must lock this time; later channels
            // get a single attempt.
            locked = quietTune(tuner, planRequest(channels[i]));
        }
        EXPECT_TRUE(locked);
        EXPECT_TRUE(sink.waitForPid(unsigned(0x100 + i), 10000));
        ZAZ_SignalParams signal = {};
        ZAZ_TuneToParams inUse = {};
        ASSERT_TRUE(ZAZ_GetSignalInfo(tuner, &signal, &inUse));
        // The table counts symbols per second and the report thousands: 6900000 in the table
        // compares as 6900.
        EXPECT_EQ(channels[i].number("SYMBOL_RATE") / 1000, inUse.symbolRate);
        EXPECT_EQ(planRequest(channels[i]).constellation, inUse.constellation);
    }
    FrontendBoard::instance().registerSink(0, nullptr);
}

TEST_F(FrequencyPlanTest, EachTerrestrialFrontEndReceivesACountrysPlan) {
    std::vector<ScanChannel> channels = putOnAir(kTerrestrialPlan);
    ASSERT_EQ(32u, channels.size());
    const struct {
        const char* configuration;
        FrontendBoard::Fitting fitting;
        unsigned parserBand;
        bool receivesT2;
    } frontEnds[] = {
        {"DVBT2_SonyMaxlinear", FrontendBoard::FIT_TERRESTRIAL_SILICON_TUNERS, 0, true},
        {"DVBT2_SonyEntropic", FrontendBoard::FIT_TERRESTRIAL_GATEWAY_TUNERS, 1, true},
        {"DVBT2_bcm3461", FrontendBoard::FIT_TERRESTRIAL_CHIP, 0, true},
        {"DVBT_RenesasMaxlinear", FrontendBoard::FIT_TERRESTRIAL_FIRMWARE, 0, false},
    };
    for (const auto& frontEnd : frontEnds) {
        SCOPED_TRACE(frontEnd.configuration);
        TunerLayerReset reset;
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        // Waits are shortened rather than dropped, in whole milliseconds: 250 becomes 2, and
        // anything under 100 becomes 0.
        upd6154x_set_sleep_for_test([](unsigned milliseconds) { ZIDAD_Sleep(milliseconds / 100); });
        // m_profiles outlives the loop, so the previous round's profile is dropped before the next
        // configuration is attached.
        m_profiles.clear();
        ASSERT_TRUE(startConfiguration(m_profiles, frontEnd.configuration, frontEnd.fitting, 1));
        receiveEach(channels, frontEnd.parserBand, frontEnd.receivesT2);
    }
}

}  // namespace
