// The DVB-S2 front end of "DVBS2_BcmInternal" on the chip's satellite demodulator models: the LNB
// arithmetic, voltage and tone, the mode plan and its polls, DiSEqC with tone bursts, confirmation
// and single-cable back-off, the LNB supply bytes of each tuner's controller and the signal
// report, read from the dish's log and the chip models.
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/SatelliteTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace bcmsatellitefrontendtest {

namespace {

using Log = std::vector<std::string>;

const char kHeadend[] =
    "S2 11778000 symbolrate=27500 polarisation=V position=19.2E modulation=8psk strength=68 quality=68 file=a.ts\n"
    "S 10714000 symbolrate=22000 polarisation=H position=19.2E file=b.ts\n"
    "S2 12012000 symbolrate=29700 polarisation=V position=19.2E modulation=qpsk file=c.ts\n"
    "S 11303000 symbolrate=27500 polarisation=V position=19.2E quality=90 file=b.ts\n";

class BcmSatelliteFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* files[] = {"a.ts", "b.ts", "c.ts"};
        for (unsigned i = 0; i < 3; ++i) {
            ASSERT_TRUE(writeSyntheticStream(m_root.broadcast(files[i]), 100, 2000000, 10, 27000000, 0, 0, 0x101 + i));
        }
        putOnAir("");
        zaz_tuner_set_sleep_for_test(noteWait);
        ASSERT_TRUE(startConfiguration(m_profiles, "DVBS2_BcmInternal", FrontendBoard::FIT_SATELLITE_CHIP, 2));
        FrontendBoard::instance().dish().takeLog();
    }

    // The test headend with a dish line.
    void putOnAir(const std::string& dish) {
        m_root.writeHeadend(dish + kHeadend);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt"))) << SimulatedBroadcast::instance().lastError();
        SimulatedBroadcast::instance().setLockDelayMs(0);
    }

    ZAZ_TunerHandle open(uint32_t index, DiseqcCommand* list = nullptr) {
        TunerOpenParams params = satelliteOpen(index, 13, 0, list);
        ZAZ_TunerHandle handle = ZAZ_TunerOpen(&params);
        FrontendBoard::instance().dish().takeLog();
        return handle;
    }

    static ChipSatelliteDemodulator& chip(unsigned index) { return *FrontendBoard::instance().chipSatelliteDemodulator(index); }

    static std::vector<int> modesOf(const std::vector<ChipSatelliteSettings>& tunes) {
        std::vector<int> modes;
        for (const ChipSatelliteSettings& tune : tunes) modes.push_back(tune.mode);
        return modes;
    }

    static unsigned count(const Log& log, const std::string& text) { return unsigned(std::count(log.begin(), log.end(), text)); }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
};

TEST_F(BcmSatelliteFrontEndTest, AUniversalLnbTunesEachBandThroughItsOscillator) {
    ZAZ_TunerHandle tuner = open(0);
    ZAZ_TuneToParams high = satelliteRequest(11778000, 1, 27500, ZAZ_NETWORK_SATELLITE, ZAZ_CONSTELLATION_8PSK);
    EXPECT_TRUE(quietTune(tuner, high));
    ZAZ_TuneToParams low = satelliteRequest(10714000, 0, 22000);
    EXPECT_TRUE(quietTune(tuner, low));
    std::vector<ChipSatelliteSettings> tunes = chip(0).takeTunes();
    ASSERT_EQ(2u, tunes.size());
    EXPECT_EQ(1178000000u, tunes[0].frequencyHz);
    EXPECT_TRUE(tunes[0].highBand);
    EXPECT_EQ(CHIP_SAT_DVBS2_8PSK, tunes[0].mode);
    EXPECT_EQ(27500000u, tunes[0].symbolRate);
    EXPECT_EQ(964000000u, tunes[1].frequencyHz);
    EXPECT_FALSE(tunes[1].highBand);
    EXPECT_EQ(CHIP_SAT_DVBS, tunes[1].mode);
    // 18 V and no tone for the horizontal low-band transponder.
    EXPECT_EQ(18u, FrontendBoard::instance().dish().feed(0).volts());
    EXPECT_FALSE(FrontendBoard::instance().dish().feed(0).tone());

    // The tone follows the request's tone word, not the band: without it the high band is not
    // received, although the IF is worked out through the high oscillator.
    high.tone22kHz = 0;
    EXPECT_FALSE(quietTune(tuner, high));
    EXPECT_EQ(1178000000u, chip(0).takeTunes().at(0).frequencyHz);
    EXPECT_FALSE(FrontendBoard::instance().dish().feed(0).tone());
}

