// The demodulator and tuner kits on the board's I2C bus: lock only on what the headend carries,
// at the tuner's frequency, the system and bandwidth set and the tuner's IF; the stream of a lock
// on the parser band of its front end.
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/SiTunerKit.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "platform/frontends/TerrDemodKit.h"
#include "tests/platform/frontends/FrontendTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// Wires the demodulator and tuner kits to the simulated board through plain callback functions
// that all end in one I2C bus, then tunes, monitors and disturbs the result. The fixture writes a
// headend with one DVB-T2 and one DVB-T multiplex, registers a sink on parser band 0 and creates
// the demodulator. Each test that tunes first calls initialise(), which sets the IF code a lock
// depends on. Tunes go through m_integration, while the monitors read m_demod, the record the
// tunes work on. Board and broadcast are process-wide instances, so they are reset around every
// test.
I2cBus& bus() { return *FrontendBoard::instance().i2cChannel(FrontendBoard::FRONTEND_I2C_CHANNEL); }

int readRegister(uint8_t address, uint8_t sub, uint8_t* data, uint32_t size) { return bus().read(address, sub, data, size); }
int writeRegister(uint8_t address, uint8_t sub, const uint8_t* data, uint32_t size) { return bus().write(address, sub, data, size); }
int writeOne(uint8_t address, uint8_t sub, uint8_t value) { return bus().write(address, sub, &value, 1); }
// The plain transfers have no sub-address of their own, so they pass 0 to the bus. The last
// parameter is ignored.
int readPlain(uint8_t address, uint8_t* data, uint32_t size, uint16_t) { return bus().read(address, 0, data, size); }
int writePlain(uint8_t address, const uint8_t* data, uint32_t size, uint16_t) { return bus().write(address, 0, data, size); }

int tunerWrite(uint8_t device, uint8_t reg, uint8_t value) { return bus().write(device, reg, &value, 1); }
// Reading a tuner register takes two transfers: the register number is written to READ_POINTER,
// then one byte is read without a sub-address. Another read of the same tuner between the two
// would move the pointer.
int tunerRead(uint8_t device, uint8_t reg, uint8_t* value) {
    bus().write(device, SiTunerRegister::READ_POINTER, &reg, 1);
    return bus().readNoAddr(device, value, 1);
}
// The tuner kit's waits return at once, so its pauses add no time to the tests.
void tunerSleep(uint16_t) {}

const uint8_t kTuner = 0x60;

// Called by the demodulator kit through m_tuner.initialize. The mode is configured only when
// overwriting the defaults returned 0; otherwise that error is passed on.
int initializeTuner(TerrDemodTuner* tuner) {
    SiTuner_SoftReset(tuner->i2cAddress);
    // The 6000 is the IF in kHz and has to agree with the default of initialise(), or the
    // demodulator finds no signal.
    SiTunerMode mode = {2, 0, 6000, 13};
    int result = SiTuner_OverwriteDefaults(tuner->i2cAddress, 0);
    return result != 0 ? result : SiTuner_ConfigureMode(tuner->i2cAddress, &mode);
}

int tuneTuner(TerrDemodTuner* tuner, uint32_t frequencyKHz, int, uint32_t bandwidthMHz) {
    // The tuner takes Hz where the demodulator kit gives kHz: 474000 becomes 474000000. The
    // bandwidth code counts up from 0x20 at 6 MHz, so 7 MHz gives 0x21 and 8 MHz gives 0x22.
    SiTunerChannel channel = {frequencyKHz * 1000, 1, uint8_t(0x20 + bandwidthMHz - 6), 2, 0};
    return SiTuner_TuneChannel(tuner->i2cAddress, &channel);
}

class FrontendKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The streams come before the headend that names them, because a headend whose file is
        // missing is refused as a whole.
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t2.ts"), 200, 2000000, 10));
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("t.ts"), 200, 1000000, 10));
        m_root.writeHeadend("T2 474000 bandwidth=8 plp=1,2 quality=77 strength=84 file=t2.ts\n"
                            "T 506000 bandwidth=7 constellation=16qam cell=99 file=t.ts\n");
        SimulatedBroadcast::instance().reset();
        // Zero overrides the broadcast's lock delay, so a tune need not sit through a simulated
        // acquisition time.
        SimulatedBroadcast::instance().setLockDelayMs(0);
        FrontendBoard::instance().reset();
        // Connects source input band 0 to parser band 0, where m_sink is registered. Without both
        // steps a lock would still be reported but no packet would reach the sink.
        FrontendBoard::instance().setParserBand(0, FrontendBoard::SOURCE_INPUT_BAND, 0, FrontendBoard::TRANSPORT_MPEG2_TS);
        FrontendBoard::instance().registerSink(0, &m_sink);

        SiTunerBusHooks hooks = {tunerWrite, tunerRead, tunerSleep};
        SiTuner_InstallBusHooks(&hooks);
        m_i2c = TerrDemodI2c{readPlain, writePlain, readRegister, writeRegister, writeOne, 0, 0, 0, nullptr};
        // Clears the fields that are not assigned below, so none holds an indeterminate value when
        // the kit gets the record.
        m_tuner = TerrDemodTuner{};
        m_tuner.i2cAddress = kTuner;
        m_tuner.initialize = initializeTuner;
        m_tuner.tune = tuneTuner;
        ASSERT_EQ(TERRDEMOD_OK, TerrDemod_Create(&m_integration, 1, 0xD8, &m_i2c, &m_demod, &m_tuner));
    }
    // The board and the broadcast outlive the fixture, so they are reset here while m_sink and the
    // temporary folder, both members, still exist.
    void TearDown() override {
        FrontendBoard::instance().reset();
        SiTuner_InstallBusHooks(nullptr);
        SimulatedBroadcast::instance().reset();
    }

    // Initialises the demodulator and its tuner and sets the IF the tuner puts out.
    void initialise(uint32_t ifKHz = 6000) {
        ASSERT_EQ(TERRDEMOD_OK, TerrDemod_InitializeTerrestrialCable(&m_integration));
        // The code is the IF as a 24-bit fraction of 41000 kHz: 6000 gives 2455202 and 3600 gives
        // 1473121. The shift needs 64 bits, since 6000 << 24 is already above 100 thousand
        // million.
        uint32_t code = uint32_t((uint64_t(ifKHz) << 24) / 41000);
        // All four entries of both systems get the same code, so the IF is the same whichever
        // entry a tune picks.
        for (int i = 0; i < 4; ++i) m_demod.ifCode.dvbt[i] = m_demod.ifCode.dvbt2[i] = code;
    }

    TempRoot m_root;
    CollectingSink m_sink;
    TerrDemodI2c m_i2c;
    TerrDemodTuner m_tuner;
    TerrDemodRecord m_demod;
    TerrDemodIntegration m_integration;
};

TEST_F(FrontendKitTest, ADvbT2TuneLocksReportsThePlpAndStreams) {
    initialise();
    // Asks for PLP 2, the second on air, so falling back to the first would show. The last field
    // starts at -1 to prove that the tune writes tuneInfo.
    TerrDemodTuneT2 tune = {474000, 8, 2, 0, -1};
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_TuneT2(&m_integration, &tune));
    EXPECT_EQ(2, tune.dataPlpId);
    EXPECT_EQ(0, tune.tuneInfo);
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_WaitTsLockT2(&m_integration, 0));
    int locked = 0;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_CheckTsLockT2(&m_demod, &locked));
    EXPECT_EQ(1, locked);
    uint8_t quality = 0;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_MonitorQualityT2(&m_demod, &quality));
    EXPECT_EQ(77, quality);
    // One slot for each value a uint8_t id can take, so the list fits however many PLPs are on
    // air.
    uint8_t ids[256];
    uint8_t count = 0;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_MonitorDataPlpsT2(&m_demod, ids, &count));
    // An ASSERT, because the ids below are only meaningful when two were written.
    ASSERT_EQ(2, count);
    EXPECT_EQ(1, ids[0]);
    EXPECT_EQ(2, ids[1]);
    // DVB-T monitors do not answer while the chip runs DVB-T2.
    EXPECT_EQ(TERRDEMOD_ERROR_SW_STATE, TerrDemod_CheckTsLockT(&m_demod, &locked));

    ASSERT_TRUE(m_sink.waitFor(5, 60000));
    // Delivery goes on while the test checks, so it works on a copy taken under the sink's lock.
    // The first five packets must carry indexes 0 to 4: the stream starts at its beginning and
    // loses nothing.
    std::vector<uint8_t> bytes = m_sink.bytes();
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(i, packetIndex(&bytes[i * 188]));
}

