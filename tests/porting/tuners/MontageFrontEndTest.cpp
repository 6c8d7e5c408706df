// The DVB-S2 front end of "DVBS2_Montage" on the external demodulator model: opening and the
// antenna set-up, tuning with its windows and polls, the stored DiSEqC commands, the LNB supply
// byte, the signal report and the register hooks, read from the dish's log and the chip models.
#include "platform/frontends/SatDemodKit.h"
#include "porting/tuners/zaz_montage_i2c.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/SatelliteTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Log = std::vector<std::string>;

class MontageFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("a.ts"), 100, 2000000, 10, 27000000, 0, 0, 0x101));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("b.ts"), 100, 2000000, 10, 27000000, 0, 0, 0x102));
        m_root.writeHeadend("S2 10773000 symbolrate=22000 polarisation=H position=19.2E modulation=8psk coderate=2/3 "
                            "strength=75 quality=68 file=a.ts\n"
                            "S 11303000 symbolrate=27500 polarisation=V position=19.2E file=b.ts\n"
                            "S2 12012000 symbolrate=29700 polarisation=H position=19.2E modulation=qpsk file=b.ts\n");
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt"))) << SimulatedBroadcast::instance().lastError();
        SimulatedBroadcast::instance().setLockDelayMs(0);
        zaz_tuner_set_sleep_for_test(noteWait);
        ASSERT_TRUE(startConfiguration(m_profiles, "DVBS2_Montage", FrontendBoard::FIT_SATELLITE_DEMODULATOR, 1));
        FrontendBoard::instance().dish().takeLog();
    }

    // Opens the tuner with an antenna configuration; the log of the open in *log.
    ZAZ_TunerHandle open(uint32_t supply, uint32_t tone, DiseqcCommand* list = nullptr, Log* log = nullptr) {
        TunerOpenParams params = satelliteOpen(0, supply, tone, list);
        ZAZ_TunerHandle handle = ZAZ_TunerOpen(&params);
        Log opened = feedLog(0);
        if (log != nullptr) *log = opened;
        return handle;
    }

    static SatelliteDemodulator& demod() { return *FrontendBoard::instance().satelliteDemodulator(); }

    static unsigned waitsOf(const Log& log, const std::string& wait) { return unsigned(std::count(log.begin(), log.end(), wait)); }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
};

TEST_F(MontageFrontEndTest, OpenResetsTheChipsLoadsTheFirmwareAndSetsUpTheAntenna) {
    Log log;
    ZAZ_TunerHandle tuner = open(18, 0, nullptr, &log);
    ASSERT_NE(nullptr, tuner);
    EXPECT_TRUE(demod().firmwareRunning());
    BoardGpio* reset = FrontendBoard::instance().openGpio(FrontendBoard::FRONTEND_RESET_PIN, FrontendBoard::GPIO_AUX);
    EXPECT_EQ(BoardGpio::MODE_OUTPUT_PUSH_PULL, reset->mode());
    EXPECT_EQ(1, reset->value());
    // Reset held 20 ms and released 20 ms; supply on at 13 V in DiSEqC mode; then the antenna:
    // supply, 18 V and tone off, and once more with the configuration's tone (off).
    EXPECT_EQ((Log{"sleep 20", "sleep 20", "lnb 44", "lnb 44", "lnb 4C", "lnb 0C", "lnb 0C", "lnb 0C", "lnb 0C"}), log);
    EXPECT_EQ(18u, FrontendBoard::instance().dish().feed(0).volts());
    EXPECT_FALSE(FrontendBoard::instance().dish().feed(0).tone());
    EXPECT_EQ(0x03, demod().lnbLines());  // the chip's own lines: supply, 18 V
    EXPECT_EQ(1, MTFE_DVBS2_isLNBVoltageAvailable());

    // A second open while open is refused with its message and gives the same context.
    testing::internal::CaptureStdout();
    EXPECT_EQ(tuner, open(18, 0));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Tuner is already opened"));

    // Close puts the demodulator to sleep; the next open wakes it without a reset.
    EXPECT_TRUE(ZAZ_TunerClose(tuner));
    EXPECT_TRUE(demod().asleep());
    EXPECT_TRUE(demod().outputsHighImpedance());
    EXPECT_EQ(0, static_cast<MontageTunerContext*>(tuner)->networkType);
    ZAZ_TunerHandle reopened = open(13, 1, nullptr, &log);
    EXPECT_EQ(tuner, reopened);
    EXPECT_FALSE(demod().asleep());
    EXPECT_EQ(0u, waitsOf(log, "sleep 20"));
    EXPECT_EQ("lnb 64", log.back());  // 13 V with the continuous tone
}