TEST_F(BcmSatelliteFrontEndTest, AnIfOutsideTheTunersRangeIsNotTuned) {
    ZAZ_TunerHandle tuner = open(0);
    ZAZ_TuneToParams below = satelliteRequest(10650000, 0, 22000);  // 900 MHz through the low oscillator
    ZAZ_TuneToParams above = satelliteRequest(10714000, 0, 22000, ZAZ_NETWORK_SATELLITE, ZAZ_CONSTELLATION_QPSK, 0);
    above.intermediateFrequency = 2200000;
    for (ZAZ_TuneToParams* params : {&below, &above}) {
        EXPECT_FALSE(quietTune(tuner, *params));
        EXPECT_TRUE(chip(0).takeTunes().empty());
        EXPECT_TRUE(feedLog(0).empty());
    }
}

TEST_F(BcmSatelliteFrontEndTest, AFailingTunePollsAsOftenAsItsSymbolRateSays) {
    ZAZ_TunerHandle tuner = open(0);
    const struct {
        uint32_t symbolRate;
        unsigned polls;
        uint32_t chipSymbolRate;
    } cases[] = {{27500, 50, 27500000}, {5000, 50, 5000000}, {2000, 200, 2000000}, {0, 50, 22000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbolRate);
        ZAZ_TuneToParams params = satelliteRequest(10900000, 0, c.symbolRate);
        EXPECT_FALSE(quietTune(tuner, params));
        EXPECT_EQ(c.polls, count(feedLog(0), "sleep 20"));
        EXPECT_EQ(c.chipSymbolRate, chip(0).takeTunes().at(0).symbolRate);
    }
}