// PLP 5 is asked for where 1 and 2 are on air. The tune still succeeds, writes the PLP it took
// back into the request and marks the substitution with tuneInfo 1.
TEST_F(FrontendKitTest, APlpNotOnAirTakesTheFirstOne) {
    initialise();
    TerrDemodTuneT2 tune = {474000, 8, 5, 0, -1};
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_TuneT2(&m_integration, &tune));
    EXPECT_EQ(1, tune.dataPlpId);
    EXPECT_EQ(1, tune.tuneInfo);
    int system = 0, profile = -1;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_BlindTune(&m_integration, 474000, 8, TERRDEMOD_SYSTEM_DVBT2, 0, &system, &profile));
    EXPECT_EQ(TERRDEMOD_SYSTEM_DVBT2, system);
}

TEST_F(FrontendKitTest, ADvbTTuneShowsTheTps) {
    initialise();
    TerrDemodTuneT tune = {506000, 7, TERRDEMOD_PROFILE_LP};
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_TuneT(&m_integration, &tune));
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_WaitTsLockT(&m_integration));
    // Each variable starts at the opposite of a locked state, so a monitor that wrote nothing
    // would fail the checks.
    uint8_t sync = 0, tsLock = 0, unlock = 1;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_MonitorSyncStatT(&m_demod, &sync, &tsLock, &unlock));
    EXPECT_EQ(6, sync);
    EXPECT_EQ(1, tsLock);
    EXPECT_EQ(0, unlock);
    TerrDemodTps tps;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_MonitorTpsT(&m_demod, &tps));
    // 16qam is code 1 in DVB-T, after qpsk at 0. The cell id comes straight from cell=99 in the
    // headend.
    EXPECT_EQ(1, tps.constellation);
    EXPECT_EQ(99, tps.cellId);
    EXPECT_EQ(1, tps.mode);  // 8k unless the headend says otherwise
}

TEST_F(FrontendKitTest, NoLockWithoutTheRightSystemBandwidthFrequencyOrIf) {
    struct Case {
        const char* what;
        int system;
        uint32_t frequencyKHz;
        uint32_t bandwidthMHz;
    };
    // Every row differs from the multiplex at 474000 kHz in one respect only, so a lock can be
    // traced to the condition that was not checked. 474400 is 400 kHz off, beyond the capture
    // range of 150 kHz.
    const Case cases[] = {
        {"DVB-T where DVB-T2 is on air", TERRDEMOD_SYSTEM_DVBT, 474000, 8},
        {"DVB-T2 at 7 MHz where 8 MHz is on air", TERRDEMOD_SYSTEM_DVBT2, 474000, 7},
        {"DVB-T2 beside the channel", TERRDEMOD_SYSTEM_DVBT2, 474400, 8},
        {"DVB-T2 where nothing is on air", TERRDEMOD_SYSTEM_DVBT2, 600000, 8},
    };
    initialise();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int system = 0, profile = 0;
        EXPECT_EQ(TERRDEMOD_ERROR_UNLOCK, TerrDemod_BlindTune(&m_integration, c.frequencyKHz, c.bandwidthMHz, c.system,
                                                              c.system == TERRDEMOD_SYSTEM_DVBT ? 2 : 0, &system, &profile));
    }
    // Only the demodulator's IF code changes; the tuner is still set to 6000 kHz. The tune below
    // is otherwise right, which leaves the IF as the one reason for it to fail.
    initialise(3600);  // the demodulator listens on another IF than the tuner puts out
    TerrDemodTuneT2 tune = {474000, 8, 1, 0, 0};
    EXPECT_EQ(TERRDEMOD_ERROR_UNLOCK, TerrDemod_TuneT2(&m_integration, &tune));
    // The sink has counted since SetUp, so this covers every failed tune above.
    EXPECT_EQ(0u, m_sink.packets());
}

