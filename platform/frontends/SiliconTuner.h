// SiliconTuner: model of the terrestrial silicon tuner chip in front of each demodulator. It takes
// its settings and channel tunes as register writes and answers reads through a read pointer
// (register READ_POINTER), as the chip does; its synthesiser locks when it is set up and tuned to a
// frequency in its range, and its received power follows the headend's signal at that frequency.
#ifndef PLATFORM_FRONTENDS_SILICONTUNER_H
#define PLATFORM_FRONTENDS_SILICONTUNER_H

#include "platform/frontends/AnyI2cDevice.h"
#include "platform/frontends/AnyRfInput.h"

#include <cstdint>
#include <mutex>

// Register map of the chip.
namespace SiTunerRegister {
enum : uint8_t {
    CHIP_ID = 0x00,
    CHIP_VERSION = 0x01,
    SOFT_RESET = 0x02,       // write 0xFF: every register back to its power-on value
    SUPPLY = 0x03,           // bit 7 defaults loaded, bit 0 single 3.3 V supply
    XTAL = 0x04,             // 7 bytes: frequency, capacitance, clock out, divider, drive, supply, sharing
    IF_OUT = 0x0B,           // 6 bytes: frequency code, manual, manual kHz (2, high first), gain, inversion
    AGC = 0x11,              // 3 bytes: set point, polarity, type
    MODE_SIGNAL = 0x14,      // application mode; 0 = not set
    MODE_XTAL = 0x15,
    MODE_IF_KHZ = 0x16,      // 2 bytes, high first: the IF output frequency
    MODE_IF_GAIN = 0x18,
    RF_FREQUENCY = 0x20,     // 4 bytes, high first: the channel in Hz
    TUNE_TYPE = 0x24,
    BANDWIDTH = 0x25,        // 0x20 6 MHz, 0x21 7 MHz, 0x22 8 MHz
    TUNE_SIGNAL = 0x26,
    TUNE_XTAL = 0x27,
    START_TUNE = 0x28,       // write 1: tune to the channel above; 0: stop
    LOCK_STATUS = 0x30,      // bit 0 RF synthesiser locked, bit 1 reference synthesiser locked
    RX_POWER = 0x31,         // 2 bytes, high first: signed, hundredths of a dBm
    READ_POINTER = 0xFB,     // the register the next read returns
};
}

class SiliconTuner : public AnyI2cDevice, public AnyRfInput {
public:
    enum { CHIP_ID_VALUE = 0x36, CHIP_VERSION_VALUE = 0x02 };
    // The frequencies the synthesiser reaches.
    enum : uint32_t { LOWEST_KHZ = 44000, HIGHEST_KHZ = 1002000 };

    // What the demodulator behind the tuner sees.
    using RfState = TunerRfState;

    SiliconTuner();

    bool i2cWrite(const uint8_t* bytes, size_t count) override;
    bool i2cRead(uint8_t* bytes, size_t count) override;

    // Power-on state, as after the reset line (registers cleared, nothing tuned).
    void hardwareReset();
    RfState rfState() const override;

private:
    void writeRegister(uint8_t reg, uint8_t value);
    uint8_t readRegister(uint8_t reg);
    void tune();

    mutable std::mutex m_mutex;  // guards every field below
    uint8_t m_regs[256];
    RfState m_rf;
};

#endif