TEST_F(BcmSatelliteFrontEndTest, ADvbS2RequestTriesEachModeAndReportsTheOneThatLocked) {
    ZAZ_TunerHandle tuner = open(0);
    const struct {
        uint32_t frequency;
        uint32_t symbolRate;
        std::vector<int> modes;
        uint32_t reported;
    } cases[] = {
        {12012000, 29700, {CHIP_SAT_DVBS, CHIP_SAT_DVBS2_8PSK, CHIP_SAT_DVBS2_QPSK}, 3},
        {11778000, 27500, {CHIP_SAT_DVBS, CHIP_SAT_DVBS2_8PSK}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        ZAZ_TuneToParams params = satelliteRequest(c.frequency, 1, c.symbolRate, ZAZ_NETWORK_DVBS2, ZAZ_CONSTELLATION_QPSK);
        EXPECT_TRUE(quietTune(tuner, params));
        EXPECT_EQ(c.modes, modesOf(chip(0).takeTunes()));
        ZAZ_SignalParams signal = {};
        ZAZ_TuneToParams locked = {};
        ASSERT_TRUE(ZAZ_GetSignalInfo(tuner, &signal, &locked));
        EXPECT_EQ(c.reported, locked.constellation);
    }

    // A DVB-S request in DVB-S mode only: one attempt, which the DVB-S2 transponder refuses.
    ZAZ_TuneToParams dvbs = satelliteRequest(12012000, 1, 29700);
    EXPECT_FALSE(quietTune(tuner, dvbs));
    EXPECT_EQ(std::vector<int>{CHIP_SAT_DVBS}, modesOf(chip(0).takeTunes()));
    // Searching: three attempts, reported 10 until one locks.
    dvbs.searchFlag = 1;
    EXPECT_TRUE(quietTune(tuner, dvbs));
    EXPECT_EQ(3u, chip(0).takeTunes().size());
}

TEST_F(BcmSatelliteFrontEndTest, ACommandListIsSentUntilALockConfirmsIt) {
    DiseqcList list;
    list.add(committedPort(1));
    ZAZ_TunerHandle tuner = open(0, list.first());
    ZAZ_TuneToParams params = satelliteRequest(11303000, 1, 27500);
    EXPECT_TRUE(quietTune(tuner, params));
    Log log = feedLog(0);
    EXPECT_EQ(Log{"diseqc E0 10 38 F0"}, entriesStarting(log, "diseqc"));
    // The tone off and 15 ms before the commands, DiSEqC mode for each, 100 ms after.
    auto message = std::find(log.begin(), log.end(), "diseqc E0 10 38 F0");
    EXPECT_EQ((Log{"lnb 04", "sleep 15", "lnb 44"}), Log(message - 3, message));
    EXPECT_EQ("sleep 100", *(message + 1));

    // Confirmed: the same list is not sent again.
    EXPECT_TRUE(quietTune(tuner, params));
    EXPECT_TRUE(entriesStarting(feedLog(0), "diseqc").empty());
    // A tune that fails ends the confirmation; the next tune sends the list again.
    ZAZ_TuneToParams nowhere = satelliteRequest(10900000, 1, 27500);
    EXPECT_FALSE(quietTune(tuner, nowhere));
    EXPECT_TRUE(entriesStarting(feedLog(0), "diseqc").empty());
    EXPECT_TRUE(quietTune(tuner, params));
    EXPECT_EQ(Log{"diseqc E0 10 38 F0"}, entriesStarting(feedLog(0), "diseqc"));
}

TEST_F(BcmSatelliteFrontEndTest, ASingleByteNodeAfterACommandIsItsToneBurst) {
    const struct {
        uint8_t burstByte;
        const char* burst;
        Dish::Input input;
    } cases[] = {{0xFF, "burst B", Dish::BURST_B}, {0x00, "burst A", Dish::BURST_A}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.burst);
        DiseqcList list;
        list.add(committedPort(2)).add({c.burstByte}).add(committedPort(3));
        ZAZ_TunerHandle tuner = open(0);
        EXPECT_TRUE(ZAZ_SendDiseqcCommands(tuner, list.first()));
        Log log = feedLog(0, false);
        log.erase(std::remove_if(log.begin(), log.end(), [](const std::string& text) { return text.compare(0, 3, "lnb") == 0; }),
                  log.end());
        // The node of one byte ends the list.
        EXPECT_EQ((Log{"diseqc E0 10 38 F4", c.burst}), log);
        EXPECT_EQ(c.input, FrontendBoard::instance().dish().feed(0).switchInput());
    }
    // A list that starts with a single byte sends nothing and succeeds.
    DiseqcList single;
    single.add({0xFF});
    EXPECT_TRUE(ZAZ_SendDiseqcCommands(zaz_get_tuner_handle(0), single.first()));
    EXPECT_TRUE(feedLog(0, false).empty());
}

TEST_F(BcmSatelliteFrontEndTest, ACommandTheChipRefusesTenTimesIsNotReportedAsSent) {
    DiseqcList list;
    list.add(committedPort(2));
    ZAZ_TunerHandle tuner = open(0);
    chip(0).failDiseqcSends(10);
    EXPECT_FALSE(ZAZ_SendDiseqcCommands(tuner, list.first()));
    Log log = feedLog(0);
    EXPECT_TRUE(entriesStarting(log, "diseqc").empty());
    EXPECT_EQ(9u + 1u, count(log, "sleep 100"));  // nine retries 100 ms apart, and 100 ms after

    chip(0).failDiseqcSends(9);
    EXPECT_TRUE(ZAZ_SendDiseqcCommands(tuner, list.first()));
    EXPECT_EQ(Log{"diseqc E0 10 38 F4"}, entriesStarting(feedLog(0), "diseqc"));

    DiseqcList tooLong;
    tooLong.add({0xE0, 0x10, 0x38, 0xF0}).add({1, 2, 3, 4, 5, 6, 7});
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZAZ_SendDiseqcCommands(tuner, tooLong.first()));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Exceeded DISEQ command size!"));
}