TEST_F(MontageFrontEndTest, TheTestRecordsTuneAtTheirIfInWindowOne) {
    ZAZ_TunerHandle tuner = open(18, 0);
    ZAZ_TuneToParams params = *SatTunerTestInit();
    EXPECT_EQ(18u, SatTunerTestOpenParams()->antenna.lnbSupply);
    RegisteredSink sink(0);
    EXPECT_TRUE(quietTune(tuner, params));
    std::vector<SatelliteDemodulator::Acquisition> acquisitions = demod().takeAcquisitions();
    ASSERT_EQ(1u, acquisitions.size());
    EXPECT_EQ(1023000u, acquisitions[0].tunerKHz);
    EXPECT_EQ(22000u, acquisitions[0].symbolRateKsps);
    EXPECT_EQ(7000u, acquisitions[0].searchRangeKHz);  // window 1
    EXPECT_EQ(SatDemodRegister::SOUGHT_EITHER, acquisitions[0].standardSought);
    EXPECT_EQ(1u, waitsOf(feedLog(0), "sleep 100"));
    EXPECT_TRUE(sink.waitFor(10, 60000));
    EXPECT_TRUE(ZAZ_MaintainLock(tuner));

    // The same IF and symbol rate while locked: no new connect.
    EXPECT_TRUE(quietTune(tuner, params));
    EXPECT_TRUE(demod().takeAcquisitions().empty());
}

TEST_F(MontageFrontEndTest, AFailingTunePollsAsOftenAsItsSymbolRateSays) {
    ZAZ_TunerHandle tuner = open(18, 0);
    const struct {
        uint32_t symbolRate;
        unsigned polls;
    } cases[] = {{22000, 8}, {10000, 8}, {9999, 15}, {4000, 15}, {3999, 30}, {2000, 30}, {1999, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.symbolRate);
        ZAZ_TuneToParams params = satelliteRequest(10900000, 0, c.symbolRate);
        EXPECT_FALSE(quietTune(tuner, params));
        EXPECT_EQ(c.polls, waitsOf(feedLog(0), "sleep 100"));
    }
}

TEST_F(MontageFrontEndTest, LnbKindsTwoToSixWorkOutTheIfFromTheOscillatorThePolarisationSelects) {
    const struct {
        uint32_t supply, tone;
        uint32_t frequency, satPolarisation, symbolRate;
        uint32_t ifKHz;
    } cases[] = {
        {13, 0, 11303000, 1, 27500, 1553000},  // the low-band oscillator
        {18, 1, 12012000, 0, 29700, 1412000},  // the high-band oscillator
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frequency);
        ZAZ_TunerHandle tuner = open(c.supply, c.tone);
        ZAZ_TuneToParams params = satelliteRequest(c.frequency, c.satPolarisation, c.symbolRate, ZAZ_NETWORK_SATELLITE,
                                                   ZAZ_CONSTELLATION_QPSK, 3);
        params.intermediateFrequency = 1;  // not read
        EXPECT_TRUE(quietTune(tuner, params));
        std::vector<SatelliteDemodulator::Acquisition> acquisitions = demod().takeAcquisitions();
        ASSERT_EQ(1u, acquisitions.size());
        EXPECT_EQ(c.ifKHz, acquisitions[0].tunerKHz);
        EXPECT_EQ(4000u, acquisitions[0].searchRangeKHz);  // window 2
        EXPECT_TRUE(ZAZ_TunerClose(tuner));
    }
}

