// The satellite side of the simulated broadcast: the headend's dish line and satellite keys, what
// a tuner on a feed sees for each supply, tone and switch input, the LNB supply controller's byte
// and DiSEqC gating, and the external demodulator's repeater and firmware check.
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/SatDemodKit.h"
#include "platform/frontends/SimulatedBroadcast.h"
#include "tests/platform/frontends/FrontendTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Log = std::vector<std::string>;

// Both singletons, the broadcast and the board, outlive a test, so each test resets them before
// and after itself; otherwise a headend, a fitted chip or a switch position set by one test would
// still stand in the next. a.ts is written first because the headend texts below name it as the
// file of their multiplexes.
class SatelliteModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(writeSyntheticStream(m_root.broadcast("a.ts"), 100, 2000000, 10));
        SimulatedBroadcast::instance().reset();
        FrontendBoard::instance().reset();
    }
    void TearDown() override {
        FrontendBoard::instance().reset();
        SimulatedBroadcast::instance().reset();
    }

    // Loads the text into the caller's own Headend and leaves SimulatedBroadcast alone. The result
    // is empty on success and the fault otherwise, so comparing it with "" prints the reason when
    // a test fails.
    std::string load(const std::string& text, Headend& headend) {
        std::string error;
        return headend.load(m_root.writeHeadend(text), &error) ? std::string() : error;
    }
    // Puts the text into the broadcast singleton, which is what the feeds of the board's dish
    // show. It may be called again within a test to replace the broadcast. A failing ASSERT
    // returns from this helper only; the calling test runs on.
    void putOnAir(const std::string& text) {
        m_root.writeHeadend(text);
        ASSERT_TRUE(SimulatedBroadcast::instance().loadHeadend(m_root.broadcast("headend.txt"))) << SimulatedBroadcast::instance().lastError();
    }

    // The IFs of the carriers a feed shows, in the headend's order.
    static std::vector<uint32_t> ifsOf(const SatelliteFeed& feed) {
        std::vector<uint32_t> ifs;
        for (const SatelliteFeed::Carrier& carrier : feed.carriers()) ifs.push_back(carrier.ifKHz);
        return ifs;
    }

    TempRoot m_root;
};

// Positions are kept in tenths of a degree, east positive and west negative: 19.2E becomes 192 and
// 30W becomes -300. Inputs the dish line leaves out stay at NO_POSITION once it names at least
// one. The first two multiplexes share frequency and polarisation and are accepted because their
// positions differ.
TEST_F(SatelliteModelTest, TheHeadendReadsTheDishAndTheSatelliteModulations) {
    Headend headend;
    ASSERT_EQ("", load("dish port1=19.2E port2=13.0E burstB=30W lnb=9750,10600,11700 single-cable=yes snr-step=150\n"
                       "S2 11778000 symbolrate=27500 polarisation=V position=19.2E modulation=qpsk coderate=9/10 file=a.ts\n"
                       "S2 11778000 symbolrate=27500 polarisation=V position=13.0E file=a.ts\n"
                       "S 11800000 symbolrate=27500 polarisation=H position=13.0E coderate=7/8 file=a.ts\n",
                       headend));
    const Dish& dish = headend.dish();
    EXPECT_EQ(192, dish.positionTenths[Dish::PORT_1]);
    EXPECT_EQ(130, dish.positionTenths[Dish::PORT_2]);
    EXPECT_EQ(Dish::NO_POSITION, dish.positionTenths[Dish::PORT_3]);
    EXPECT_EQ(Dish::NO_POSITION, dish.positionTenths[Dish::BURST_A]);
    EXPECT_EQ(-300, dish.positionTenths[Dish::BURST_B]);
    EXPECT_TRUE(dish.singleCable);
    EXPECT_EQ(150u, dish.singleCableSnrStep);
    const auto& muxes = headend.multiplexes();
    ASSERT_EQ(3u, muxes.size());
    EXPECT_EQ(0u, muxes[0]->constellation);  // QPSK
    EXPECT_EQ(12u, muxes[0]->codeRate);      // 9/10
    EXPECT_EQ(1u, muxes[1]->constellation);  // DVB-S2 is 8PSK unless it says
    EXPECT_EQ(7u, muxes[1]->codeRate);       // 3/4
    EXPECT_EQ(0u, muxes[2]->constellation);
    EXPECT_EQ(10u, muxes[2]->codeRate);      // 7/8

    // Without a switch every input receives the first satellite's position; one oscillator.
    ASSERT_EQ("", load("dish lnb=10750\nT 474000 bandwidth=8 file=a.ts\nS 11778000 symbolrate=27500 polarisation=V position=28.2E file=a.ts\n",
                       headend));
    // The same Headend is loaded a second time, so these checks also show that nothing of the
    // first dish line survives: its positions, its three-part lnb and single-cable=yes are gone.
    // The T multiplex comes first but has no position, so 28.2E of the S line is the one taken. A
    // single oscillator fills both the low and the high field and leaves the switch frequency at
    // 0.
    for (int position : headend.dish().positionTenths) EXPECT_EQ(282, position);
    EXPECT_EQ(10750000u, headend.dish().lowOscillatorKHz);
    EXPECT_EQ(10750000u, headend.dish().highOscillatorKHz);
    EXPECT_EQ(0u, headend.dish().bandSwitchKHz);
    EXPECT_FALSE(headend.dish().singleCable);
}

