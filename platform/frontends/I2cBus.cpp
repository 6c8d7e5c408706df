#include "platform/frontends/I2cBus.h"

#include <vector>

namespace {

// The longest transfer a chip of this board takes in one go.
const size_t kMaxTransfer = 4096;

}  // namespace

I2cBus::I2cBus() : m_heldInReset(false), m_clockHz(DEFAULT_CLOCK_HZ), m_transfers(0) {}

void I2cBus::attach(uint8_t address, AnyI2cDevice* device) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (device == nullptr) {
        m_devices.erase(address);
    } else {
        m_devices[address] = device;
    }
}

void I2cBus::detachAll() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_devices.clear();
}

void I2cBus::holdInReset(bool held) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_heldInReset = held;
}

unsigned I2cBus::clockRateHz() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clockHz;
}

int I2cBus::setClockRate(unsigned hz) {
    if (hz < 10000 || hz > 3400000) return I2C_INVALID;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clockHz = hz;
    return I2C_OK;
}

AnyI2cDevice* I2cBus::deviceAt(uint8_t address) const {
    if (m_heldInReset || address > 0x7F) return nullptr;
    auto found = m_devices.find(address);
    return found == m_devices.end() ? nullptr : found->second;
}

int I2cBus::writeBytes(uint8_t address, const uint8_t* bytes, size_t count) {
    ++m_transfers;
    AnyI2cDevice* device = deviceAt(address);
    if (device == nullptr) return I2C_NO_ACK;
    return device->i2cWrite(bytes, count) ? I2C_OK : I2C_NO_ACK;
}

int I2cBus::writeWithSubAddress(uint8_t address, const uint8_t* sub, size_t subCount, const uint8_t* data, size_t count) {
    if ((data == nullptr && count != 0) || count >= kMaxTransfer) return I2C_INVALID;
    std::vector<uint8_t> bytes(sub, sub + subCount);
    if (count != 0) bytes.insert(bytes.end(), data, data + count);
    std::lock_guard<std::mutex> lock(m_mutex);
    return writeBytes(address, bytes.data(), bytes.size());
}

// A read transfer, under the lock: not acknowledged with nothing there, timed out when the chip
// holds the clock.
int I2cBus::readBytes(uint8_t address, uint8_t* bytes, size_t count) {
    ++m_transfers;
    AnyI2cDevice* device = deviceAt(address);
    if (device == nullptr) return I2C_NO_ACK;
    if (device->i2cHoldsClock()) return I2C_TIMEOUT;
    return device->i2cRead(bytes, count) ? I2C_OK : I2C_NO_ACK;
}

int I2cBus::write(uint8_t address, uint8_t subAddress, const uint8_t* data, size_t count) {
    return writeWithSubAddress(address, &subAddress, 1, data, count);
}

int I2cBus::writeA16(uint8_t address, uint16_t subAddress, const uint8_t* data, size_t count) {
    const uint8_t sub[2] = {uint8_t(subAddress >> 8), uint8_t(subAddress)};
    return writeWithSubAddress(address, sub, 2, data, count);
}

int I2cBus::writeA24(uint8_t address, uint32_t subAddress, const uint8_t* data, size_t count) {
    const uint8_t sub[3] = {uint8_t(subAddress >> 16), uint8_t(subAddress >> 8), uint8_t(subAddress)};
    return writeWithSubAddress(address, sub, 3, data, count);
}

int I2cBus::read(uint8_t address, uint8_t subAddress, uint8_t* data, size_t count) {
    if (data == nullptr || count == 0 || count > kMaxTransfer) return I2C_INVALID;
    std::lock_guard<std::mutex> lock(m_mutex);
    int result = writeBytes(address, &subAddress, 1);
    return result != I2C_OK ? result : readBytes(address, data, count);
}

int I2cBus::readA16(uint8_t address, uint16_t subAddress, uint8_t* data, size_t count) {
    if (data == nullptr || count == 0 || count > kMaxTransfer) return I2C_INVALID;
    uint8_t sub[2] = {uint8_t(subAddress >> 8), uint8_t(subAddress)};
    std::lock_guard<std::mutex> lock(m_mutex);
    int result = writeBytes(address, sub, 2);
    return result != I2C_OK ? result : readBytes(address, data, count);
}

int I2cBus::writeNoAddr(uint8_t address, const uint8_t* data, size_t count) {
    if ((data == nullptr && count != 0) || count > kMaxTransfer) return I2C_INVALID;
    std::lock_guard<std::mutex> lock(m_mutex);
    return writeBytes(address, data, count);
}

int I2cBus::readNoAddr(uint8_t address, uint8_t* data, size_t count) {
    if (data == nullptr || count == 0 || count > kMaxTransfer) return I2C_INVALID;
    std::lock_guard<std::mutex> lock(m_mutex);
    return readBytes(address, data, count);
}

uint64_t I2cBus::transferCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_transfers;
}
