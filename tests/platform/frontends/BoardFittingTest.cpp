// The board fitted for each hardware configuration: which chips answer on which I2C channel and
// address, the chip front ends the platform configuration lists, and the way back to the PC board.
#include "platform/frontends/FrontendBoard.h"
#include "platform/frontends/GridTuner.h"
#include "platform/frontends/TcDemodKit.h"
#include "platform/frontends/TerrestrialDemodulator.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// The 7-bit addresses that acknowledge a read on a channel.
std::set<unsigned> answering(unsigned channel) {
    std::set<unsigned> addresses;
    I2cBus& bus = *FrontendBoard::instance().i2cChannel(channel);
    for (unsigned address = 0; address < 0x80; ++address) {
        uint8_t byte = 0;
        // The byte read is thrown away; only the acknowledgement counts. A chip behind a gateway
        // does not answer here, since nothing opens the gateway for it.
        if (bus.readNoAddr(uint8_t(address), &byte, 1) == I2cBus::I2C_OK) addresses.insert(address);
    }
    return addresses;
}

// The board is one instance shared by all tests. Resetting at both ends gives a test a known
// fitting and restores it even when an ASSERT returns early.
struct Reset {
    Reset() { FrontendBoard::instance().reset(); }
    ~Reset() { FrontendBoard::instance().reset(); }
};

TEST(BoardFitting, EachFittingPutsItsChipsWhereItsFrontEndLooksForThem) {
    Reset reset;
    // The address sets are compared whole, so an extra chip fails a case just as a missing one
    // does. Where chipFrontends is 0, qam is not looked at.
    const struct {
        FrontendBoard::Fitting fitting;
        std::set<unsigned> channel1;
        std::set<unsigned> channel3;
        unsigned chipFrontends;
        bool qam;
    } cases[] = {
        {FrontendBoard::FIT_TERRESTRIAL_SILICON_TUNERS, {0x60, 0x63, 0x6C, 0x6D}, {}, 0, false},
        {FrontendBoard::FIT_TERRESTRIAL_GATEWAY_TUNERS, {0x6C, 0x6D, 0x6E, 0x6F}, {}, 0, false},
        {FrontendBoard::FIT_CABLE_CHIP, {}, {}, 4, true},
        {FrontendBoard::FIT_TERRESTRIAL_CHIP, {}, {}, 2, false},
        {FrontendBoard::FIT_TERRESTRIAL_FIRMWARE, {}, {0x6C}, 0, false},  // its tuner only behind the gateway
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.fitting));
        // There is no reset between cases, so each also shows that the previous chips are gone:
        // 0x60 and 0x63 answer in the first case and must be silent in the second.
        FrontendBoard::instance().fit(c.fitting);
        EXPECT_EQ(c.fitting, FrontendBoard::instance().fitting());
        EXPECT_EQ(c.channel1, answering(FrontendBoard::FRONTEND_I2C_CHANNEL));
        EXPECT_EQ(c.channel3, answering(FrontendBoard::FIRMWARE_I2C_CHANNEL));
        unsigned listed = 0;
        for (unsigned index = 0; index < FrontendBoard::CHIP_FRONTENDS; ++index) {
            ChipFrontendHandle frontend = FrontendBoard::instance().chipFrontend(index);
            // Slots without a front end give null and are left out of the count, so the cable
            // fitting must fill exactly 4.
            if (frontend == nullptr) continue;
            ++listed;
            ChipFrontendCapabilities capabilities = {};
            ASSERT_EQ(CHIP_FRONTEND_OK, ChipFrontend_GetCapabilities(frontend, &capabilities));
            EXPECT_EQ(c.qam, capabilities.qam);
            // A chip front end offers either QAM or OFDM, not both.
            EXPECT_EQ(!c.qam, capabilities.ofdm);
        }
        EXPECT_EQ(c.chipFrontends, listed);
    }
    // Reset explicitly, because what the guard's destructor does could no longer be checked here.
    FrontendBoard::instance().reset();
    EXPECT_EQ(FrontendBoard::FIT_TERRESTRIAL_SILICON_TUNERS, FrontendBoard::instance().fitting());
}

// The kit takes plain functions, which carry no object, so these four adapters name channel 1
// themselves.
int channel1Read(uint8_t address, uint8_t* data, uint32_t size, uint16_t) {
    return FrontendBoard::instance().i2cChannel(1)->read(address, 0, data, size);
}
int channel1Write(uint8_t address, const uint8_t* data, uint32_t size, uint16_t) {
    return FrontendBoard::instance().i2cChannel(1)->write(address, 0, data, size);
}
int channel1ReadRegister(uint8_t address, uint8_t sub, uint8_t* data, uint32_t size) {
    return FrontendBoard::instance().i2cChannel(1)->read(address, sub, data, size);
}
int channel1WriteRegister(uint8_t address, uint8_t sub, const uint8_t* data, uint32_t size) {
    return FrontendBoard::instance().i2cChannel(1)->write(address, sub, data, size);
}

TEST(BoardFitting, TheGatewayTunerIsReachedThroughItsDemodulatorOnly) {
    Reset reset;
    FrontendBoard::instance().fit(FrontendBoard::FIT_TERRESTRIAL_GATEWAY_TUNERS);
    TerrDemodI2c parent = {channel1Read, channel1Write, channel1ReadRegister, channel1WriteRegister, nullptr, 0, 0, 0, nullptr};
    TerrDemodI2c gateway;
    // The gateway becomes a bus of its own, reached through the demodulator at 0x6D, and the kit's
    // calls below use it like the parent.
    ASSERT_EQ(TERRDEMOD_OK, TcDemod_CreateGateway(&parent, 0x6D, TerrDemodRegister::GATEWAY, &gateway));
    const uint8_t pointer = GridTunerRegister::CHIP_ID;
    uint8_t id = 0;
    // Reading takes two steps: write the register number, then read the byte it points to.
    ASSERT_EQ(TERRDEMOD_OK, TcDemod_I2cWrite(&gateway, 0xC0, &pointer, 1));
    ASSERT_EQ(TERRDEMOD_OK, TcDemod_I2cRead(&gateway, 0xC0, &id, 1));
    EXPECT_EQ(GridTuner::CHIP_ID_VALUE, id);
    EXPECT_NE(TERRDEMOD_OK, TcDemod_I2cWrite(&gateway, 0xC2, &pointer, 1)) << "nothing else behind the gateway";
    uint8_t demodId = 0;
    // The demodulator itself still answers directly on the channel after the gateway has been
    // used.
    ASSERT_EQ(I2cBus::I2C_OK, FrontendBoard::instance().i2cChannel(1)->read(0x6D, TerrDemodRegister::CHIP_ID, &demodId, 1));
    EXPECT_EQ(TerrestrialDemodulator::GATEWAY_CHIP_ID_VALUE, demodId);
}

}  // namespace