// Each case holds one fault and the line it must be reported on. For a clash between two lines,
// such as a second dish or an overlap, that is the later line.
TEST_F(SatelliteModelTest, AFaultInTheDishOrASatelliteKeyIsReportedWithItsLine) {
    const struct {
        const char* lines;
        unsigned line;
        const char* fault;
    } cases[] = {
        {"dish port5=19.2E", 1, "unknown dish key 'port5'"},
        {"dish port1=19.2N", 1, "port1 must be a position"},
        {"dish lnb=9750,10600", 1, "lnb must be one oscillator or low,high,switch"},
        {"dish lnb=10600,9750,11700", 1, "lnb must be one oscillator"},
        {"dish lnb=9750,", 1, "lnb must be one oscillator"},
        {"dish single-cable=maybe", 1, "single-cable must be yes or no"},
        {"dish snr-step=5000", 1, "snr-step must be hundredths of a dB"},
        {"dish port1=19.2E port1=13.0E", 1, "key 'port1' given twice"},
        {"dish lnb=", 1, "key 'lnb' has no value"},
        {"dish\ndish", 2, "the dish is described twice"},
        {"S 11778000 symbolrate=27500 polarisation=V position=19.2E modulation=8psk file=a.ts", 1, "modulation must be one of qpsk"},
        {"S2 11778000 symbolrate=27500 polarisation=V position=19.2E coderate=7/8 file=a.ts", 1, "coderate must be one of 1/4"},
        {"T 474000 bandwidth=8 modulation=qpsk file=a.ts", 1, "key 'modulation' does not apply to T"},
        {"S 11778000 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n"
         "S2 11790000 symbolrate=27500 polarisation=V position=19.2E file=a.ts", 2, "overlaps the multiplex of line 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        Headend headend;
        std::string error = load(std::string(c.lines) + "\n", headend);
        // The search text includes " line N: " before the fault, so a right message with a wrong
        // line number fails too.
        EXPECT_NE(std::string::npos, error.find(" line " + std::to_string(c.line) + ": " + c.fault)) << error;
        // A failed load leaves no half-read dish behind. In the case with port1 given twice, the
        // first value was valid on its own, yet port 1 must still read NO_POSITION.
        EXPECT_EQ(Dish::NO_POSITION, headend.dish().positionTenths[Dish::PORT_1]);
    }
    // Neighbours on the same polarisation may share their roll-off; another polarisation or
    // position never overlaps.
    Headend headend;
    // The first two carriers are 27500 kHz apart, exactly one symbol rate, which is the spacing
    // still accepted here; the overlap refused in the table above had only 12000 kHz between its
    // carriers.
    EXPECT_EQ("", load("S 11778000 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n"
                       "S 11805500 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n"
                       "S 11778000 symbolrate=27500 polarisation=H position=19.2E file=a.ts\n"
                       "S 11778000 symbolrate=27500 polarisation=V position=13.0E file=a.ts\n",
                       headend));
}

// The IF is the distance between carrier and oscillator: 11303000 - 9750000 = 1553000 in the low
// band, 11778000 - 10600000 = 1178000 in the high one. 13 V selects V and R, 18 V selects H and L,
// and the tone selects the high band. The band is judged by the carrier's frequency as well:
// without the tone 11778000 would land at 2028000, inside the IF range, but must not show.
TEST_F(SatelliteModelTest, AFeedShowsWhatTheSupplyToneAndSwitchSelect) {
    putOnAir("dish port1=19.2E port2=13.0E burstA=13.0E\n"
             "S 10714000 symbolrate=22000 polarisation=H position=19.2E file=a.ts\n"   // 964
             "S 10650000 symbolrate=22000 polarisation=V position=19.2E file=a.ts\n"   // 900: below the IF band
             "S 11303000 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n"   // 1553
             "S 11778000 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n"   // 1178 high
             "S 12750000 symbolrate=27500 polarisation=R position=19.2E file=a.ts\n"   // 2150 high
             "S 11303000 symbolrate=27500 polarisation=L position=13.0E file=a.ts\n"); // 1553 on 13.0E
    SatelliteFeed& feed = FrontendBoard::instance().dish().feed(0);
    const struct {
        unsigned volts;
        bool tone;
        std::vector<uint8_t> message;  // sent before, when not empty
        std::vector<uint32_t> ifs;
    } cases[] = {
        {0, false, {}, {}},
        {13, false, {}, {1553000}},
        {18, false, {}, {964000}},
        {13, true, {}, {1178000, 2150000}},
        {18, true, {}, {}},
        {18, false, {0xE0, 0x10, 0x38, 0xF4}, {1553000}},  // port 2: 13.0E
        {18, false, {0xE0, 0x10, 0x38, 0xF0}, {964000}},   // port 1 again
        {18, false, {0xE0, 0x10, 0x38, 0xF8}, {}},         // port 3: nothing there
        {18, false, {0xE0, 0x10, 0x39, 0xF0}, {}},         // not a committed command: still port 3
    };
    // The cases build on each other and their order matters. The feed keeps its switch input until
    // a message changes it, so the last case, whose command is ignored, shows nothing only because
    // the one before it chose port 3.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.volts) + " V" + (c.tone ? " tone" : ""));
        if (!c.message.empty()) feed.receiveMessage(c.message.data(), c.message.size());
        feed.setSupply(c.volts, c.tone);
        EXPECT_EQ(c.ifs, ifsOf(feed));
    }
    // The supply is still 18 V without tone from the last case. Burst A leads to 13.0E, where the
    // L carrier shows at 1553000; burst B leads to an input without a satellite.
    feed.receiveToneBurst(false);
    EXPECT_EQ(Dish::BURST_A, feed.switchInput());
    EXPECT_EQ(std::vector<uint32_t>{1553000}, ifsOf(feed));
    feed.receiveToneBurst(true);
    EXPECT_TRUE(feed.carriers().empty());
    EXPECT_EQ((Log{"diseqc E0 10 38 F4", "diseqc E0 10 38 F0", "diseqc E0 10 38 F8", "diseqc E0 10 39 F0", "burst A", "burst B"}),
              FrontendBoard::instance().dish().takeLog(0));
    // Messages count, including the one that switched nothing; the two tone bursts do not.
    EXPECT_EQ(4u, feed.commandsReceived());

    SatelliteFeed::Carrier found{nullptr, 0};
    feed.receiveToneBurst(false);
    // The second argument is the tolerance in kHz: 1556000 is 3000 away from the carrier and finds
    // it, 1559000 is 6000 away and does not.
    ASSERT_TRUE(feed.carrierNear(1556000, 5000, &found));
    EXPECT_EQ(1553000u, found.ifKHz);
    EXPECT_FALSE(feed.carrierNear(1559000, 5000, &found));
    EXPECT_TRUE(feed.shows(found));
    // A carrier found earlier is checked against the present supply. At 13 V the L carrier is no
    // longer selected, so it stops being shown although it is still on air.
    feed.setSupply(13, false);
    EXPECT_FALSE(feed.shows(found));
}

