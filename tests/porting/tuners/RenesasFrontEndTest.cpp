// The DVB-T front end of "DVBT_RenesasMaxlinear" and the demodulator driver beneath it, through the
// tuner manager, on the board fitted with the firmware-loaded demodulator: start-up and firmware
// download, the register program, tuning and its lock polls, the signal figures, the silicon
// tuner behind the gateway, and a status read that waits for a tune. The driver's sleeps are
// shortened a hundredfold; their order is what it is on the box.
#include "platform/frontends/FirmwareDemodulator.h"
#include "porting/tuners/demod_tupd6154x.h"
#include "porting/tuners/mmac_demod.h"
#include "porting/tuners/zaz_tuner_sony2837_i2c.h"
#include "tests/platform/frontends/FrontendTestSupport.h"
#include "tests/porting/tuners/TunerTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace renesasfrontendtest {

namespace {

using LogEntry = FirmwareDemodulator::LogEntry;

void shortSleep(unsigned milliseconds) { ZIDAD_Sleep(milliseconds / 100); }

const char kHeadend[] =
    "T 506000 bandwidth=7 constellation=16qam strength=60 quality=100 file=t.ts\n"
    "T 522000 bandwidth=8 strength=30 quality=15 file=t.ts\n"
    "T2 474000 bandwidth=8 file=t.ts\n";

FirmwareDemodulator& chip() { return *FrontendBoard::instance().firmwareDemodulator(); }

size_t countOf(const std::vector<LogEntry>& log, const std::string& text) {
    return size_t(std::count_if(log.begin(), log.end(), [&](const LogEntry& e) { return e.text == text; }));
}

size_t countStarting(const std::vector<LogEntry>& log, const std::string& prefix) {
    return size_t(std::count_if(log.begin(), log.end(), [&](const LogEntry& e) { return e.text.compare(0, prefix.size(), prefix) == 0; }));
}

// The bytes a write of the log wrote to a register, in order.
std::vector<std::string> writesTo(const std::vector<LogEntry>& log, const std::string& reg) {
    std::vector<std::string> values;
    for (const LogEntry& e : log) {
        if (e.text.size() == 7 && e.text.compare(0, 5, "W " + reg + " ") == 0) values.push_back(e.text.substr(5));
    }
    return values;
}

class RenesasFrontEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t.ts"), 200, 1000000, 10, 27000000, 0, 0, 0x400));
        m_root.writeHeadend(kHeadend);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt")));
        SimulatedBroadcast::instance().setLockDelayMs(0);
        upd6154x_set_sleep_for_test(shortSleep);
        FrontendBoard::instance().fit(FrontendBoard::FIT_TERRESTRIAL_FIRMWARE);
    }

    // Starts the configuration and opens its tuner; false when either fails.
    bool start() {
        if (!startConfiguration(m_profiles, "DVBT_RenesasMaxlinear", FrontendBoard::FIT_TERRESTRIAL_FIRMWARE, 1)) return false;
        m_tuner = openTuner(0);
        return m_tuner != nullptr;
    }

    TempRoot m_root;
    TunerLayerReset m_reset;
    AttachedProfiles m_profiles;
    ZAZ_TunerHandle m_tuner = nullptr;
};