TEST_F(MontageFrontEndTest, TheWindowDecidesHowFarTheCarrierMayBe) {
    ZAZ_TunerHandle tuner = open(18, 0);
    // 5 MHz above the transponder: window 1 (7000 kHz) finds it, window 2 (4000 kHz) does not.
    ZAZ_TuneToParams kindOne = satelliteRequest(10778000, 0, 22000);
    EXPECT_TRUE(quietTune(tuner, kindOne));
    ZAZ_TuneToParams kindThree = satelliteRequest(10778000, 1, 22000, ZAZ_NETWORK_SATELLITE, ZAZ_CONSTELLATION_QPSK, 3);
    kindThree.satSymbolRate = 22000;
    ZAZ_TuneToParams other = satelliteRequest(10900000, 0, 22000);
    EXPECT_FALSE(quietTune(tuner, other));  // forget the lock
    EXPECT_FALSE(quietTune(tuner, kindThree));
    std::vector<SatelliteDemodulator::Acquisition> acquisitions = demod().takeAcquisitions();
    ASSERT_EQ(3u, acquisitions.size());
    EXPECT_EQ(1028000u, acquisitions[2].tunerKHz);
}

TEST_F(MontageFrontEndTest, TheSignalReportGivesTheHeadendsFigures) {
    ZAZ_TunerHandle tuner = open(18, 0);
    ASSERT_TRUE(quietTune(tuner, *SatTunerTestInit()));
    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams locked = {};
    locked.intermediateFrequency = 4242;
    ASSERT_TRUE(ZAZ_GetSignalInfo(tuner, &signal, &locked));
    EXPECT_EQ(68u, signal.quality);
    EXPECT_EQ(75u, signal.strength);
    EXPECT_EQ(ZAZ_CONSTELLATION_8PSK, locked.constellation);
    EXPECT_EQ(ZAZ_CODE_RATE_2_3, locked.codeRateHp);
    EXPECT_EQ(10773000u, locked.frequency);
    EXPECT_EQ(22000u, locked.satSymbolRate);
    EXPECT_EQ(4242u, locked.intermediateFrequency);  // left as it was

    // The supply switched to 13 V: the horizontal transponder is gone, so is the lock.
    ZAZ_SetLNBVoltage(tuner, 13);
    EXPECT_FALSE(ZAZ_MaintainLock(tuner));
    ASSERT_TRUE(ZAZ_GetSignalInfo(tuner, &signal, &locked));
    EXPECT_EQ(0u, signal.quality);
    EXPECT_EQ(0u, signal.strength);
    EXPECT_EQ(ZAZ_CONSTELLATION_UNKNOWN, locked.constellation);
    EXPECT_EQ(0u, locked.codeRateHp);

    // Another network type: no report.
    ZAZ_SetTunerNetworkType(tuner, ZAZ_NETWORK_TERRESTRIAL);
    EXPECT_FALSE(ZAZ_GetSignalInfo(tuner, &signal, &locked));
    EXPECT_FALSE(ZAZ_MaintainLock(tuner));
}

TEST_F(MontageFrontEndTest, ATerrestrialNetworkTypeIsRefusedAfterTheDemodulatorIsPutToSleep) {
    ZAZ_TunerHandle tuner = open(18, 0);
    ASSERT_TRUE(quietTune(tuner, *SatTunerTestInit()));
    ZAZ_TuneToParams terrestrial = tuneRequest(474000, ZAZ_BANDWIDTH_8MHZ, 1);
    EXPECT_FALSE(quietTune(tuner, terrestrial));
    EXPECT_TRUE(demod().asleep());
    EXPECT_TRUE(demod().takeAcquisitions().size() == 1u);

    // The next satellite tune wakes it and connects again.
    EXPECT_TRUE(quietTune(tuner, *SatTunerTestInit()));
    EXPECT_FALSE(demod().asleep());
    EXPECT_EQ(1u, demod().takeAcquisitions().size());
}

