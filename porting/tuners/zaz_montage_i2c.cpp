#include "porting/tuners/zaz_montage_i2c.h"

#include "platform/frontends/FrontendBoard.h"
#include "porting/tuners/zaz_tuner_sleep.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <atomic>
#include <mutex>

namespace {

const unsigned kI2cChannel = 1;
const unsigned kI2cClockHz = 100000;
const uint8_t kDemodAddress = 0xD0;
const uint8_t kTunerAddress = 0xC0;
const uint8_t kLnbAddress = 11;
const uint8_t kRepeaterRegister = 3;
const uint8_t kRepeaterOpen = 0x11;
const uint8_t kFirmwarePort = 0xB0;
const unsigned kResetPin = FrontendBoard::FRONTEND_RESET_PIN;
const int kRegisterError = -13;

// LNB control byte bits.
const uint8_t kSupplyOn = 0x04;
const uint8_t kVolts18 = 0x08;
const uint8_t kToneMask = 0x60;
const uint8_t kToneDiseqc = 0x40;
const uint8_t kOverload = 0x01;

std::atomic<I2cBus*> s_i2c(nullptr);
std::once_flag s_semaphoreOnce;
ZIDAD_Semaphore s_busSemaphore = nullptr;
std::once_flag s_mutexOnce;
ZIDAD_Mutex s_registerMutex = nullptr;
std::atomic<bool> s_registerMutexMade(false);
uint8_t s_controlByte = 0;              // under the bus semaphore
std::atomic<unsigned> s_registerErrors(0);

ZIDAD_Semaphore busSemaphore() {
    std::call_once(s_semaphoreOnce, [] { s_busSemaphore = ZIDAD_SemaphoreCreate(1); });
    return s_busSemaphore;
}

// Holds the bus semaphore for its lifetime.
class BusHeld {
public:
    BusHeld() { ZIDAD_SemaphoreWait(busSemaphore()); }
    ~BusHeld() { ZIDAD_SemaphoreSignal(busSemaphore()); }
};

// Holds the register mutex, when it exists, for its lifetime.
class RegistersHeld {
public:
    RegistersHeld() : m_held(s_registerMutexMade.load()) {
        if (m_held) ZIDAD_MutexLock(s_registerMutex);
    }
    ~RegistersHeld() {
        if (m_held) ZIDAD_MutexUnlock(s_registerMutex);
    }

private:
    bool m_held;
};

void printError(int line, const char* function, const char* message) {
    ZIDAD_DebugPrintf("ZAZ DVBS2 TUNER ERROR : %d: %s() %s", line, function, message);
}

void registerFailed() { ++s_registerErrors; }

// The result of a register access: on failure the error is counted and printed, on success the
// count ends.
int registerResult(bool succeeded, int line, const char* function, const char* message) {
    if (!succeeded) {
        registerFailed();
        printError(line, function, message);
        return kRegisterError;
    }
    s_registerErrors = 0;
    return 0;
}

int writeDemod(uint8_t reg, const uint8_t* data, int length) {
    return MTSIF_WriteMultipleSubAddr(kDemodAddress, &reg, 1, data, length);
}

// Writes the control byte to the controller; with the bus semaphore held.
void writeControlByte() {
    I2cBus* bus = s_i2c.load();
    if (bus != nullptr) bus->writeNoAddr(kLnbAddress, &s_controlByte, 1);
}

// Changes the bits of mask in the control byte to bits and writes the byte.
void changeControlByte(uint8_t mask, uint8_t bits) {
    BusHeld held;
    s_controlByte = uint8_t((s_controlByte & ~mask) | (bits & mask));
    writeControlByte();
}

void kitSleep(unsigned milliseconds) { zaz_tuner_sleep(milliseconds); }
void kitVoltage(unsigned volts) { zaz_montagi_set_output_voltage_amplitude(volts, 0); }

const SatKitHooks kKitHooks = {_mt_fe_dmd_set_reg,        _mt_fe_dmd_get_reg,    _mt_fe_tn_set_reg,
                               _mt_fe_tn_get_reg,         _mt_fe_write_fw,       zaz_montagi_set_Lnb_power,
                               kitVoltage,                zaz_montagi_set22kHz,  kitSleep};

}  // namespace

void zaz_montage_i2c_setup(void) {
    if (s_i2c.load() == nullptr) {
        I2cBus* channel = FrontendBoard::instance().i2cChannel(kI2cChannel);
        if (channel != nullptr) {
            channel->setClockRate(kI2cClockHz);
            s_i2c.store(channel);
        }
    }
    busSemaphore();
}

bool zaz_montage_create_register_mutex(void) {
    std::call_once(s_mutexOnce, [] {
        s_registerMutex = ZIDAD_MutexCreate();
        s_registerMutexMade = s_registerMutex != nullptr;
    });
    return s_registerMutexMade.load();
}

void zaz_montage_reset_line(int level) {
    BoardGpio* gpio = FrontendBoard::instance().openGpio(kResetPin, FrontendBoard::GPIO_AUX);
    if (gpio != nullptr) gpio->configure(BoardGpio::MODE_OUTPUT_PUSH_PULL, level ? 1 : 0, 0);
}