TEST_F(BcmSatelliteFrontEndTest, EachTunersControllerKeepsItsOwnControlByte) {
    ZAZ_TunerHandle first = open(0);
    ZAZ_TunerHandle second = open(1);
    ASSERT_NE(first, second);
    // Tuner 1 on a vertical high-band transponder: 13 V and the tone on its controller.
    ZAZ_TuneToParams high = satelliteRequest(12012000, 1, 29700, ZAZ_NETWORK_SATELLITE, 3);
    EXPECT_TRUE(quietTune(second, high));
    EXPECT_TRUE(FrontendBoard::instance().dish().feed(1).tone());
    FrontendBoard::instance().dish().takeLog();

    // An LNB call for tuner 0 writes tuner 0's own state to its own controller.
    ZAZ_SetLNBVoltage(first, 18);
    EXPECT_EQ((Log{"lnb 44", "lnb 44", "lnb 5C"}), feedLog(0, false));
    EXPECT_FALSE(FrontendBoard::instance().dish().feed(0).tone());
    EXPECT_EQ(18u, FrontendBoard::instance().dish().feed(0).volts());
    EXPECT_TRUE(feedLog(1, false).empty());
    EXPECT_EQ(0x74, FrontendBoard::instance().lnbSupply(1)->controlByte());
    EXPECT_TRUE(ZAZ_MaintainLock(second));
}

TEST_F(BcmSatelliteFrontEndTest, TheSignalReportFollowsTheCarrier) {
    ZAZ_TunerHandle tuner = open(0);
    // 2 MHz above the transponder: locked, reported where the carrier is.
    ZAZ_TuneToParams params = satelliteRequest(11780000, 1, 27500, ZAZ_NETWORK_SATELLITE, ZAZ_CONSTELLATION_8PSK);
    params.satPassThrough = 77;
    ASSERT_TRUE(quietTune(tuner, params));
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    ASSERT_TRUE(ZAZ_GetSignalInfo(tuner, &signal, &locked));
    EXPECT_EQ(68u, signal.quality);
    EXPECT_EQ(68u, signal.strength);
    EXPECT_EQ(11778000u, locked.frequency);
    EXPECT_EQ(1178000u, locked.intermediateFrequency);
    EXPECT_EQ(1u, locked.tone22kHz);
    EXPECT_EQ(27500u, locked.satSymbolRate);
    EXPECT_EQ(1u, locked.satPolarisation);
    EXPECT_EQ(2u, locked.constellation);

    BcmS2TuningParams tuning = {};
    ASSERT_EQ(1, ZAZ_GetTuningParams(&tuning, 0, 0, 0));
    EXPECT_EQ(10600000u, tuning.oscillatorKHz);
    EXPECT_EQ(1u, tuning.lnbKind);
    EXPECT_EQ(1u, tuning.tone);
    EXPECT_EQ(1u, tuning.polarisation);
    EXPECT_EQ(77u, tuning.passThrough);
    EXPECT_EQ(11780000u, tuning.frequency);
    EXPECT_EQ(27500u, tuning.symbolRate);

    // The LNB switched to 18 V: the vertical transponder is gone.
    ZAZ_SetLNBVoltage(tuner, 18);
    EXPECT_FALSE(ZAZ_MaintainLock(tuner));
    ASSERT_TRUE(ZAZ_GetSignalInfo(tuner, &signal, &locked));
    EXPECT_EQ(0u, signal.quality);
    EXPECT_EQ(20u, signal.strength);  // the AGC at full gain
}