TEST_F(RenesasFrontEndTest, StartUpDownloadsTheFirmwareAndProgramsTheChip) {
    ASSERT_TRUE(start());
    EXPECT_EQ(reinterpret_cast<ZAZ_TunerHandle>(1), m_tuner);
    EXPECT_EQ(FirmwareDemodulator::RUNNING_ID, chip().identifier());
    std::vector<LogEntry> log = chip().takeLog();

    // The image goes out in 173 writes of 19 bytes from 0x5000 on, the last at 0x5AC0.
    std::vector<std::string> blocks;
    for (const LogEntry& e : log) {
        if (e.text.compare(0, 5, "W 6e ") == 0) blocks.push_back(e.text);
    }
    ASSERT_EQ(173u, blocks.size());
    for (const std::string& block : blocks) EXPECT_EQ(2 + 19 * 3 - 1, int(block.size())) << block;
    EXPECT_EQ(0u, blocks.front().find("W 6e 50 00 "));
    EXPECT_EQ(0u, blocks.back().find("W 6e 5a c0 "));
    std::vector<uint8_t> loaded = chip().ram(0x5000, demodTUPD61541FirmwareCodeSize);
    EXPECT_TRUE(std::equal(loaded.begin(), loaded.end(), demodTUPD61541FirmwareCode));
    EXPECT_EQ(2764u, demodTUPD61541FirmwareCodeSize);

    // The chip is busy for its first read after the firmware starts: the read is tried again.
    auto busy = std::find_if(log.begin(), log.end(), [](const LogEntry& e) { return e.text == "R busy"; });
    ASSERT_NE(log.end(), busy);
    EXPECT_EQ("W ff", (busy + 1)->text);
    EXPECT_EQ("R ff: a3", (busy + 2)->text);

    // The register program for the strapped 44000 kHz clock, then the tuner behind the gateway.
    EXPECT_EQ("22", writesTo(log, "3d").back());  // 6000 * 65536 / 44000 = 0x22E8
    EXPECT_EQ("e8", writesTo(log, "3e").back());
    EXPECT_EQ("41", writesTo(log, "31").front());
    EXPECT_EQ(std::vector<std::string>({"01", "00", "04", "00", "00", "10", "00"}), writesTo(log, "32"));
    EXPECT_GT(countStarting(log, "T W "), 10u);
    EXPECT_EQ(0u, countOf(log, "T NAK"));

    // Parser band 0 takes input band 1, which is set for 188-byte packets.
    FrontendBoard::ParserBandSettings band = FrontendBoard::instance().parserBandSettings(0);
    EXPECT_EQ(FrontendBoard::SOURCE_INPUT_BAND, band.sourceType);
    EXPECT_EQ(1u, band.source);
    FrontendBoard::InputBandSettings input = FrontendBoard::instance().inputBandSettings(1);
    EXPECT_EQ((std::vector<uint8_t>{1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0}), std::vector<uint8_t>(input.flags, input.flags + 11));
    EXPECT_EQ(188u, input.packetLength);
}

TEST_F(RenesasFrontEndTest, TheFrequencyWordFollowsTheStrappedClock) {
    chip().setClockStrap(0);
    ASSERT_TRUE(start());
    std::vector<LogEntry> log = chip().takeLog();
    EXPECT_EQ("21", writesTo(log, "3d").back());  // 6000 * 65536 / 46080 = 0x2155
    EXPECT_EQ("55", writesTo(log, "3e").back());
    EXPECT_EQ(46080u, demod_tupd6154x_chip(0)->samplingClockKHz);
}

TEST_F(RenesasFrontEndTest, AChipThatKeepsItsBootIdentifierOrHasNoClockIsNotProgrammed) {
    for (int clockStrap : {-1, 1}) {
        SCOPED_TRACE(clockStrap);
        TunerLayerReset reset;
        SimulatedBroadcast::instance().setLockDelayMs(0);
        upd6154x_set_sleep_for_test(shortSleep);
        FrontendBoard::instance().fit(FrontendBoard::FIT_TERRESTRIAL_FIRMWARE);
        m_profiles.clear();
        if (clockStrap < 0) {
            chip().rejectFirmware(true);
        } else {
            chip().setClockStrap(uint8_t(clockStrap));
        }
        EXPECT_FALSE(start());
        EXPECT_EQ(clockStrap < 0 ? FirmwareDemodulator::BOOT_ID : FirmwareDemodulator::RUNNING_ID, chip().identifier());
        std::vector<LogEntry> log = chip().takeLog();
        EXPECT_TRUE(writesTo(log, "3d").empty());
        EXPECT_GT(countStarting(log, "T W "), 10u);  // the tuner is started all the same
    }
}

TEST_F(RenesasFrontEndTest, ATuneLocksAndDeliversOnParserBandZero) {
    ASSERT_TRUE(start());
    RegisteredSink sink(0);
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    EXPECT_TRUE(ZAZ_MaintainLock(m_tuner));
    EXPECT_EQ(1, zaz_ter_tuner_locked());
    ASSERT_TRUE(sink.waitFor(1, 60000));
    EXPECT_EQ(0x400u, packetPid(sink.bytes().data()));

    ZAZ_SignalParams signal = {};
    ZAZ_TuneToParams untouched;
    memset(&untouched, 0x5A, sizeof untouched);
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, &untouched));
    EXPECT_EQ(100u, signal.quality);
    EXPECT_EQ(60u, signal.strength);
    EXPECT_EQ(0x5A5A5A5Au, untouched.frequency);
}

