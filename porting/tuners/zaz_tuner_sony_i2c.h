// The I2C access of the Sony front ends: the board channel their chips share, with the lock that
// serialises every transfer on it, and the I2C hooks given to the demodulator kits, made once
// per front end over that front end's own channel (SonyI2cHooks<channel>).
#ifndef PORTING_TUNERS_ZAZ_TUNER_SONY_I2C_H
#define PORTING_TUNERS_ZAZ_TUNER_SONY_I2C_H

#include "platform/frontends/I2cBus.h"
#include "platform/frontends/TerrDemodKit.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <cstdint>
#include <mutex>

// The handle of one board I2C channel and the lock over it. The lock is made on first use and
// lives as long as the process; the handle is taken (and its clock set) by attach() and
// forgotten by detach(). The handle is read and written only under the lock.
class SharedTunerI2c {
public:
    enum { HOOK_FAILED = 2 };

    SharedTunerI2c(unsigned channel, unsigned clockHz) : m_channel(channel), m_clockHz(clockHz), m_lock(nullptr), m_handle(nullptr) {}

    // The lock, or null before it is made.
    ZIDAD_Semaphore lock() const { return m_lock.load(); }
    // Makes the lock when it does not exist; returns it.
    ZIDAD_Semaphore createLock();
    // The handle, or null.
    I2cBus* handle();
    // Under the lock: takes the board channel and sets its clock when there is no handle. True
    // when a handle exists afterwards.
    bool attach();
    // Under the lock: forgets the handle.
    void detach();

    // A transfer under the lock (made when missing) on the handle: 0 when it succeeded, else
    // HOOK_FAILED (also with no handle).
    template <typename Transfer>
    int transfer(Transfer transfer) {
        Held held(createLock());
        if (m_handle == nullptr) return HOOK_FAILED;
        return transfer(*m_handle) == I2cBus::I2C_OK ? 0 : HOOK_FAILED;
    }
    // A transfer under the lock as it is (none taken while it was never made): 0 when it
    // succeeded, 1 on failure or with no handle.
    template <typename Transfer>
    int transferUnderExistingLock(Transfer transfer) {
        Held held(lock());
        if (m_handle == nullptr) return 1;
        return transfer(*m_handle) == I2cBus::I2C_OK ? 0 : 1;
    }

private:
    // Holds a lock (none for null) for its lifetime.
    class Held {
    public:
        explicit Held(ZIDAD_Semaphore lock) : m_lock(lock) {
            if (m_lock != nullptr) ZIDAD_SemaphoreWait(m_lock);
        }
        ~Held() {
            if (m_lock != nullptr) ZIDAD_SemaphoreSignal(m_lock);
        }

    private:
        ZIDAD_Semaphore m_lock;
    };

    const unsigned m_channel;
    const unsigned m_clockHz;
    std::atomic<ZIDAD_Semaphore> m_lock;
    std::mutex m_lockCreation;  // makes the creation of m_lock happen once
    I2cBus* m_handle;
};

// The I2C hooks of a demodulator kit over one front end's channel: each returns 0 on success,
// 2 with no handle or a failed transfer; the device address is passed on unchanged.
template <SharedTunerI2c& (*Channel)()>
struct SonyI2cHooks {
    static int readRegister(uint8_t address, uint8_t subAddress, uint8_t* data, uint32_t size) {
        return Channel().transfer([&](I2cBus& bus) { return bus.read(address, subAddress, data, size); });
    }
    static int writeRegister(uint8_t address, uint8_t subAddress, const uint8_t* data, uint32_t size) {
        return Channel().transfer([&](I2cBus& bus) { return bus.write(address, subAddress, data, size); });
    }
    static int writeOneRegister(uint8_t address, uint8_t subAddress, uint8_t value) {
        return Channel().transfer([&](I2cBus& bus) { return bus.write(address, subAddress, &value, 1); });
    }
    static int writeNoSub(uint8_t address, const uint8_t* data, uint32_t size, uint16_t) {
        return Channel().transfer([&](I2cBus& bus) { return bus.writeNoAddr(address, data, size); });
    }
    static int readA16(uint8_t address, uint8_t* data, uint32_t size, uint16_t subAddress) {
        return Channel().transfer([&](I2cBus& bus) { return bus.readA16(address, subAddress, data, size); });
    }
    // Register read and write at sub-address 0; the mode is not used.
    static int read(uint8_t address, uint8_t* data, uint32_t size, uint16_t) { return readRegister(address, 0, data, size); }
    static int write(uint8_t address, const uint8_t* data, uint32_t size, uint16_t) { return writeRegister(address, 0, data, size); }

    // The two records the glue gives a kit: the demodulator's (plain read and write at
    // sub-address 0) and the second one (16-bit sub-address reads, writes without sub-address),
    // both with the register operations, no gateway, no flags, no user value.
    static void fillRecords(TerrDemodI2c* demod, TerrDemodI2c* second) {
        *demod = TerrDemodI2c{read, write, readRegister, writeRegister, writeOneRegister, 0, 0, 0, nullptr};
        *second = TerrDemodI2c{readA16, writeNoSub, readRegister, writeRegister, writeOneRegister, 0, 0, 0, nullptr};
    }
};

#endif