TEST_F(BcmSatelliteFrontEndTest, TheChipsFiguresReadAsTheHeadendsStrengthAndQuality) {
    // The readings of the front end's figures.
    EXPECT_EQ(68u, bcm_s2_quality(1000 * 256 / 100));
    EXPECT_EQ(68u, bcm_s2_strength(-48));
    EXPECT_EQ(20u, bcm_s2_strength(-56));
    EXPECT_EQ(44u, bcm_s2_strength(-52));
    EXPECT_EQ(80u, bcm_s2_strength(-45));
    EXPECT_EQ(100u, bcm_s2_strength(-35));

    // Every quality, at any frequency the tuner takes, and the strengths the readings allow.
    for (unsigned quality = 0; quality <= 100; ++quality) {
        const uint32_t snr = ChipSatelliteDemodulator::snrForQuality(quality);
        EXPECT_EQ(quality, bcm_s2_quality(uint32_t(uint64_t(snr) * 256 / 100))) << quality;
    }
    const struct {
        unsigned headend;
        unsigned shown;
    } strengths[] = {{0, 20}, {20, 20}, {44, 44}, {50, 52}, {68, 68}, {75, 76}, {80, 80}, {90, 90}, {98, 98}, {100, 100}};
    for (uint32_t frequencyHz : {950000000u, 1420000000u, 2150000000u}) {
        for (const auto& s : strengths) {
            const uint32_t agc = ChipSatelliteDemodulator::agcForStrength(s.headend, frequencyHz);
            EXPECT_EQ(s.shown, bcm_s2_strength(bcm_s2_input_power(frequencyHz, agc))) << s.headend << " at " << frequencyHz;
        }
    }
}

TEST_F(BcmSatelliteFrontEndTest, OverloadCountsOnlyWithTheSupplyOn) {
    ZAZ_TunerHandle tuner = open(0);
    FrontendBoard::instance().lnbSupply(0)->setOverload(true);
    ZAZ_SetLNBVoltage(tuner, 0);
    int status = 0;
    ZAZ_TunerError error = 7;
    EXPECT_FALSE(ZAZ_GetTunerLNBOverloadStatus(tuner, &status, 0, 0));
    EXPECT_FALSE(ZAZ_GetTunerErrorStatus(tuner, &error));
    EXPECT_EQ(ZAZ_TUNER_NO_ERROR, error);

    ZAZ_SetLNBVoltage(tuner, 13);
    EXPECT_TRUE(ZAZ_GetTunerLNBOverloadStatus(tuner, &status, 0, 0));
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ZAZ_GetTunerErrorStatus(tuner, &error));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("ZAZ_tuner_error_antenna_overload"));
    EXPECT_EQ(ZAZ_TUNER_LNB_OVERLOAD, error);
    EXPECT_FALSE(ZAZ_GetTunerLNBOverloadStatus(zaz_get_tuner_handle(1), &status, 0, 0));  // never opened

    // A reference board has no overload detection.
    FrontendBoard::instance().setEnvironment("ref_board", "1");
    EXPECT_FALSE(ZAZ_GetTunerLNBOverloadStatus(tuner, &status, 0, 0));
}

TEST_F(BcmSatelliteFrontEndTest, TheLnbConfigurationNumberGoesIntoTheTuningParameters) {
    ZAZ_TunerHandle tuner = open(0);
    EXPECT_TRUE(ZAZ_SetLnbConfig(5, 0, 0, 0));
    ZAZ_TuneToParams params = satelliteRequest(10714000, 0, 22000);
    EXPECT_TRUE(quietTune(tuner, params));
    BcmS2TuningParams tuning = {};
    ZAZ_GetTuningParams(&tuning, 0, 0, 0);
    EXPECT_EQ(5u, tuning.lnbConfig);
    EXPECT_EQ(9750000u, tuning.oscillatorKHz);
    EXPECT_TRUE(ZAZ_SetLnbConfig(9, 0, 0, 0));  // not a configuration: the record keeps 5
    EXPECT_TRUE(quietTune(tuner, params));
    ZAZ_GetTuningParams(&tuning, 0, 0, 0);
    EXPECT_EQ(5u, tuning.lnbConfig);

    ZAZ_TunerCapabilities caps;
    memset(&caps, 0xAA, sizeof caps);
    ASSERT_TRUE(ZAZ_GetTunerCapabilities(tuner, &caps, 0, 0));
    EXPECT_EQ(2u, caps.word[1]);
    EXPECT_EQ(0x22u, caps.word[2]);
    EXPECT_TRUE(ZAZ_TunerClose(tuner));
    EXPECT_TRUE(ZAZ_TunerReset(0, ZAZ_NETWORK_SATELLITE, 0));
}

