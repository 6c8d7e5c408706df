// FirmwareDemodulator: model of the DVB-T demodulator that runs firmware downloaded into it, with
// a silicon tuner on its secondary bus behind an I2C gateway. It answers at one 7-bit address with
// 8-bit registers: a one-byte write sets the read pointer, reads auto-increment. It identifies as
// BOOT_ID until a valid firmware image has been loaded and started, then as RUNNING_ID. The lock
// goes through a chain of four registers (0x00 to 0x03) as an acquisition proceeds. Every
// transfer, its own and those passed through its gateway to the tuner, goes to a log that tests
// read.
//
// Registers (the ones it acts on):
//   0x00-0x03  lock chain: 0x00 bit 0 AGC locked, bit 2 no signal at the input; 0x01 bit 0
//              symbol sync; 0x02 bit 0 TPS locked; 0x03 bit 3 transport stream locked
//   0x04       bits 7-6: the sampling clock strapped on the board (00 46080 kHz, 1x 44000 kHz)
//   0x08-0x09  quality figure (15 bits), 0x0A its companion byte; latched by 0x29 bit 7
//   0x0D-0x0F, 0x12  signal level; 0x0E falls as the signal gets stronger
//   0x14-0x15  error count (15 bits), latched by 0x2D bit 7, 0x2D bits 1-0 the counting period
//   0x31       bit 0 registers held, bit 4 demodulator stopped: clearing it starts an acquisition
//   0x32       bit 0 chip reset, bit 2 firmware download enabled, bit 4 gateway to the tuner open
//   0x34       bits 5-4 bandwidth: 10 6 MHz, 01 7 MHz, 00 8 MHz
//   0x3D-0x3E  IF word: the IF as a fraction (of 65536) of the sampling clock
//   0x40       bit 2 set for a 44000 kHz sampling clock (the filter must match the clock)
//   0x6E       RAM port (download enabled): [0x6E, address high, address low, bytes...]
//   0xF9       boot control: 0x1C loader on, CPU held; 0x11 loader off; 0x10 CPU runs
//   0xFF       identifier
#ifndef PLATFORM_FRONTENDS_FIRMWAREDEMODULATOR_H
#define PLATFORM_FRONTENDS_FIRMWAREDEMODULATOR_H

#include "platform/frontends/AnyI2cDevice.h"
#include "platform/frontends/SignalAcquisition.h"
#include "platform/frontends/SiliconTuner.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class FirmwareDemodulator : public AnyI2cDevice {
public:
    enum : uint8_t { BOOT_ID = 0x20, RUNNING_ID = 0xA3 };
    enum : uint16_t { RAM_START = 0x5000, RAM_SIZE = 0x2000 };
    // The firmware image the boot loader starts: "QUFW", its length (2 bytes, high first), the
    // code, and last the 16-bit sum of every byte before it (high first).
    static const uint8_t FIRMWARE_MAGIC[4];

    // One transfer: the thread that made it and what it was, as "W 32 01" (a write and its bytes),
    // "R ff: 20" (a read: the register and the bytes read), "R busy" (the clock was held), and
    // with "T " in front the same through the gateway ("T NAK" when the gateway was shut).
    struct LogEntry {
        std::thread::id thread;
        std::string text;
    };

    // tuner sits behind the gateway at 7-bit tunerAddress; the locked stream goes to output.
    FirmwareDemodulator(const char* sourceName, SiliconTuner* tuner, uint8_t tunerAddress, AnyTransportStreamSink* output);
    ~FirmwareDemodulator();

    bool i2cWrite(const uint8_t* bytes, size_t count) override;
    bool i2cRead(uint8_t* bytes, size_t count) override;
    bool i2cHoldsClock() override;

    // The tuner as the bus sees it through the gateway: attach it at the tuner's address on the
    // demodulator's bus. It answers only while the gateway is open.
    AnyI2cDevice* tunerPort();

    // Power-on state: no firmware, everything stopped, the log emptied, the board's clock strap.
    void hardwareReset();
    bool isDelivering() const;
    uint8_t identifier() const;

    // Tests: the sampling clock strap (bits 7-6 of register 0x04), a boot loader that refuses
    // every image, the next count reads held (they time out), the log.
    void setClockStrap(uint8_t bits);
    void rejectFirmware(bool reject);
    void holdClockOnReads(unsigned count);
    std::vector<LogEntry> takeLog();
    // The bytes of the RAM from the load address on.
    std::vector<uint8_t> ram(uint16_t address, size_t count) const;

private:
    class TunerPort;

    void log(const std::string& text);
    void writeRegister(uint8_t reg, uint8_t value);
    void writeRam(const uint8_t* bytes, size_t count);
    void boot();
    void chipReset();
    unsigned samplingClockKHz() const;
    void startAcquisition();
    void refresh();
    void showFigures(const Multiplex& mux);

    SiliconTuner* m_tuner;
    uint8_t m_tunerAddress;
    std::unique_ptr<TunerPort> m_tunerPort;

    mutable std::mutex m_mutex;  // guards every field below
    SignalAcquisition m_acquisition;
    uint8_t m_regs[256];
    uint8_t m_pointer;
    std::vector<uint8_t> m_ram;
    bool m_booted;
    bool m_rejectFirmware;
    unsigned m_heldReads;
    uint8_t m_strap;
    uint32_t m_tunerTuneCount;
    bool m_signalAtInput;
    std::vector<LogEntry> m_log;
};

#endif
