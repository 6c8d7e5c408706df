#include "porting/tuners/upd6154x_port.h"

#include "platform/frontends/I2cBus.h"
#include "platform/frontends/SiTunerKit.h"
#include "porting/tuners/zaz_tuner_sony2837_i2c.h"

#include <array>
#include <atomic>

namespace {

const int kBusBusy = I2cBus::I2C_TIMEOUT;
const unsigned kWriteSettleMs = 10;
const unsigned kRegisterSettleMs = 1;
const unsigned kBusyRetryMs = 100;
const int kReadTries = 5;
const uint8_t kTunerReadPointer = 0xFB;

std::atomic<I2cBus*> s_bus(nullptr);
std::atomic<ZIDAD_Semaphore> s_tunerLock(nullptr);
std::atomic<void (*)(unsigned)> s_sleepForTest(nullptr);

// Holds the tuner lock (when it was made) for one transfer of the tuner.
class TunerLock {
public:
    TunerLock() : m_lock(s_tunerLock.load()) {
        if (m_lock != nullptr) ZIDAD_SemaphoreWait(m_lock);
    }
    ~TunerLock() {
        if (m_lock != nullptr) ZIDAD_SemaphoreSignal(m_lock);
    }

private:
    ZIDAD_Semaphore m_lock;
};

// The tuner kit's bus in this configuration: the tuner behind the chip's gateway on the front
// end's own I2C handle, under the front end's tuner lock.
int tunerWrite(uint8_t device, uint8_t reg, uint8_t value) {
    TunerLock lock;
    I2cBus* bus = s_bus.load();
    return bus != nullptr && bus->write(device, reg, &value, 1) == I2cBus::I2C_OK ? 0 : 1;
}

int tunerRead(uint8_t device, uint8_t reg, uint8_t* value) {
    TunerLock lock;
    I2cBus* bus = s_bus.load();
    if (bus == nullptr || value == nullptr) return 1;
    if (bus->write(device, kTunerReadPointer, &reg, 1) != I2cBus::I2C_OK) return 1;
    return bus->readNoAddr(device, value, 1) == I2cBus::I2C_OK ? 0 : 1;
}

void tunerSleep(uint16_t milliseconds) { UPD6154X_Sleep(milliseconds); }

// The tuner kit serves one configuration's tuner: this one's, through the gateway.
void useGatewayBus() {
    static const SiTunerBusHooks hooks = {tunerWrite, tunerRead, tunerSleep};
    SiTuner_InstallBusHooks(&hooks);
}

// The firmware image: a header ("QUFW" and the length), code, and the 16-bit sum of every byte
// before it. The code is a placeholder of this receiver's own that the chip's boot loader takes.
constexpr size_t kFirmwareSize = 2764;
constexpr std::array<uint8_t, kFirmwareSize> makeFirmware() {
    std::array<uint8_t, kFirmwareSize> image{};
    image[0] = 'Q';
    image[1] = 'U';
    image[2] = 'F';
    image[3] = 'W';
    image[4] = uint8_t(kFirmwareSize >> 8);
    image[5] = uint8_t(kFirmwareSize & 0xFF);
    uint32_t state = 0x2764;
    for (size_t i = 6; i + 2 < kFirmwareSize; ++i) {
        state = state * 1103515245u + 12345u;
        image[i] = uint8_t(state >> 16);
    }
    uint32_t sum = 0;
    for (size_t i = 0; i + 2 < kFirmwareSize; ++i) sum += image[i];
    image[kFirmwareSize - 2] = uint8_t((sum >> 8) & 0xFF);
    image[kFirmwareSize - 1] = uint8_t(sum & 0xFF);
    return image;
}
constexpr std::array<uint8_t, kFirmwareSize> kFirmware = makeFirmware();

}  // namespace

const uint8_t* const demodTUPD61541FirmwareCode = kFirmware.data();
const size_t demodTUPD61541FirmwareCodeSize = kFirmwareSize;

