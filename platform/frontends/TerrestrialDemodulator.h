// TerrestrialDemodulator: model of the DVB-T/DVB-T2 demodulator chips of the terrestrial boards.
// The driver kit sets it up and starts acquisitions through register writes; an acquisition looks
// at what the tuner in front of it is tuned to and at the headend, and after the broadcast's lock
// delay either locks (signal figures, TPS or OFDM and PLP information in its registers, the
// multiplex's stream on its transport-stream output) or reports that there is no signal.
// The chip comes in two kinds: one with its tuner on the bus beside it, and one with its tuner on
// a secondary bus behind an I2C gateway (register GATEWAY), which also answers at a second address
// for its cable core (cableCore()).
#ifndef PLATFORM_FRONTENDS_TERRESTRIALDEMODULATOR_H
#define PLATFORM_FRONTENDS_TERRESTRIALDEMODULATOR_H

#include "platform/frontends/AnyI2cDevice.h"
#include "platform/frontends/AnyRfInput.h"
#include "platform/frontends/SignalAcquisition.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Register map of the chip. Multi-byte values are high byte first; registers auto-increment.
namespace TerrDemodRegister {
enum : uint8_t {
    CHIP_ID = 0x00,
    SOFT_RESET = 0x01,      // write 1: back to sleep, every setting cleared
    STATE = 0x02,           // 0 sleep, 1 active
    SYSTEM = 0x03,          // 1 DVB-T, 2 DVB-T2
    BANDWIDTH = 0x04,       // MHz, 5 to 8
    T_PROFILE = 0x05,       // DVB-T stream: 0 high priority, 1 low priority, 2 either
    T2_PLP = 0x06,          // DVB-T2 data PLP wanted
    ACQUIRE_MODE = 0x07,    // 0 with the settings given, 1 blind
    GATEWAY = 0x09,         // gateway kind only: [tuner address (8-bit form), bytes...] passes the bytes on
    START = 0x0B,           // write 1: start an acquisition
    IF_CODE = 0x0C,         // 3 bytes: the IF as IF kHz * 2^24 / 41000
    T_MANUAL = 0x0F,        // DVB-T: bit 7 FFT mode and guard given: bits 5-4 FFT (0 2k, 1 8k), bits 1-0 guard
    STATUS = 0x10,          // STATUS_ bits
    QUALITY = 0x11,         // percent
    RF_LEVEL = 0x12,        // 2 bytes: RF input level (RF AGC)
    IF_AGC = 0x14,          // 2 bytes: IF AGC level
    DETECTED_SYSTEM = 0x16, // the system locked to
    PLP_TUNED = 0x17,       // DVB-T2: the data PLP delivered
    TUNE_INFO = 0x18,       // DVB-T2: 0 tuned as asked, 1 the PLP wanted is not on air
    MER = 0x1A,             // 2 bytes: modulation error ratio, tenths of a dB
    TPS = 0x20,             // DVB-T, 8 bytes: constellation, hierarchy, HP rate, LP rate, guard, mode, cell id (2)
    T2_OFDM = 0x30,         // DVB-T2, 9 bytes: mixed, MISO, FFT, guard, pilot pattern, extended carriers, PAPR, data symbols (2)
    T2_L1_CELL = 0x39,      // DVB-T2, 2 bytes: the cell id of the L1-pre signalling
    CONFIG = 0x40,          // 32 configuration registers, one per setting id
    PLP_COUNT = 0x70,       // DVB-T2: data PLPs on air
    PLP_WINDOW = 0x71,      // the first PLP shown at PLP_IDS
    PLP_IDS = 0x80,         // 128 PLP ids from PLP_WINDOW on
};
enum : uint8_t { STATUS_DEMOD_LOCK = 0x01, STATUS_TS_LOCK = 0x02, STATUS_NO_SIGNAL = 0x04, STATUS_ACQUIRING = 0x08 };
enum : uint8_t { T_MANUAL_GIVEN = 0x80 };
}

class TerrestrialDemodulator : public AnyI2cDevice {
public:
    // The chip ids of the two kinds.
    enum { CHIP_ID_VALUE = 0xB2, GATEWAY_CHIP_ID_VALUE = 0xC2 };
    // The crystal the IF code is counted in, kHz.
    enum { XTAL_KHZ = 41000 };

    // rfInput is the tuner in front; the locked stream goes to output on a thread named sourceName.
    // gatewayTuner, when given, is the tuner on the secondary bus at 7-bit gatewayTunerAddress,
    // reached through register GATEWAY (and the chip identifies as GATEWAY_CHIP_ID_VALUE).
    TerrestrialDemodulator(const char* sourceName, const AnyRfInput* rfInput, AnyTransportStreamSink* output,
                           AnyI2cDevice* gatewayTuner = nullptr, uint8_t gatewayTunerAddress = 0);
    ~TerrestrialDemodulator();

    bool i2cWrite(const uint8_t* bytes, size_t count) override;
    bool i2cRead(uint8_t* bytes, size_t count) override;

    // The cable core's registers, at the chip's second address (gateway kind).
    AnyI2cDevice* cableCore();

    // Power-on state, as after the reset line: asleep, output stopped.
    void hardwareReset();
    // True while the stream of a locked multiplex goes to the output.
    bool isDelivering() const;

    // One acquisition as the chip was asked for it: system (1 DVB-T, 2 DVB-T2), bandwidth, blind
    // or with the settings given, the PLP wanted and where the tuner in front was.
    struct Acquisition {
        int system;
        unsigned bandwidthMHz;
        bool blind;
        uint8_t plpId;
        uint32_t tunerFrequencyKHz;
    };
    // The acquisitions started since the last hardwareReset() or takeAcquisitions() (tests).
    std::vector<Acquisition> takeAcquisitions();

    // The next count reads that start at register reg are not acknowledged (tests).
    void failReads(uint8_t reg, unsigned count);

    // The raw IF AGC and RF input levels that a signal of strength percent shows on this chip.
    static void levelsForStrength(unsigned strength, uint16_t& ifAgc, uint16_t& rfLevel);

private:
    class CableCore;

    void writeRegister(uint8_t reg, uint8_t value);
    bool gatewayWrite(const uint8_t* bytes, size_t count);
    void startAcquisition();
    void refresh();
    void showLock();
    void clearAcquisition();

    const AnyRfInput* m_rfInput;
    AnyI2cDevice* m_gatewayTuner;
    uint8_t m_gatewayTunerAddress;
    uint8_t m_chipId;
    std::unique_ptr<CableCore> m_cableCore;

    mutable std::mutex m_mutex;  // guards every field below
    SignalAcquisition m_acquisition;
    uint8_t m_regs[256];
    uint8_t m_pointer;
    bool m_verdictShown;            // the registers show the verdict of the acquisition
    uint32_t m_tunerTuneCount;      // the tuner's tune when the acquisition started
    uint8_t m_plpTuned;
    uint8_t m_tuneInfo;
    bool m_gatewayReadPending;      // the next read of GATEWAY reads from the tuner
    uint8_t m_failReadRegister;
    unsigned m_failReadCount;
    std::vector<Acquisition> m_acquisitions;
};

#endif
