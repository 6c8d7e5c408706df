// AnyI2cDevice: a chip on a simulated I2C bus. The bus hands it the bytes of each transfer after
// the address byte; a device answers false where a real chip would not acknowledge.
#ifndef PLATFORM_FRONTENDS_ANYI2CDEVICE_H
#define PLATFORM_FRONTENDS_ANYI2CDEVICE_H

#include <cstddef>
#include <cstdint>

class AnyI2cDevice {
public:
    // A write transfer: the bytes after the address (usually a register number, then data).
    virtual bool i2cWrite(const uint8_t* bytes, size_t count) = 0;
    // A read transfer: count bytes from the device's current position.
    virtual bool i2cRead(uint8_t* bytes, size_t count) = 0;
    // Asked before each read transfer: true when the chip holds the clock low through it, so
    // that the transfer times out and reads nothing. Most chips never do.
    virtual bool i2cHoldsClock() { return false; }

protected:
    ~AnyI2cDevice() = default;
};

#endif