int MTSIF_WriteMultipleSubAddr(uint8_t address, const uint8_t* subAddress, int subCount, const uint8_t* data, int length) {
    BusHeld held;
    I2cBus* bus = s_i2c.load();
    const uint8_t sub = subAddress != nullptr && subCount > 0 ? subAddress[0] : 0;
    const int result = bus == nullptr || length < 0 ? I2cBus::I2C_INVALID : bus->write(uint8_t(address >> 1), sub, data, size_t(length));
    if (result != 0) {
        ZIDAD_DebugPrintf("ZAZ TUNER I2C ERROR : %d: %s() I2C writing error [%d]\n", 362, "zaz_i2c_common_write_register", result);
        return -1;
    }
    return 0;
}

int MTSIF_ReadMultipleSubAddr(uint8_t address, const uint8_t* subAddress, int subCount, uint8_t* data, int length) {
    BusHeld held;
    I2cBus* bus = s_i2c.load();
    const uint8_t sub = subAddress != nullptr && subCount > 0 ? subAddress[0] : 0;
    const int result = bus == nullptr || length <= 0 ? I2cBus::I2C_INVALID : bus->read(uint8_t(address >> 1), sub, data, size_t(length));
    if (result != 0) {
        ZIDAD_DebugPrintf("ZAZ TUNER I2C ERROR : %d: %s() \n", 331, "zaz_i2c_common_read_register");
        return -1;
    }
    return 0;
}

int _mt_fe_dmd_set_reg(uint8_t reg, uint8_t value) {
    RegistersHeld held;
    return registerResult(writeDemod(reg, &value, 1) == 0, 1375, "_mt_fe_dmd_set_reg", "[Montage DS3103 _mt_fe_dmd_set_reg] error!\n");
}

int _mt_fe_dmd_get_reg(uint8_t reg, uint8_t* value) {
    RegistersHeld held;
    return registerResult(value != nullptr && MTSIF_ReadMultipleSubAddr(kDemodAddress, &reg, 1, value, 1) == 0, 1436,
                          "_mt_fe_dmd_get_reg", "[Montage DS3103 _mt_fe_dmd_get_reg] error!\n");
}

int _mt_fe_tn_set_reg(uint8_t reg, uint8_t value) {
    RegistersHeld held;
    bool failed = false;
    if (writeDemod(kRepeaterRegister, &kRepeaterOpen, 1) != 0) {
        registerFailed();
        printError(1504, "_mt_fe_tn_set_reg", "[Montage DS3103 _mt_fe_tn_set_reg] DS3103 set repeater error!\n");
        failed = true;
    }
    failed = MTSIF_WriteMultipleSubAddr(kTunerAddress, &reg, 1, &value, 1) != 0 || failed;
    return registerResult(!failed, 1527, "_mt_fe_tn_set_reg", "[Montage DS3103 _mt_fe_tn_set_reg] DS3103 write tuner error!\n");
}

int _mt_fe_tn_get_reg(uint8_t reg, uint8_t* value) {
    RegistersHeld held;
    if (value == nullptr) return kRegisterError;
    if (writeDemod(kRepeaterRegister, &kRepeaterOpen, 1) != 0) {
        printError(1592, "_mt_fe_tn_get_reg", "[Montage DS3103 _mt_fe_tn_get_reg] DS3103 set repeater error!\n");
        return kRegisterError;
    }
    if (MTSIF_ReadMultipleSubAddr(kTunerAddress, &reg, 1, value, 1) != 0) {
        printError(1607, "_mt_fe_tn_get_reg", "[Montage DS3103 _mt_fe_tn_get_reg] DS3103 read tuner error!\n");
        return kRegisterError;
    }
    return 0;
}

int _mt_fe_write_fw(const uint8_t* block) {
    RegistersHeld held;
    if (block == nullptr || writeDemod(kFirmwarePort, block, SATKIT_FIRMWARE_BLOCK) != 0) {
        registerFailed();
        printError(1725, "_mt_fe_write_fw", "[Montage DS3103 _mt_fe_write_fw] error!");
        return kRegisterError;
    }
    return 0;
}

unsigned zaz_montage_register_errors(void) { return s_registerErrors.load(); }

void zaz_montagi_set_Lnb_power(unsigned on) { changeControlByte(kSupplyOn, on != 0 ? kSupplyOn : 0); }

void zaz_montagi_set_output_voltage_amplitude(unsigned volts, int) { changeControlByte(kVolts18, volts != 13 ? kVolts18 : 0); }

void zaz_montagi_set22kHz(int on) { changeControlByte(kToneMask, on ? kToneMask : 0); }

void zaz_montagi_set_DiSEqC(void) { changeControlByte(kToneMask, kToneDiseqc); }

void zaz_montage_set_control_byte(uint8_t control) { changeControlByte(0xFF, control); }

int zaz_montagie_check_overload_protection(void) {
    BusHeld held;
    I2cBus* bus = s_i2c.load();
    uint8_t status = 0;
    if (bus == nullptr || bus->readNoAddr(kLnbAddress, &status, 1) != 0) return 0;
    return (status & kOverload) ? 1 : 0;
}

uint8_t zaz_montage_control_byte(void) {
    BusHeld held;
    return s_controlByte;
}

const SatKitHooks* zaz_montage_kit_hooks(void) { return &kKitHooks; }

void zaz_montage_i2c_reset_for_test(void) {
    {
        BusHeld held;
        s_controlByte = 0;
    }
    s_i2c.store(nullptr);
    s_registerErrors = 0;
}