// In C band the oscillator lies above the carrier, so the IF is 5150000 - 3900000 = 1250000, the
// difference taken the other way round.
TEST_F(SatelliteModelTest, OtherLnbsAndASingleCableDish) {
    putOnAir("dish lnb=5150\nS 3900000 symbolrate=27500 polarisation=R position=7.0E file=a.ts\n");  // C band
    SatelliteFeed& feed = FrontendBoard::instance().dish().feed(1);
    feed.setSupply(13, true);
    EXPECT_EQ(std::vector<uint32_t>{1250000}, ifsOf(feed));  // the oscillator above the band
    feed.setSupply(13, false);
    EXPECT_EQ(std::vector<uint32_t>{1250000}, ifsOf(feed));  // one oscillator: the tone selects nothing

    // A single-cable dish takes polarisation and band from the commands, the supply only powers it.
    putOnAir("dish single-cable=yes\n"
             "S 11303000 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n"
             "S 11778000 symbolrate=27500 polarisation=H position=19.2E file=a.ts\n");
    // The feed reference stays in use across the new broadcast, and the reset clears what the
    // first half set. With no command received yet, the feed shows the vertical low-band carrier
    // even at 18 V with tone, which on an ordinary dish would select the horizontal high-band one.
    feed.hardwareReset();
    feed.setSupply(18, true);
    EXPECT_EQ(std::vector<uint32_t>{1553000}, ifsOf(feed));
    const uint8_t highHorizontal[] = {0xE0, 0x10, 0x38, 0xF3};
    feed.receiveMessage(highHorizontal, 4);
    // 13 V without tone would mean vertical and low band on an ordinary dish; the command must
    // win, giving 11778000 - 10600000 = 1178000. Only 0 V takes the carriers away.
    feed.setSupply(13, false);
    EXPECT_EQ(std::vector<uint32_t>{1178000}, ifsOf(feed));
    EXPECT_EQ(300u, feed.singleCableSnrStep());
    feed.setSupply(0, false);
    EXPECT_TRUE(feed.carriers().empty());
}