TEST_F(MontageFrontEndTest, TheStoredCommandsGoOutAtOpenAndAgainAfterAFailedTune) {
    DiseqcList list;
    list.add(committedPort(1), 30).add(committedPort(2), 40);
    Log log;
    ZAZ_TunerHandle tuner = open(18, 0, list.first(), &log);
    // The antenna set-up: the supply at 18 V with the tone off, the pre-DiSEqC wait, DiSEqC mode,
    // each command and its delay, 2 ms, then the configuration's tone.
    Log expected = {"sleep 20", "sleep 20", "lnb 44", "lnb 44", "lnb 4C", "lnb 0C", "lnb 0C", "lnb 0C", "lnb 0C", "sleep 20",
                    "lnb 4C", "diseqc E0 10 38 F0", "sleep 30", "diseqc E0 10 38 F4", "sleep 40", "sleep 2", "lnb 4C", "lnb 4C",
                    "lnb 0C"};
    EXPECT_EQ(expected, log);
    EXPECT_EQ(Dish::PORT_2, FrontendBoard::instance().dish().feed(0).switchInput());

    ZAZ_TuneToParams nowhere = satelliteRequest(10900000, 0, 22000);
    EXPECT_FALSE(quietTune(tuner, nowhere));
    log = feedLog(0);
    Log afterPolls(log.begin() + 8, log.end());
    EXPECT_EQ((Log{"lnb 4C", "diseqc E0 10 38 F0", "sleep 30", "diseqc E0 10 38 F4", "sleep 40"}), afterPolls);

    // A tune that locks sends nothing.
    EXPECT_TRUE(quietTune(tuner, *SatTunerTestInit()));
    EXPECT_TRUE(entriesStarting(feedLog(0), "diseqc").empty());
}

TEST_F(MontageFrontEndTest, TheLnbOperationsWriteTheWholeControlByte) {
    open(18, 0);
    zaz_montagi_set_Lnb_power(1);
    zaz_montagi_set_output_voltage_amplitude(18, 0);
    zaz_montagi_set22kHz(1);
    EXPECT_EQ((Log{"lnb 0C", "lnb 0C", "lnb 6C"}), feedLog(0));
    EXPECT_EQ(0x6C, FrontendBoard::instance().lnbSupply(0)->controlByte());
    EXPECT_TRUE(FrontendBoard::instance().dish().feed(0).tone());

    ZAZ_TunerHandle tuner = zaz_get_tuner_handle(0);
    ZAZ_SetLNBVoltage(tuner, 13);
    ZAZ_SetLNBVoltage(tuner, 0);   // ignored
    ZAZ_SetLNBVoltage(tuner, 14);  // ignored
    zaz_montagi_set_DiSEqC();
    zaz_montagi_set_Lnb_power(0);
    EXPECT_EQ((Log{"lnb 64", "lnb 44", "lnb 40"}), feedLog(0));
    EXPECT_EQ(0u, FrontendBoard::instance().dish().feed(0).volts());
}

TEST_F(MontageFrontEndTest, OverloadIsReportedAsTheTunersError) {
    ZAZ_TunerHandle tuner = open(18, 0);
    int status = 0;
    ZAZ_TunerError error = 7;
    EXPECT_FALSE(ZAZ_GetTunerLNBOverloadStatus(tuner, &status, 0, 0));
    ASSERT_TRUE(ZAZ_GetTunerErrorStatus(tuner, &error));
    EXPECT_EQ(ZAZ_TUNER_NO_ERROR, error);
    FrontendBoard::instance().lnbSupply(0)->setOverload(true);
    EXPECT_TRUE(ZAZ_GetTunerLNBOverloadStatus(tuner, &status, 0, 0));
    ASSERT_TRUE(ZAZ_GetTunerErrorStatus(tuner, &error));
    EXPECT_EQ(ZAZ_TUNER_LNB_OVERLOAD, error);
}