TEST_F(RenesasFrontEndTest, TheBandwidthDecidesTheAttempts) {
    ASSERT_TRUE(start());
    chip().takeLog();
    struct Case {
        const char* what;
        uint32_t frequencyKHz;
        uint32_t bandwidth;
        bool locks;
        std::vector<std::string> bandwidthWrites;  // register 0x34, one per attempt
        size_t statusReads;
    };
    const Case cases[] = {
        {"6 MHz", 506000, ZAZ_BANDWIDTH_6MHZ, false, {"29"}, 7},
        {"7 MHz", 506000, ZAZ_BANDWIDTH_7MHZ, true, {"19"}, 2},
        {"search locking at 8 MHz", 522000, ZAZ_BANDWIDTH_SEARCH, true, {"19", "09"}, 9},
        {"DVB-T2 is not received", 474000, ZAZ_BANDWIDTH_8MHZ, false, {"09"}, 7},
        {"no bandwidth: polls only, no retune", 506000, 0, false, {}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.locks, quietTune(m_tuner, tuneRequest(c.frequencyKHz, c.bandwidth, 0)));
        std::vector<LogEntry> log = chip().takeLog();
        EXPECT_EQ(c.bandwidthWrites, writesTo(log, "34"));
        EXPECT_EQ(c.statusReads, countStarting(log, "R 0f:"));  // each status read ends with the level
        EXPECT_EQ(c.locks ? 1 : 0, zaz_ter_tuner_locked());
    }
}

TEST_F(RenesasFrontEndTest, ASevenMegahertzTuneSetsTheBandwidthAndFilterAndTunesTheTunerThroughTheGateway) {
    for (uint8_t strap : {uint8_t(2), uint8_t(0)}) {
        SCOPED_TRACE(int(strap));
        TunerLayerReset reset;
        SimulatedBroadcast::instance().setLockDelayMs(0);
        upd6154x_set_sleep_for_test(shortSleep);
        m_profiles.clear();
        FrontendBoard::instance().fit(FrontendBoard::FIT_TERRESTRIAL_FIRMWARE);
        chip().setClockStrap(strap);
        ASSERT_TRUE(start());
        I2cBus& channel1 = *FrontendBoard::instance().i2cChannel(FrontendBoard::FRONTEND_I2C_CHANNEL);
        uint64_t channel1Transfers = channel1.transferCount();
        chip().takeLog();
        ASSERT_TRUE(quietTune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
        std::vector<LogEntry> log = chip().takeLog();
        EXPECT_EQ((std::vector<std::string>{"19"}), writesTo(log, "34"));  // bits 5-4: 01
        EXPECT_EQ((std::vector<std::string>{strap == 2 ? "e5" : "e1"}), writesTo(log, "40"));  // bits 2-0: 101 / 001
        EXPECT_EQ(1u, countOf(log, "T W 25 21"));  // the tuner's 7 MHz filter
        EXPECT_EQ(1u, countOf(log, "T W 28 01"));  // its channel tune
        // The tuner is reached only through the gateway on channel 3: never on channel 1, nor
        // through a handle this configuration did not make.
        EXPECT_EQ(channel1Transfers, channel1.transferCount());
        EXPECT_EQ(nullptr, get_i2c_tuner_handle());
        TunerRfState rf = FrontendBoard::instance().firmwareTuner()->rfState();
        EXPECT_TRUE(rf.locked);
        EXPECT_EQ(506000u, rf.frequencyKHz);
        EXPECT_EQ(6000u, rf.ifKHz);
    }
}

TEST_F(RenesasFrontEndTest, OnlyHandleOneReachesTheDemodulator) {
    ASSERT_TRUE(start());
    chip().takeLog();
    ZAZ_TuneToParams request = tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0);
    EXPECT_EQ(0, zaz_ter_TuneTo(nullptr, &request));
    EXPECT_EQ(0, zaz_ter_MaintainLock(reinterpret_cast<ZAZ_TunerHandle>(2)));
    ZAZ_SignalParams signal = {};
    EXPECT_EQ(0, zaz_ter_GetSignalInfo(reinterpret_cast<ZAZ_TunerHandle>(2), &signal, nullptr));
    EXPECT_TRUE(chip().takeLog().empty());
    TunerOpenParams second = openRequest(1);
    EXPECT_EQ(reinterpret_cast<ZAZ_TunerHandle>(1), zaz_ter_TunerOpen(&second));  // opened already: the one handle
    TunerOpenParams third = openRequest(2);
    EXPECT_EQ(nullptr, zaz_ter_TunerOpen(&third));
}