// Two different refusals: before any tune the kit's own state is wrong (SW_STATE), after a failed
// tune the system runs but the chip has no lock (HW_STATE). The RF level needs no lock and answers
// anyway.
TEST_F(FrontendKitTest, MonitorsNeedARunningLockedDemodulator) {
    initialise();
    uint8_t quality = 0;
    EXPECT_EQ(TERRDEMOD_ERROR_SW_STATE, TerrDemod_MonitorQualityT2(&m_demod, &quality));
    TerrDemodTuneT2 tune = {600000, 8, 0, 0, 0};
    EXPECT_EQ(TERRDEMOD_ERROR_UNLOCK, TerrDemod_TuneT2(&m_integration, &tune));
    EXPECT_EQ(TERRDEMOD_ERROR_HW_STATE, TerrDemod_MonitorQualityT2(&m_demod, &quality));
    uint32_t rfLevel = 0;
    EXPECT_EQ(TERRDEMOD_OK, TerrDemod_MonitorRfLevel(&m_demod, &rfLevel));
}

TEST_F(FrontendKitTest, RetuningTheTunerDropsTheLockAndTheStream) {
    initialise();
    TerrDemodTuneT2 tune = {474000, 8, 1, 0, 0};
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_TuneT2(&m_integration, &tune));
    // Waits for a packet first, so that there is a running stream to lose.
    ASSERT_TRUE(m_sink.waitFor(1, 60000));
    // Moves the tuner directly, without the demodulator kit knowing. The lock must therefore
    // follow what the tuner really receives and not the last tune request.
    SiTunerChannel elsewhere = {600000000, 1, 0x22, 2, 0};
    ASSERT_EQ(SITUNER_OK, SiTuner_TuneChannel(kTuner, &elsewhere));
    int locked = 1;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_CheckTsLockT2(&m_demod, &locked));
    EXPECT_EQ(0, locked);
    EXPECT_FALSE(FrontendBoard::instance().demodulator(0)->isDelivering());
}

// A multiplex taken off air loses its lock and its stream, cannot be found while off air, and
// locks again once back.
TEST_F(FrontendKitTest, AMultiplexOffAirLosesItsLockUntilItIsBack) {
    initialise();
    TerrDemodTuneT2 tune = {474000, 8, 1, 0, 0};
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_TuneT2(&m_integration, &tune));
    ASSERT_TRUE(m_sink.waitFor(1, 60000));

    SimulatedBroadcast::instance().setOffAir(474000, true);
    // Starts at 1, so the 0 expected below has to come from the monitor.
    int locked = 1;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_CheckTsLockT2(&m_demod, &locked));
    EXPECT_EQ(0, locked);
    EXPECT_FALSE(FrontendBoard::instance().demodulator(0)->isDelivering());
    EXPECT_EQ(TERRDEMOD_ERROR_UNLOCK, TerrDemod_TuneT2(&m_integration, &tune));
    TerrDemodTuneT tuneT = {506000, 7, TERRDEMOD_PROFILE_LP};
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_TuneT(&m_integration, &tuneT));
    EXPECT_EQ(TERRDEMOD_OK, TerrDemod_WaitTsLockT(&m_integration)) << "the other multiplex stays on air";

    SimulatedBroadcast::instance().setOffAir(474000, false);
    // The DVB-T tune above moved the tuner to 506000 kHz, so coming back on air is not enough: the
    // multiplex has to be tuned again.
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_TuneT2(&m_integration, &tune));
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_CheckTsLockT2(&m_demod, &locked));
    EXPECT_EQ(1, locked);
}