I2cBus* get_i2c_tuner_handle1(void) { return s_bus.load(); }

ZIDAD_Semaphore get_tuner_mutex1(void) { return s_tunerLock.load(); }

void upd6154x_set_bus(I2cBus* bus, ZIDAD_Semaphore tunerLock) {
    s_bus.store(bus);
    s_tunerLock.store(tunerLock);
}

void upd6154x_set_sleep_for_test(void (*sleep)(unsigned)) { s_sleepForTest.store(sleep); }

int UPD6154X_Sleep(unsigned milliseconds) {
    void (*sleep)(unsigned) = s_sleepForTest.load();
    if (sleep != nullptr) {
        sleep(milliseconds);
        return 0;
    }
    ZIDAD_Sleep(milliseconds);
    return 0;
}

int MMAC_RTOS_Sleep(unsigned milliseconds) { return UPD6154X_Sleep(milliseconds); }

int renesas_demodI2CWrite(uint16_t subAddress, int kind, const uint8_t* data, uint32_t length) {
    I2cBus* bus = s_bus.load();
    if (bus == nullptr) return 0;
    int result;
    switch (kind) {
        case UPD6154X_KIND_RAW: result = bus->writeNoAddr(UPD6154X_CHIP_ADDRESS, data, length); break;
        case UPD6154X_KIND_A8: result = bus->write(UPD6154X_CHIP_ADDRESS, uint8_t(subAddress), data, length); break;
        case UPD6154X_KIND_A16: result = bus->writeA16(UPD6154X_CHIP_ADDRESS, subAddress, data, length); break;
        case UPD6154X_KIND_A24: result = bus->writeA24(UPD6154X_CHIP_ADDRESS, subAddress, data, length); break;
        default: return 0;
    }
    UPD6154X_Sleep(kWriteSettleMs);
    return result == I2cBus::I2C_OK ? 1 : 0;
}

int renesas_demodI2CRead(uint16_t subAddress, int kind, uint8_t* buffer, uint32_t length) {
    I2cBus* bus = s_bus.load();
    if (bus == nullptr || kind < UPD6154X_KIND_RAW || kind > UPD6154X_KIND_A24) return 0;
    int result = I2cBus::I2C_NO_ACK;
    for (int tries = 0; tries < kReadTries; ++tries) {
        const uint8_t pointer = uint8_t(subAddress);
        switch (kind) {
            case UPD6154X_KIND_A8: result = bus->writeNoAddr(UPD6154X_CHIP_ADDRESS, &pointer, 1); break;
            case UPD6154X_KIND_A16: result = bus->writeA16(UPD6154X_CHIP_ADDRESS, subAddress, nullptr, 0); break;
            case UPD6154X_KIND_A24: result = bus->writeA24(UPD6154X_CHIP_ADDRESS, subAddress, nullptr, 0); break;
            default: result = I2cBus::I2C_OK; break;
        }
        if (result == I2cBus::I2C_OK) result = bus->readNoAddr(UPD6154X_CHIP_ADDRESS, buffer, length);
        if (result != kBusBusy) break;
        UPD6154X_Sleep(kBusyRetryMs);
    }
    return result == I2cBus::I2C_OK ? 1 : 0;
}

int UPD6154X_IIC_Write(uint8_t, uint16_t reg, int kind, uint32_t length, const uint8_t* data) {
    int written = renesas_demodI2CWrite(reg, kind, data, length);
    UPD6154X_Sleep(kRegisterSettleMs);
    return written == 1 ? 0 : 1;
}

int UPD6154X_IIC_Read(uint8_t, uint16_t reg, int kind, uint32_t length, uint8_t* data) {
    int read = renesas_demodI2CRead(reg, kind, data, length);
    UPD6154X_Sleep(kRegisterSettleMs);
    return read == 1 ? 0 : 1;
}