TEST_F(MontageFrontEndTest, ATunerReadThatFailsReportsTheErrorAsTheWriteDoes) {
    open(18, 0);
    uint8_t value = 0;
    ASSERT_EQ(0, _mt_fe_tn_get_reg(SatTunerRegister::CHIP_ID, &value));
    EXPECT_EQ(SatelliteTuner::CHIP_ID_VALUE, value);
    demod().failTunerReads(1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(-13, _mt_fe_tn_get_reg(SatTunerRegister::CHIP_ID, &value));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("DS3103 read tuner error!"));
    EXPECT_EQ(0u, zaz_montage_register_errors());  // a tuner read does not count

    // The kit's strength reading, which reads the tuner, then reports nothing rather than a
    // figure from bytes it never got.
    ASSERT_TRUE(quietTune(zaz_get_tuner_handle(0), *SatTunerTestInit()));
    demod().failTunerReads(1);
    EXPECT_EQ(0, SatKit_GetSignalStrength());
    EXPECT_EQ(75, SatKit_GetSignalStrength());
}

TEST_F(MontageFrontEndTest, ARegisterWriteThatFailsCountsAndReports) {
    open(18, 0);
    FrontendBoard::instance().fit(FrontendBoard::FIT_SATELLITE_CHIP);  // the demodulator is gone from the bus
    testing::internal::CaptureStdout();
    EXPECT_EQ(-13, _mt_fe_dmd_set_reg(SatDemodRegister::CONTROL, 0));
    EXPECT_EQ(-13, _mt_fe_tn_set_reg(SatTunerRegister::POWER, 0));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("[Montage DS3103 _mt_fe_dmd_set_reg] error!")) << out;
    EXPECT_NE(std::string::npos, out.find("DS3103 set repeater error!")) << out;
    EXPECT_NE(std::string::npos, out.find("DS3103 write tuner error!")) << out;
    EXPECT_EQ(3u, zaz_montage_register_errors());  // the repeater and the tuner write count both
}

TEST_F(MontageFrontEndTest, AnOpenAfterManyRegisterErrorsResetsTheChipsOnceMore) {
    FrontendBoard::instance().fit(FrontendBoard::FIT_SATELLITE_CHIP);  // no demodulator answers
    testing::internal::CaptureStdout();
    for (int i = 0; i < 5; ++i) _mt_fe_dmd_set_reg(SatDemodRegister::CONTROL, 0);
    Log log;
    open(18, 0, nullptr, &log);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ((Log{"sleep 20", "sleep 20", "sleep 50", "sleep 50"}), entriesStarting(log, "sleep"));
    EXPECT_NE(std::string::npos, out.find("ZAZ DVBS2 TUNER ERROR : 601: FE_ZAZ_DVBS2_Reset() DVBS reset failed !")) << out;
    EXPECT_NE(std::string::npos, out.find("MTFE dvbs2 Part open and connect abnormal!!")) << out;

    // With fewer errors counted a failed initialisation is left as it is.
    ZAZ_TunerClose(zaz_get_tuner_handle(0));
    zaz_tuner_dvbs2_montage_reset_for_test();
    testing::internal::CaptureStdout();
    open(18, 0, nullptr, &log);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ((Log{"sleep 20", "sleep 20"}), entriesStarting(log, "sleep"));
}

TEST_F(MontageFrontEndTest, DiseqcMessagesAreBoundedInLengthAndTime) {
    ZAZ_TunerHandle tuner = open(18, 0);
    SatKitDiseqcMessage tooLong = {{0xE0, 0x10, 0x38, 0xF0, 1, 2, 3, 4}, 9, false, true};
    EXPECT_EQ(SATKIT_ERROR_MESSAGE_LENGTH, SatKit_SendDiseqc(&tooLong));

    DiseqcList list;
    list.add(committedPort(3));
    demod().holdDiseqc(true);
    EXPECT_FALSE(ZAZ_SendDiseqcCommands(tuner, list.first()));
    Log log = feedLog(0);
    EXPECT_TRUE(entriesStarting(log, "diseqc").empty());
    EXPECT_EQ(15u, waitsOf(log, "sleep 10"));  // 150 ms

    demod().holdDiseqc(false);
    EXPECT_TRUE(ZAZ_SendDiseqcCommands(tuner, list.first()));
    EXPECT_EQ(Dish::PORT_3, FrontendBoard::instance().dish().feed(0).switchInput());
}