// Acquisitions held by the broadcast (tests): a lock decided before the hold stays; a tune begun
// meanwhile stays undecided past the kit's longest wait for a verdict, and ends locked, its stream
// flowing, once released.
TEST_F(FrontendKitTest, AHeldAcquisitionWaitsUndecidedForTheRelease) {
    initialise();
    TerrDemodTuneT tuneT = {506000, 7, TERRDEMOD_PROFILE_LP};
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_TuneT(&m_integration, &tuneT));
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_WaitTsLockT(&m_integration));
    SimulatedBroadcast::instance().setAcquisitionsHeld(true);
    int locked = 0;
    ASSERT_EQ(TERRDEMOD_OK, TerrDemod_CheckTsLockT(&m_demod, &locked));
    EXPECT_EQ(1, locked) << "decided before the hold";

    const int kRunning = -1000;
    // Written by the tuning thread and read by the test thread, hence atomic. It keeps kRunning
    // until TerrDemod_TuneT2 returns.
    std::atomic<int> result{kRunning};
    TerrDemodTuneT2 tune = {474000, 8, 1, 0, 0};
    // The thread uses result and tune by reference. Up to the join only EXPECT is used: an ASSERT
    // would return early and destroy a joinable thread, which ends the process.
    std::thread tuning([&] { result = TerrDemod_TuneT2(&m_integration, &tune); });
    std::this_thread::sleep_for(std::chrono::milliseconds(TERRDEMOD_WAIT_T2_MS + 1000));
    EXPECT_EQ(kRunning, result.load()) << "still undecided";
    // waitFor() takes a total since the sink was made, and the DVB-T stream has already added to
    // it. Counting from here demands a packet that arrives after the release.
    const uint64_t before = m_sink.packets();
    SimulatedBroadcast::instance().setAcquisitionsHeld(false);
    tuning.join();
    EXPECT_EQ(TERRDEMOD_OK, result.load());
    EXPECT_TRUE(m_sink.waitFor(before + 1, 60000)) << "the stream flows";
}

TEST_F(FrontendKitTest, TheTunerReportsLockAndThePowerOfTheChannel) {
    initialise();
    SiTunerVersion version;
    ASSERT_EQ(SITUNER_OK, SiTuner_ReadVersion(kTuner, &version));
    EXPECT_EQ(SiliconTuner::CHIP_ID_VALUE, version.chipId);
    struct Case {
        uint32_t frequencyHz;
        int16_t power;
    };
    // On a multiplex the power is -9000 plus 60 for each percent of strength: 84 gives -3960, and
    // the DVB-T line, which names no strength, counts as 80 and gives -4200. With nothing on air
    // it is -10000.
    const Case cases[] = {{474000000, -9000 + 84 * 60}, {506000000, -9000 + 80 * 60}, {600000000, -10000}};
    for (const Case& c : cases) {
        SiTunerChannel channel = {c.frequencyHz, 1, 0x22, 2, 0};
        ASSERT_EQ(SITUNER_OK, SiTuner_TuneChannel(kTuner, &channel));
        uint8_t rf = 0, reference = 0;
        ASSERT_EQ(SITUNER_OK, SiTuner_ReadLockStatus(kTuner, &rf, &reference));
        // The tuner's own lock needs no signal: it is expected at 600 MHz too, where nothing is on
        // air.
        EXPECT_EQ(1, rf);
        int16_t power = 0;
        ASSERT_EQ(SITUNER_OK, SiTuner_ReadRxPower(kTuner, &power));
        EXPECT_EQ(c.power, power) << c.frequencyHz;
    }
    // 2000000000 still fits in 32 bits, so it is the tuner's range that refuses it and not an
    // overflow.
    SiTunerChannel outOfRange = {2000000000, 1, 0x22, 2, 0};
    EXPECT_EQ(SITUNER_INVALID, SiTuner_TuneChannel(kTuner, &outOfRange));
}

TEST_F(FrontendKitTest, TheResetLineHeldLowSilencesTheChips) {
    BoardGpio* gpio = FrontendBoard::instance().openGpio(FrontendBoard::FRONTEND_RESET_PIN, 0);
    ASSERT_NE(nullptr, gpio);
    EXPECT_EQ(nullptr, FrontendBoard::instance().openGpio(0x1234, 0));
    // Once configured as an output the line is low, and the chips stop answering until setValue(1)
    // raises it.
    ASSERT_EQ(0, gpio->configure(BoardGpio::MODE_OUTPUT_PUSH_PULL, 0, 0));
    EXPECT_EQ(TERRDEMOD_ERROR_I2C, TerrDemod_InitializeTerrestrialCable(&m_integration));
    ASSERT_EQ(0, gpio->setValue(1));
    EXPECT_EQ(TERRDEMOD_OK, TerrDemod_InitializeTerrestrialCable(&m_integration));
}

}  // namespace
