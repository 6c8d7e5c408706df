// GridTuner: model of the terrestrial silicon tuner that sits behind the gateway of the gateway
// kind of demodulator. Its synthesiser runs on a fixed grid (the crystal / 144: 166.667 kHz with
// its 24 MHz crystal): a channel is tuned by the divider N of its local oscillator, which lies the
// IF above the channel, so the channel it really tunes is N * step - IF. It reports the power it
// receives in dBm. Reads come from a read pointer that a one-byte write sets.
#ifndef PLATFORM_FRONTENDS_GRIDTUNER_H
#define PLATFORM_FRONTENDS_GRIDTUNER_H

#include "platform/frontends/AnyI2cDevice.h"
#include "platform/frontends/AnyRfInput.h"

#include <cstdint>
#include <mutex>

namespace GridTunerRegister {
enum : uint8_t {
    CHIP_ID = 0x00,
    ACTIVE = 0x01,           // 1 active, 0 idle (nothing tuned; the next channel wakes an activated tuner)
    XTAL_MHZ = 0x02,         // the crystal, read only
    SETTINGS = 0x03,         // 10 bytes: the settings of activation
    DIVIDER = 0x10,          // 2 bytes, high first: N
    IF_KHZ = 0x12,           // 2 bytes, high first: the IF output
    BANDWIDTH = 0x14,        // 0 6 MHz, 1 7 MHz, 2 8 MHz
    CHANNEL_SETTINGS = 0x15, // 8 bytes: the settings of a channel
    PATCHES = 0x1D,          // bits of the corrections applied since the last channel
    START = 0x1E,            // write 1: tune the channel above
    STATUS = 0x20,           // bit 0 synthesiser locked, bit 1 active
    RSSI = 0x21,             // 2 bytes, high first: signed dBm
};
}

class GridTuner : public AnyI2cDevice, public AnyRfInput {
public:
    enum { CHIP_ID_VALUE = 0x40, XTAL_MHZ_VALUE = 24, GRID_DIVISOR = 144 };
    enum : uint32_t { LOWEST_KHZ = 42000, HIGHEST_KHZ = 1002000 };

    GridTuner();

    bool i2cWrite(const uint8_t* bytes, size_t count) override;
    bool i2cRead(uint8_t* bytes, size_t count) override;
    TunerRfState rfState() const override;

    // Power-on state (idle, nothing tuned).
    void hardwareReset();

    // The synthesiser step in Hz.
    static double stepHz() { return double(XTAL_MHZ_VALUE) * 1e6 / GRID_DIVISOR; }

private:
    void writeRegister(uint8_t reg, uint8_t value);
    uint8_t readRegister(uint8_t reg) const;
    void tune();

    mutable std::mutex m_mutex;  // guards every field below
    uint8_t m_regs[256];
    uint8_t m_pointer;
    bool m_activated;  // activated once since power-on
    TunerRfState m_rf;
};

#endif
