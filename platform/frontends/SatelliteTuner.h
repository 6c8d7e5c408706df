// SatelliteTuner: model of the silicon satellite tuner behind the external DVB-S2 demodulator's I2C
// repeater. It tunes the IF band of its satellite input (950 to 2150 MHz): a one-byte write sets
// the read pointer, longer writes set registers from the first byte on, reads auto-increment. Its
// synthesiser locks once awake and told to tune a frequency it reaches; its gain follows the
// strength of the transponder the feed shows there.
#ifndef PLATFORM_FRONTENDS_SATELLITETUNER_H
#define PLATFORM_FRONTENDS_SATELLITETUNER_H

#include "platform/frontends/AnyI2cDevice.h"
#include "platform/frontends/AnyRfInput.h"
#include "platform/frontends/SatelliteFeed.h"

#include <cstdint>
#include <mutex>

namespace SatTunerRegister {
enum : uint8_t {
    CHIP_ID = 0x00,
    POWER = 0x01,        // bit 0 asleep (set at power-on)
    SOFT_RESET = 0x02,   // write 1: every register back to its power-on value
    FREQUENCY = 0x10,    // 3 bytes, high first: the frequency to tune, kHz
    TUNE = 0x13,         // write 1: tune to FREQUENCY
    LOCK_STATUS = 0x14,  // bit 0 synthesiser locked
    GAIN = 0x15,         // 2 bytes, high first: the gain the AGC applies, 0 (strong) to 0xFFFF
};
}

class SatelliteTuner : public AnyI2cDevice, public AnyRfInput {
public:
    enum { CHIP_ID_VALUE = 0x5A };
    enum : uint32_t { LOWEST_KHZ = 900000, HIGHEST_KHZ = 2200000 };

    explicit SatelliteTuner(const SatelliteFeed* feed);

    bool i2cWrite(const uint8_t* bytes, size_t count) override;
    bool i2cRead(uint8_t* bytes, size_t count) override;
    TunerRfState rfState() const override;

    void hardwareReset();

    // The gain word at which a signal of strength percent shows; and the strength a gain word
    // stands for: (0xFFFF - gain) * 100 / 0xFFFF.
    static uint16_t gainForStrength(unsigned strength);

private:
    void reset();
    uint8_t readRegister(uint8_t reg) const;

    const SatelliteFeed* m_feed;

    mutable std::mutex m_mutex;  // guards every field below
    uint8_t m_regs[256];
    uint8_t m_pointer;
    TunerRfState m_rf;
};

#endif
