// I2cBus: one simulated I2C channel of the board. Chips attach at their 7-bit addresses; a
// transfer to an address where nothing answers, or to a chip held in reset, is not acknowledged.
// Transfers are serialised as on a real bus. Every operation returns 0 on success, nonzero
// (I2C_NO_ACK, I2C_INVALID, or I2C_TIMEOUT when a chip held the clock through a read) on failure.
#ifndef PLATFORM_FRONTENDS_I2CBUS_H
#define PLATFORM_FRONTENDS_I2CBUS_H

#include "platform/frontends/AnyI2cDevice.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

class I2cBus {
public:
    enum { I2C_OK = 0, I2C_NO_ACK = 1, I2C_INVALID = 2, I2C_TIMEOUT = 5 };
    enum { DEFAULT_CLOCK_HZ = 100000 };

    I2cBus();

    // Attaches (or, with null, detaches) the chip answering at a 7-bit address.
    void attach(uint8_t address, AnyI2cDevice* device);
    // Detaches every chip.
    void detachAll();
    // Holds every chip of the bus in reset (no chip answers) or lets them run.
    void holdInReset(bool held);

    unsigned clockRateHz() const;
    int setClockRate(unsigned hz);

    // Writes data to the registers from subAddress on (one address byte, one sub-address byte, data).
    int write(uint8_t address, uint8_t subAddress, const uint8_t* data, size_t count);
    // Reads count bytes from the registers from subAddress on (sub-address written, then read).
    int read(uint8_t address, uint8_t subAddress, uint8_t* data, size_t count);
    // Reads with a 16-bit sub-address, high byte first.
    int readA16(uint8_t address, uint16_t subAddress, uint8_t* data, size_t count);
    // Writes with a 16-bit or 24-bit sub-address, high byte first, then data.
    int writeA16(uint8_t address, uint16_t subAddress, const uint8_t* data, size_t count);
    int writeA24(uint8_t address, uint32_t subAddress, const uint8_t* data, size_t count);
    // Plain transfers without a sub-address.
    int writeNoAddr(uint8_t address, const uint8_t* data, size_t count);
    int readNoAddr(uint8_t address, uint8_t* data, size_t count);

    // Transfers done since the bus was made, acknowledged or not (tests).
    uint64_t transferCount() const;

private:
    AnyI2cDevice* deviceAt(uint8_t address) const;
    int writeBytes(uint8_t address, const uint8_t* bytes, size_t count);
    int readBytes(uint8_t address, uint8_t* bytes, size_t count);
    int writeWithSubAddress(uint8_t address, const uint8_t* sub, size_t subCount, const uint8_t* data, size_t count);

    mutable std::mutex m_mutex;  // one transfer at a time; guards every field below
    std::map<uint8_t, AnyI2cDevice*> m_devices;
    bool m_heldInReset;
    unsigned m_clockHz;
    uint64_t m_transfers;
};

#endif
