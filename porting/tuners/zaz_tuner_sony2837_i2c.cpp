#include "porting/tuners/zaz_tuner_sony2837_i2c.h"

#include "platform/frontends/FrontendBoard.h"

#include <atomic>
#include <mutex>

namespace {

const unsigned kTunerI2cChannel = 1;
const unsigned kTunerI2cClockHz = 100000;
const uint8_t kReadPointerRegister = 0xFB;
const int kSonyI2cFailed = 2;

std::atomic<ZIDAD_Semaphore> s_tunerLock(nullptr);
std::mutex s_tunerLockCreation;  // makes the creation of s_tunerLock happen once
// The shared I2C handle; read and written only under s_tunerLock.
I2cBus* s_i2cHandle = nullptr;

// Holds the shared tuner I2C lock for one transfer.
class TunerI2cLock {
public:
    explicit TunerI2cLock(ZIDAD_Semaphore lock) : m_lock(lock) {
        if (m_lock != nullptr) ZIDAD_SemaphoreWait(m_lock);
    }
    ~TunerI2cLock() {
        if (m_lock != nullptr) ZIDAD_SemaphoreSignal(m_lock);
    }

private:
    ZIDAD_Semaphore m_lock;
};

// A transfer of the demodulator kit: under the lock (created when missing), on the shared handle.
template <typename Transfer>
int sonyTransfer(Transfer transfer) {
    TunerI2cLock lock(sony2837_create_tuner_lock());
    if (s_i2cHandle == nullptr) return kSonyI2cFailed;
    return transfer(*s_i2cHandle) == I2cBus::I2C_OK ? 0 : kSonyI2cFailed;
}

}  // namespace

ZIDAD_Semaphore get_tuner_mutex(void) { return s_tunerLock.load(); }

I2cBus* get_i2c_tuner_handle(void) {
    TunerI2cLock lock(get_tuner_mutex());
    return s_i2cHandle;
}

ZIDAD_Semaphore sony2837_create_tuner_lock(void) {
    ZIDAD_Semaphore lock = s_tunerLock.load();
    if (lock != nullptr) return lock;
    std::lock_guard<std::mutex> creation(s_tunerLockCreation);
    if (s_tunerLock.load() == nullptr) s_tunerLock.store(ZIDAD_SemaphoreCreate(1));
    return s_tunerLock.load();
}

bool sony2837_attach_i2c_handle(void) {
    TunerI2cLock lock(sony2837_create_tuner_lock());
    if (s_i2cHandle == nullptr) {
        I2cBus* channel = FrontendBoard::instance().i2cChannel(kTunerI2cChannel);
        if (channel != nullptr && channel->setClockRate(kTunerI2cClockHz) == I2cBus::I2C_OK) s_i2cHandle = channel;
    }
    return s_i2cHandle != nullptr;
}

void sony2837_detach_i2c_handle(void) {
    TunerI2cLock lock(sony2837_create_tuner_lock());
    s_i2cHandle = nullptr;
}

int sony2837_i2c_read_register(uint8_t address, uint8_t subAddress, uint8_t* data, uint32_t size) {
    return sonyTransfer([&](I2cBus& bus) { return bus.read(address, subAddress, data, size); });
}

int sony2837_i2c_write_register(uint8_t address, uint8_t subAddress, const uint8_t* data, uint32_t size) {
    return sonyTransfer([&](I2cBus& bus) { return bus.write(address, subAddress, data, size); });
}

int sony2837_i2c_write_one_register(uint8_t address, uint8_t subAddress, uint8_t value) {
    return sonyTransfer([&](I2cBus& bus) { return bus.write(address, subAddress, &value, 1); });
}

int sony2837_i2c_write_no_sub(uint8_t address, const uint8_t* data, uint32_t size, uint16_t) {
    return sonyTransfer([&](I2cBus& bus) { return bus.writeNoAddr(address, data, size); });
}

int sony2837_i2c_read_a16(uint8_t address, uint8_t* data, uint32_t size, uint16_t subAddress) {
    return sonyTransfer([&](I2cBus& bus) { return bus.readA16(address, subAddress, data, size); });
}

int sony2837_i2c_read(uint8_t address, uint8_t* data, uint32_t size, uint16_t) {
    return sony2837_i2c_read_register(address, 0, data, size);
}

int sony2837_i2c_write(uint8_t address, const uint8_t* data, uint32_t size, uint16_t) {
    return sony2837_i2c_write_register(address, 0, data, size);
}

int MxLWare603_OEM_WriteRegister(uint8_t device, uint8_t reg, uint8_t value) {
    TunerI2cLock lock(get_tuner_mutex());
    if (s_i2cHandle == nullptr) return 1;
    return s_i2cHandle->write(device, reg, &value, 1) == I2cBus::I2C_OK ? 0 : 1;
}

int MxLWare603_OEM_ReadRegister(uint8_t device, uint8_t reg, uint8_t* value) {
    TunerI2cLock lock(get_tuner_mutex());
    if (s_i2cHandle == nullptr || value == nullptr) return 1;
    s_i2cHandle->write(device, kReadPointerRegister, &reg, 1);
    return s_i2cHandle->readNoAddr(device, value, 1) == I2cBus::I2C_OK ? 0 : 1;
}

void MxLWare603_OEM_Sleep(uint16_t milliseconds) { ZIDAD_Sleep(milliseconds); }