// As the cases show, bit 0x04 turns the output on at 13 V, 0x08 raises it to 18 V, 0x20 adds the
// tone and 0x40 lets the demodulator's DiSEqC through. That last bit works only while there is
// voltage and no continuous tone, so 0x40 alone and 0x6C both block.
TEST_F(SatelliteModelTest, TheLnbSupplyDrivesItsFeedAndGatesTheDemodulatorsDiseqc) {
    putOnAir("S 11303000 symbolrate=27500 polarisation=V position=19.2E file=a.ts\n");
    FrontendBoard& board = FrontendBoard::instance();
    board.fit(FrontendBoard::FIT_SATELLITE_CHIP);
    I2cBus& bus = *board.i2cChannel(FrontendBoard::FRONTEND_I2C_CHANNEL);
    LnbSupply& supply = *board.lnbSupply(1);
    const uint8_t port2[] = {0xE0, 0x10, 0x38, 0xF4};

    const struct {
        uint8_t control;
        unsigned volts;
        bool tone;
        bool passes;
    } cases[] = {
        {0x00, 0, false, false}, {0x04, 13, false, false}, {0x0C, 18, false, false}, {0x6C, 18, true, false},
        {0x4C, 18, false, true}, {0x44, 13, false, true},  {0x40, 0, false, false},  {0x54, 13, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.control));
        ASSERT_EQ(0, bus.writeNoAddr(0x0A, &c.control, 1));
        EXPECT_EQ(c.volts, board.dish().feed(1).volts());
        EXPECT_EQ(c.tone, board.dish().feed(1).tone());
        supply.sendMessage(port2, 4);
        supply.sendToneBurst(true);
        const std::string byte = SatelliteDish::hex(&c.control, 1);
        const Log expected = c.passes ? Log{"lnb " + byte, "diseqc E0 10 38 F4", "burst B"}
                                      : Log{"lnb " + byte, "diseqc E0 10 38 F4 blocked", "burst B blocked"};
        // Blocked messages are logged too, marked as such, so the log tells a gated message from
        // one that was not sent. takeLog empties the log, which lets each case compare only its
        // own three entries.
        EXPECT_EQ(expected, board.dish().takeLog(1));
    }
    uint8_t two[2] = {1, 2};
    EXPECT_NE(0, bus.writeNoAddr(0x0A, two, 2));  // one byte only

    // Starting from 0xFF makes sure the 0 was really read from the controller. Further down,
    // status still holds the overload when the controller at 0x0B is read, so its 0 shows that the
    // overload belongs to one controller alone.
    uint8_t status = 0xFF;
    ASSERT_EQ(0, bus.readNoAddr(0x0A, &status, 1));
    EXPECT_EQ(0, status);
    supply.setOverload(true);
    ASSERT_EQ(0, bus.readNoAddr(0x0A, &status, 1));
    EXPECT_EQ(LnbSupply::STATUS_OVERLOAD, status);
    EXPECT_EQ(0, bus.readNoAddr(0x0B, &status, 1));  // the other controller
    EXPECT_EQ(0, status);
}