TEST_F(MontageFrontEndTest, TheDiseqcDelayAndTheLnbSwitchOffOfTheProductionTests) {
    DiseqcList list;
    list.add(committedPort(4));
    Log log;
    ZAZ_TunerHandle tuner = open(18, 0, list.first(), &log);
    EXPECT_EQ(3u, waitsOf(log, "sleep 20"));  // the reset's two, then the pre-DiSEqC wait

    // A longer wait before the next set-up's commands only.
    ZAZ_DVBS2_setDiseqDelay(60);
    const struct {
        const char* wait;
        bool disable;
    } reopens[] = {{"sleep 60", false}, {"sleep 20", true}, {"sleep 150", false}};
    for (const auto& reopen : reopens) {
        SCOPED_TRACE(reopen.wait);
        ASSERT_TRUE(ZAZ_TunerClose(tuner));
        open(18, 0, list.first(), &log);
        EXPECT_EQ(1u, waitsOf(log, reopen.wait));
        // Flag 0 only makes the next set-up's commands wait 150 ms; the reopened demodulator is awake.
        if (reopen.disable) {
            EXPECT_EQ(1, ZAZ_DVBS2_disableLNB(0));
        }
    }

    // Switching the LNB off wakes a sleeping demodulator for it, then puts it to sleep again.
    ASSERT_TRUE(ZAZ_TunerClose(tuner));
    EXPECT_EQ(0, ZAZ_DVBS2_disableLNB(1));
    EXPECT_EQ(0u, FrontendBoard::instance().dish().feed(0).volts());
    EXPECT_TRUE(demod().asleep());
    EXPECT_EQ(0x00, demod().lnbLines());
    EXPECT_EQ(1, FE_ZAZ_DVBS2_LNB_Control(tuner, &SatTunerTestOpenParams()->antenna));
    EXPECT_EQ(0, FE_ZAZ_DVBS2_LNB_Control(tuner, nullptr));
}

TEST_F(MontageFrontEndTest, CapabilitiesAndTheFixedAnswers) {
    ZAZ_TunerHandle tuner = open(18, 0);
    ZAZ_TunerCapabilities caps;
    memset(&caps, 0xAA, sizeof caps);
    ASSERT_TRUE(ZAZ_GetTunerCapabilities(tuner, &caps, 0, 0));
    const uint32_t expected[11] = {0, 2, 0x22, 0, 0, 4000000, 7000000, 0, 0, 0, 0};
    for (int i = 0; i < 11; ++i) EXPECT_EQ(expected[i], caps.word[i]) << i;
    EXPECT_FALSE(ZAZ_TunerReset(0, ZAZ_NETWORK_SATELLITE, 0));
    EXPECT_TRUE(ZAZ_SetAntennaVoltage(13));
    EXPECT_TRUE(ZAZ_SetLnbConfig(1, 0, 0, 0));
    EXPECT_EQ(0, MTFE_DVBS2_isTunerOpen());  // asleep until the first tune wakes it
    ASSERT_TRUE(quietTune(tuner, *SatTunerTestInit()));
    EXPECT_EQ(1, MTFE_DVBS2_isTunerOpen());
    EXPECT_EQ(1, MTFE_DVBS2_Close());
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, zaz_tuner_dvbs2_montage_get_tuner_capabilities(nullptr, &caps, 0, 0));
    EXPECT_EQ(0, zaz_tuner_dvbs2_montage_tune_to(nullptr, nullptr));
    EXPECT_EQ(0, zaz_tuner_dvbs2_montage_close(nullptr));
    EXPECT_EQ(nullptr, zaz_tuner_dvbs2_montage_open(nullptr));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, out.find("ZAZ TUNER ERROR : 565: zaz_tuner_dvbs2_montage_get_tuner_capabilities() Handle or Info has a NULL value")) << out;
    EXPECT_NE(std::string::npos, out.find("ZAZ TUNER ERROR : 203: zaz_tuner_dvbs2_montage_open() Params has a NULL value")) << out;
}

}  // namespace