int MMAC_RTOS_CreateSemaphore(const char*, unsigned count, MMAC_RTOS_Semaphore* semaphore) {
    if (semaphore != nullptr) *semaphore = ZIDAD_SemaphoreCreate(count);
    return 0;
}

// Waits for the semaphore: the driver's operations rely on it to run one at a time.
int MMAC_RTOS_AcquireSemaphore(MMAC_RTOS_Semaphore semaphore, int timeoutMs) {
    if (semaphore == nullptr) return 1;
    if (timeoutMs < 0) return ZIDAD_SemaphoreWait(semaphore) == 0 ? 0 : 1;
    return ZIDAD_SemaphoreWaitTimeout(semaphore, unsigned(timeoutMs)) ? 0 : 1;
}

int MMAC_RTOS_ReleaseSemaphore(MMAC_RTOS_Semaphore semaphore) {
    if (semaphore != nullptr) ZIDAD_SemaphoreSignal(semaphore);
    return 0;
}

int MMAC_RTOS_DeleteSemaphore(MMAC_RTOS_Semaphore semaphore) {
    if (semaphore != nullptr) ZIDAD_SemaphoreDestroy(semaphore);
    return 0;
}

int MMAC_IIC_Initialise(void) { return 0; }

int MMAC_IIC_Open(void) { return 0; }

int DEMOD_TUPD6154X_Tuner_Init(void) { return MxL603_Initialize(UPD6154X_TUNER_DEVICE) == 0 ? 0 : 2; }

int DEMOD_TUPD6154X_Tuner_Tune(int, uint32_t frequencyHz, uint32_t bandwidthKHz) {
    return MxL603_Tune(UPD6154X_TUNER_DEVICE, frequencyHz, bandwidthKHz / 1000) == 0 ? 0 : 2;
}

int DEMOD_TUPD6154X_Tuner_SetLoopthrough(void) { return 2; }

int MxL603_Initialize(uint8_t device) {
    useGatewayBus();
    int result = SiTuner_SoftReset(device);
    if (result != SITUNER_OK) return result;
    result = SiTuner_OverwriteDefaults(device, 0);
    if (result != SITUNER_OK) return result;
    const SiTunerXtal xtal = {0, 9, 1, 0, 1, 0, 0};
    result = SiTuner_ConfigureXtal(device, &xtal);
    if (result != SITUNER_OK) return result;
    const SiTunerIfOut ifOut = {8, 0, 0, 13, 0};
    result = SiTuner_ConfigureIfOut(device, &ifOut);
    if (result != SITUNER_OK) return result;
    const SiTunerAgc agc = {66, 0, 1};
    result = SiTuner_ConfigureAgc(device, &agc);
    if (result != SITUNER_OK) return result;
    const SiTunerMode mode = {2, 0, 6000, 13};
    return SiTuner_ConfigureMode(device, &mode);
}

int MxL603_Tune(uint8_t device, uint32_t frequencyHz, uint32_t bandwidthMHz) {
    useGatewayBus();
    uint8_t bandwidthCode = bandwidthMHz == 6 ? 0x20 : bandwidthMHz == 7 ? 0x21 : 0x22;
    SiTunerVersion version;
    int result = SiTuner_ReadVersion(device, &version);
    if (result != SITUNER_OK) return result;
    const SiTunerChannel channel = {frequencyHz, 1, bandwidthCode, 2, 0};
    result = SiTuner_TuneChannel(device, &channel);
    if (result != SITUNER_OK) return result;
    MxLWare603_OEM_Sleep(15);
    uint8_t rfLocked = 0, referenceLocked = 0;
    result = SiTuner_ReadLockStatus(device, &rfLocked, &referenceLocked);
    if (result != SITUNER_OK) return result;
    int16_t power = 0;
    return SiTuner_ReadRxPower(device, &power);
}

uint8_t get_DEF_VAL_LPF_SEL(void) { return 0xE0; }

uint8_t get_DEF_VAL_S_ENB(void) { return 0x41; }