// The repeater opens for a single tuner access: the register pointer and the read that follows it
// count as one, after which the tuner is cut off until REPEATER is written again.
TEST_F(SatelliteModelTest, TheTunerAnswersOnlyThroughTheRepeaterAndTheFirmwareMustBeTheChipsOwn) {
    FrontendBoard& board = FrontendBoard::instance();
    board.fit(FrontendBoard::FIT_SATELLITE_DEMODULATOR);
    I2cBus& bus = *board.i2cChannel(FrontendBoard::FRONTEND_I2C_CHANNEL);
    const uint8_t demod = 0x68, tuner = 0x60;
    uint8_t id = 0;
    EXPECT_NE(0, bus.read(tuner, SatTunerRegister::CHIP_ID, &id, 1));  // repeater shut
    const uint8_t open = SatDemodRegister::REPEATER_OPEN;
    ASSERT_EQ(0, bus.write(demod, SatDemodRegister::REPEATER, &open, 1));
    ASSERT_EQ(0, bus.read(tuner, SatTunerRegister::CHIP_ID, &id, 1));  // pointer, then the read
    EXPECT_EQ(SatelliteTuner::CHIP_ID_VALUE, id);
    EXPECT_NE(0, bus.read(tuner, SatTunerRegister::CHIP_ID, &id, 1));  // shut again

    // An image for another revision, a short one and one with a wrong sum are not started.
    std::vector<uint8_t> image(SATKIT_FIRMWARE_SIZE);
    // Stops the firmware, enables the download, sends the image block by block and asks for it to
    // run. The bus results are ignored on purpose of the check at the end: only whether the
    // firmware runs counts. The size of bytes must be a multiple of SATKIT_FIRMWARE_BLOCK, because
    // every write reads a whole block from its offset.
    auto download = [&](const std::vector<uint8_t>& bytes) {
        const uint8_t start = SatDemodRegister::FIRMWARE_DOWNLOAD, run = SatDemodRegister::FIRMWARE_RUN, stop = 0;
        bus.write(demod, SatDemodRegister::FIRMWARE_CONTROL, &stop, 1);
        bus.write(demod, SatDemodRegister::FIRMWARE_CONTROL, &start, 1);
        for (size_t offset = 0; offset < bytes.size(); offset += SATKIT_FIRMWARE_BLOCK) {
            bus.write(demod, SatDemodRegister::FIRMWARE_PORT, &bytes[offset], SATKIT_FIRMWARE_BLOCK);
        }
        bus.write(demod, SatDemodRegister::FIRMWARE_CONTROL, &run, 1);
        return board.satelliteDemodulator()->firmwareRunning();
    };
    SatKit_FirmwareImage(SatelliteDemodulator::REVISION_VALUE + 1, image.data());
    EXPECT_FALSE(download(image));
    SatKit_FirmwareImage(SatelliteDemodulator::REVISION_VALUE, image.data());
    // The right image without its last block: what did arrive is correct, but it is incomplete.
    EXPECT_FALSE(download(std::vector<uint8_t>(image.begin(), image.end() - SATKIT_FIRMWARE_BLOCK)));
    // Flipping one bit spoils the sum, and flipping it again restores the image. That the same
    // bytes then run shows that the refusals came from the flaw in each image and that a failed
    // download does not hinder the next.
    image[100] ^= 1;
    EXPECT_FALSE(download(image));
    image[100] ^= 1;
    EXPECT_TRUE(download(image));

    // Without the download enabled the firmware port does not take bytes.
    const uint8_t stop = 0;
    bus.write(demod, SatDemodRegister::FIRMWARE_CONTROL, &stop, 1);
    EXPECT_NE(0, bus.write(demod, SatDemodRegister::FIRMWARE_PORT, image.data(), SATKIT_FIRMWARE_BLOCK));
}

}  // namespace