TEST_F(RenesasFrontEndTest, AnUnlockedTunerReportsNoSignal) {
    ASSERT_TRUE(start());
    ASSERT_FALSE(quietTune(m_tuner, tuneRequest(490000, ZAZ_BANDWIDTH_8MHZ, 0)));
    ZAZ_SignalParams signal = {55, 66};
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, nullptr));
    EXPECT_EQ(0u, signal.quality);
    EXPECT_EQ(0u, signal.strength);
    EXPECT_FALSE(ZAZ_MaintainLock(m_tuner));
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(522000, ZAZ_BANDWIDTH_8MHZ, 0)));
    ASSERT_TRUE(ZAZ_GetSignalInfo(m_tuner, &signal, nullptr));
    EXPECT_EQ(15u, signal.quality);
    EXPECT_EQ(30u, signal.strength);
}

TEST_F(RenesasFrontEndTest, ATuneOfTheDriverWithoutABandwidthWritesNothing) {
    ASSERT_TRUE(start());
    chip().takeLog();
    EXPECT_EQ(DEMOD_FAILED, DEMOD_TUPD6154X_Tune(0, 506000000, 0));
    EXPECT_TRUE(chip().takeLog().empty());
}

TEST_F(RenesasFrontEndTest, TheChipIsReachedWithEachKindOfTransfer) {
    ASSERT_TRUE(start());
    chip().takeLog();
    const uint8_t bytes[2] = {0xAB, 0xCD};
    EXPECT_EQ(1, renesas_demodI2CWrite(0x0031, UPD6154X_KIND_RAW, bytes, 2));
    EXPECT_EQ(1, renesas_demodI2CWrite(0x0060, UPD6154X_KIND_A8, bytes, 2));
    EXPECT_EQ(1, renesas_demodI2CWrite(0x5000, UPD6154X_KIND_A16, bytes, 2));
    EXPECT_EQ(1, renesas_demodI2CWrite(0x5000, UPD6154X_KIND_A24, bytes, 2));
    EXPECT_EQ(0, renesas_demodI2CWrite(0x0031, 4, bytes, 2));
    uint8_t identifier = 0;
    EXPECT_EQ(1, renesas_demodI2CRead(0x00FF, UPD6154X_KIND_A8, &identifier, 1));
    EXPECT_EQ(0xA3, identifier);
    EXPECT_EQ(0, renesas_demodI2CRead(0x00FF, 4, &identifier, 1));
    std::vector<std::string> texts;
    for (const LogEntry& e : chip().takeLog()) texts.push_back(e.text);
    EXPECT_EQ((std::vector<std::string>{"W ab cd", "W 60 ab cd", "W 50 00 ab cd", "W 00 50 00 ab cd", "W ff", "R ff: a3"}), texts);

    // A chip that stays busy through five tries makes the read fail.
    chip().holdClockOnReads(5);
    EXPECT_EQ(0, renesas_demodI2CRead(0x00FF, UPD6154X_KIND_A8, &identifier, 1));
    EXPECT_EQ(5u, countOf(chip().takeLog(), "R busy"));
}

// The driver's semaphores did not wait, so a status read made during a tune ran its register
// steps in the middle of the tune's.
TEST_F(RenesasFrontEndTest, AStatusReadDuringATuneWaitsForIt) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(quietTune(m_tuner, tuneRequest(522000, ZAZ_BANDWIDTH_8MHZ, 0)));
    chip().takeLog();

    // Inside the tune's write (its 100 ms pause between the channel and the status), another
    // thread reads the status; the write then takes its time before it goes on.
    static std::atomic<bool> armed;
    static std::atomic<bool> readerStarted;
    static std::thread::id tuning;
    static std::thread reader;
    armed = true;
    readerStarted = false;
    tuning = std::this_thread::get_id();
    ZAZ_TunerHandle handle = m_tuner;
    static ZAZ_TunerHandle s_handle;
    s_handle = handle;
    upd6154x_set_sleep_for_test([](unsigned milliseconds) {
        if (milliseconds == 100 && armed && std::this_thread::get_id() == tuning) {
            armed = false;
            reader = std::thread([] {
                readerStarted = true;
                ZAZ_MaintainLock(s_handle);
            });
            while (!readerStarted) ZIDAD_Sleep(1);
            ZIDAD_Sleep(100);
        }
        shortSleep(milliseconds);
    });
    EXPECT_TRUE(quietTune(m_tuner, tuneRequest(506000, ZAZ_BANDWIDTH_7MHZ, 0)));
    reader.join();
    upd6154x_set_sleep_for_test(shortSleep);

    std::vector<LogEntry> log = chip().takeLog();
    const std::thread::id readerId = std::find_if(log.begin(), log.end(), [](const LogEntry& e) { return e.thread != tuning; })->thread;
    std::vector<size_t> modeWrites;  // the write's first and last steps set the mode register
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].text == "W 3f 05" && log[i].thread == tuning) modeWrites.push_back(i);
    }
    ASSERT_EQ(2u, modeWrites.size());
    size_t writeEnd = modeWrites[1] + 4;  // then the control register and the release
    for (size_t i = modeWrites[0]; i <= writeEnd && i < log.size(); ++i) {
        EXPECT_EQ(tuning, log[i].thread) << i << ": " << log[i].text;
    }
    // The read's own steps came in one piece, from the lock chain to the level.
    std::vector<size_t> readerSteps;
    for (size_t i = 0; i < log.size(); ++i) {
        if (log[i].thread == readerId) readerSteps.push_back(i);
    }
    ASSERT_FALSE(readerSteps.empty());
    EXPECT_EQ(readerSteps.size() - 1, readerSteps.back() - readerSteps.front());
    EXPECT_EQ("W 00", log[readerSteps.front()].text);
    EXPECT_EQ(0u, log[readerSteps.back()].text.find("R 0f:"));
}

