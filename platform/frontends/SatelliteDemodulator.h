// SatelliteDemodulator: model of the external DVB-S/S2 demodulator of the satellite board. It
// answers at one 7-bit address with 8-bit registers (a one-byte write sets the read pointer, reads
// and writes auto-increment), runs firmware downloaded through its firmware port, passes the next
// transfer on to the silicon tuner behind it once its repeater register is opened, acquires the
// carrier nearest the tuner's frequency within the search range it is given, and sends DiSEqC
// messages through the LNB supply controller of its input.
//
// Registers (the ones it acts on):
//   0x00       chip id; 0x01 revision (the firmware image must be the one built for it)
//   0x02       control: bit 0 soft reset (write 1), bit 1 asleep, bit 2 transport-stream outputs at
//              high impedance (asleep or high impedance: no acquisition, no output)
//   0x03       repeater: writing 0x11 lets the next transfer to the tuner through
//   0x04       firmware control: bit 0 download (the firmware port takes the image from its start),
//              bit 1 run (the image is checked and started); 0x05 bit 0 firmware running
//   0x08-0x0A  symbol rate, kS/s; 0x0B-0x0C carrier search range, kHz (either side of the tuner)
//   0x0D       standard sought: 4 DVB-S, 5 DVB-S2, 6 either
//   0x0E       write 1: start an acquisition
//   0x10       status: bit 0 carrier locked, bit 1 FEC locked, bit 2 failed, bit 3 acquiring
//   0x11       modulation (8 QPSK, 9 8PSK); 0x12 code rate index 1 to 12 (1/4 ... 9/10); 0x13
//              standard found (1 DVB-S, 2 DVB-S2)
//   0x14-0x15  SNR, tenths of a dB; 0x16-0x17 carrier offset from the tuner, signed kHz
//   0x20-0x27  DiSEqC message; 0x28 DiSEqC control: bits 3-0 length 1 to 8, bit 4 envelope mode,
//              bit 5 reply wanted, bit 7 start; 0x29 bit 0 DiSEqC transmission busy
//   0x30       the chip's own LNB lines: bit 0 supply, bit 1 18 V, bit 2 tone
//   0xA2       bit 1: LNB voltage available (the supply line is on)
//   0xB0       firmware port: the bytes of each write go to the image in order
// The firmware image (FIRMWARE_SIZE bytes): FIRMWARE_MAGIC, the revision it is built for, code,
// and last the 16-bit sum of every byte before it, high first.
#ifndef PLATFORM_FRONTENDS_SATELLITEDEMODULATOR_H
#define PLATFORM_FRONTENDS_SATELLITEDEMODULATOR_H

#include "platform/frontends/AnyI2cDevice.h"
#include "platform/frontends/LnbSupply.h"
#include "platform/frontends/SatelliteFeed.h"
#include "platform/frontends/SatelliteTuner.h"
#include "platform/frontends/SignalAcquisition.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace SatDemodRegister {
enum : uint8_t {
    CHIP_ID = 0x00,
    REVISION = 0x01,
    CONTROL = 0x02,
    REPEATER = 0x03,
    FIRMWARE_CONTROL = 0x04,
    FIRMWARE_STATUS = 0x05,
    SYMBOL_RATE = 0x08,
    SEARCH_RANGE = 0x0B,
    STANDARD_SOUGHT = 0x0D,
    ACQUIRE = 0x0E,
    STATUS = 0x10,
    MODULATION = 0x11,
    CODE_RATE = 0x12,
    STANDARD = 0x13,
    SNR = 0x14,
    CARRIER_OFFSET = 0x16,
    DISEQC_DATA = 0x20,
    DISEQC_CONTROL = 0x28,
    DISEQC_STATUS = 0x29,
    LNB_LINES = 0x30,
    LNB_STATUS = 0xA2,
    FIRMWARE_PORT = 0xB0,
};
enum : uint8_t { CONTROL_RESET = 0x01, CONTROL_SLEEP = 0x02, CONTROL_HIGH_Z = 0x04 };
enum : uint8_t { FIRMWARE_DOWNLOAD = 0x01, FIRMWARE_RUN = 0x02 };
enum : uint8_t { STATUS_CARRIER = 0x01, STATUS_FEC = 0x02, STATUS_FAILED = 0x04, STATUS_ACQUIRING = 0x08 };
enum : uint8_t { DISEQC_LENGTH_MASK = 0x0F, DISEQC_ENVELOPE = 0x10, DISEQC_REPLY = 0x20, DISEQC_START = 0x80 };
enum : uint8_t { REPEATER_OPEN = 0x11 };
enum : uint8_t { SOUGHT_DVBS = 4, SOUGHT_DVBS2 = 5, SOUGHT_EITHER = 6 };
enum : uint8_t { MODULATION_QPSK = 8, MODULATION_8PSK = 9 };
}

class SatelliteDemodulator : public AnyI2cDevice {
public:
    enum : uint8_t { CHIP_ID_VALUE = 0xD3, REVISION_VALUE = 1 };
    enum { FIRMWARE_SIZE = 8192, DISEQC_MAX = 8 };
    static const uint8_t FIRMWARE_MAGIC[4];

    // tuner sits behind the repeater (tunerPort()); the demodulator receives on feed, sends DiSEqC
    // through lnb, and its locked stream goes to output.
    SatelliteDemodulator(const char* sourceName, SatelliteTuner* tuner, const SatelliteFeed* feed, LnbSupply* lnb,
                         AnyTransportStreamSink* output);
    ~SatelliteDemodulator();

    bool i2cWrite(const uint8_t* bytes, size_t count) override;
    bool i2cRead(uint8_t* bytes, size_t count) override;

    // The tuner as the bus sees it through the repeater: attach it at the tuner's address.
    AnyI2cDevice* tunerPort();

    // Power-on state: awake, no firmware, nothing acquired, the repeater shut.
    void hardwareReset();
    bool isDelivering() const;
    bool firmwareRunning() const;
    bool asleep() const;
    bool outputsHighImpedance() const;
    uint8_t lnbLines() const;

    // One acquisition as the chip was asked for it.
    struct Acquisition {
        uint32_t tunerKHz;
        unsigned symbolRateKsps;
        unsigned searchRangeKHz;
        uint8_t standardSought;
    };
    // The acquisitions started since the last call or reset (tests).
    std::vector<Acquisition> takeAcquisitions();
    // Tests: DiSEqC transmissions that never finish; the next count reads through the repeater
    // not acknowledged.
    void holdDiseqc(bool hold);
    void failTunerReads(unsigned count);

private:
    class TunerPort;

    void chipReset();
    void writeRegister(uint8_t reg, uint8_t value, std::vector<uint8_t>& message);
    void startFirmware();
    void startAcquisition();
    void refresh();
    bool running() const;

    SatelliteTuner* m_tuner;
    const SatelliteFeed* m_feed;
    LnbSupply* m_lnb;
    std::unique_ptr<TunerPort> m_tunerPort;

    mutable std::mutex m_mutex;  // guards every field below
    SignalAcquisition m_acquisition;
    uint8_t m_regs[256];
    uint8_t m_pointer;
    std::vector<uint8_t> m_image;
    bool m_firmwareRunning;
    bool m_repeaterOpen;
    SatelliteFeed::Carrier m_carrier;  // what the acquisition locks on
    uint32_t m_tunerTuneCount;
    bool m_lost;
    bool m_holdDiseqc;
    unsigned m_failTunerReads;
    std::vector<Acquisition> m_acquisitions;
};

#endif