class SingleCableTest : public BcmSatelliteFrontEndTest {
protected:
    // Tunes the vertical low-band transponder twice in single-cable mode with a list of the given
    // ports, and returns the log of the second tune.
    Log secondTune(const std::string& dish, std::vector<unsigned> ports) {
        putOnAir(dish);
        DiseqcList list;
        for (unsigned port : ports) list.add(committedPort(port));
        ZAZ_TunerHandle tuner = open(0, list.first());
        ZAZ_TuneToParams params = satelliteRequest(11303000, 1, 27500, ZAZ_NETWORK_SATELLITE, ZAZ_CONSTELLATION_QPSK, 0);
        EXPECT_TRUE(quietTune(tuner, params));  // nothing locked before it: the first commands count as confirmed
        EXPECT_EQ(ports.size(), entriesStarting(feedLog(0), "diseqc").size());
        EXPECT_TRUE(quietTune(tuner, params));
        return feedLog(0);
    }

    // The back-off waits of a log: those of 100 ms to 700 ms that follow the 100 ms after a command.
    static std::vector<unsigned> backOffs(const Log& log) {
        std::vector<unsigned> waits;
        for (size_t i = 1; i < log.size(); ++i) {
            if (log[i - 1] != "sleep 100" || log[i].compare(0, 6, "sleep ") != 0 || i < 2) continue;
            if (log[i - 2].compare(0, 6, "sleep ") == 0 && log[i - 2] != "sleep 1") continue;
            unsigned ms = unsigned(std::stoul(log[i].substr(6)));
            if (ms >= 100 && ms <= 700 && ms % 100 == 0) waits.push_back(ms);
        }
        return waits;
    }
};

TEST_F(SingleCableTest, ACommandTheLnbAnswersIsSentOnce) {
    Log log = secondTune("dish single-cable=yes\n", {1, 2});
    EXPECT_EQ((Log{"diseqc E0 10 38 F0", "diseqc E0 10 38 F4"}), entriesStarting(log, "diseqc"));
    EXPECT_TRUE(backOffs(log).empty());
    // Sent at 18 V, then back to 13 V with the tone off.
    auto message = std::find(log.begin(), log.end(), "diseqc E0 10 38 F0");
    Log bytes = entriesStarting(Log(log.begin(), message), "lnb");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ("lnb 5C", bytes.back());
    EXPECT_EQ(13u, FrontendBoard::instance().dish().feed(0).volts());
    EXPECT_FALSE(FrontendBoard::instance().dish().feed(0).tone());
}

TEST_F(SingleCableTest, ACommandTheLnbDoesNotAnswerIsRepeatedWithABoundedBackOff) {
    Log log = secondTune("dish single-cable=yes snr-step=0\n", {1, 2});
    // Each unanswered send is followed by a random back-off of 100 to 700 ms; the retries stop once
    // they reach the number of commands in the list.
    EXPECT_EQ((Log{"diseqc E0 10 38 F0", "diseqc E0 10 38 F0", "diseqc E0 10 38 F4"}), entriesStarting(log, "diseqc"));
    EXPECT_EQ(3u, backOffs(log).size());
    // Each unanswered send watched the SNR for 1000 readings, 1 ms apart.
    EXPECT_GE(count(log, "sleep 1"), 3000u);
}

}  // namespace

}  // namespace bcmsatellitefrontendtest