// Closing a gateway that failed to open gave back a semaphore never taken, so that later two
// could hold the gateway at once.
TEST_F(RenesasFrontEndTest, TheGatewayHasOneHolderAtATime) {
    ASSERT_TRUE(start());
    EXPECT_EQ(DEMOD_OK, DEMOD_TUPD6154X_EnableTunerI2CAccess(0, 0));
    EXPECT_EQ(DEMOD_OK, DEMOD_TUPD6154X_EnableTunerI2CAccess(0, 0));
    ASSERT_EQ(DEMOD_OK, DEMOD_TUPD6154X_EnableTunerI2CAccess(0, 1));
    std::atomic<bool> secondOpened(false);
    std::thread second([&] {
        DEMOD_TUPD6154X_EnableTunerI2CAccess(0, 1);
        secondOpened = true;
        DEMOD_TUPD6154X_EnableTunerI2CAccess(0, 0);
    });
    ZIDAD_Sleep(100);
    EXPECT_FALSE(secondOpened);  // still waiting for the first holder
    EXPECT_EQ(DEMOD_OK, DEMOD_TUPD6154X_EnableTunerI2CAccess(0, 0));
    second.join();
    EXPECT_TRUE(secondOpened);
}

TEST(RenesasSignalFigures, StrengthFromTheLevelAndTheChannel) {
    struct Case {
        uint8_t level;
        uint32_t frequencyHz;
        uint32_t wordW;
        unsigned strength;
    };
    const Case cases[] = {
        {150, 500000000, 0, 60},  {158, 500000000, 0, 30}, {157, 666000000, 0, 30}, {167, 500000000, 0, 18},
        {162, 786000000, 0, 18},  {163, 786000000, 0, 21}, {137, 786000000, 0, 93},  {139, 198500000, 0, 100}, {100, 198500000, 0, 100}, {136, 500000000, 0, 100},
        {137, 500000000, 0, 100}, {140, 500000000, 0, 90}, {171, 500000000, 0, 0},   {171, 474000000, 0, 6},
        {170, 177500000, 0, 9},   {160, 666000000, 2, 20}, {160, 666000000, 0, 30}, {140, 177500000, 0, 100}, {141, 177500000, 0, 87},
        {141, 500000000, 0, 87},  {164, 500000000, 0, 18},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.strength, zaz_ter_strength(c.level, c.frequencyHz, c.wordW)) << int(c.level) << " " << c.frequencyHz;
    }
}

TEST(RenesasSignalFigures, QualityFromTheFigureByEitherTable) {
    const struct {
        uint32_t figure;
        unsigned withW1;
        unsigned otherwise;
    } cases[] = {{0, 0, 0}, {68, 0, 0}, {69, 30, 0}, {73, 30, 0}, {74, 50, 15}, {79, 50, 15}, {80, 70, 30},
                 {83, 70, 30}, {84, 85, 50}, {86, 85, 50}, {87, 100, 72}, {88, 100, 72}, {89, 100, 100}, {90, 100, 100}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.withW1, zaz_ter_quality(c.figure, 1)) << c.figure;
        EXPECT_EQ(c.otherwise, zaz_ter_quality(c.figure, 0)) << c.figure;
    }
}

}  // namespace

}  // namespace renesasfrontendtest
