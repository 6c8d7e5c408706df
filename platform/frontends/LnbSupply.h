// LnbSupply: model of the LNB supply controller of one satellite input: an I2C chip taking one
// control byte (written without a sub-address) and answering a read with one status byte. It
// drives its feed's cable:
//   bit 2 (0x04)       supply on
//   bit 3 (0x08)       18 V when set, 13 V when clear
//   bit 4 (0x10)       not acted on (some front ends set it with either voltage)
//   bits 5-6 (0x60)    both set: continuous 22 kHz tone; bit 6 alone (0x40): the tone is gated by
//                      the demodulator's DiSEqC output, so the demodulator's messages and tone
//                      bursts reach the cable; anything else: no tone
// Status bit 0 (0x01) is the overload flag, which tests inject. Every byte written goes to the
// dish's log.
#ifndef PLATFORM_FRONTENDS_LNBSUPPLY_H
#define PLATFORM_FRONTENDS_LNBSUPPLY_H

#include "platform/frontends/AnyI2cDevice.h"
#include "platform/frontends/SatelliteFeed.h"

#include <cstdint>
#include <mutex>

class SatelliteDish;

class LnbSupply : public AnyI2cDevice {
public:
    enum : uint8_t { SUPPLY_ON = 0x04, VOLTS_18 = 0x08, TONE_MASK = 0x60, TONE_CONTINUOUS = 0x60, TONE_GATED = 0x40 };
    enum : uint8_t { STATUS_OVERLOAD = 0x01 };

    LnbSupply(SatelliteDish& dish, unsigned feed);

    bool i2cWrite(const uint8_t* bytes, size_t count) override;
    bool i2cRead(uint8_t* bytes, size_t count) override;

    // The demodulator's DiSEqC output: a message, or a tone burst (B when burstB, else A). It
    // reaches the cable only while the supply is on and the tone is gated by the demodulator.
    void sendMessage(const uint8_t* bytes, size_t count);
    void sendToneBurst(bool burstB);

    uint8_t controlByte() const;
    // Tests: the overload the status reports.
    void setOverload(bool overload);
    // Power-on state: control byte 0, no overload; the feed unpowered.
    void hardwareReset();

private:
    bool passesDiseqc() const;

    SatelliteDish& m_dish;
    const unsigned m_feed;

    mutable std::mutex m_mutex;  // guards every field below
    uint8_t m_control;
    bool m_overload;
};

#endif
