#include "porting/tuners/zaz_tuner_sony2837_i2c.h"

#include "porting/tuners/zaz_tuner_sony_i2c.h"

namespace {

const uint8_t kReadPointerRegister = 0xFB;

// The shared I2C channel of both tuners: channel 1 at 100 kHz.
SharedTunerI2c& channel() {
    static SharedTunerI2c shared(1, 100000);
    return shared;
}

using Hooks = SonyI2cHooks<channel>;

}  // namespace

ZIDAD_Semaphore get_tuner_mutex(void) { return channel().lock(); }

I2cBus* get_i2c_tuner_handle(void) { return channel().handle(); }

ZIDAD_Semaphore sony2837_create_tuner_lock(void) { return channel().createLock(); }

bool sony2837_attach_i2c_handle(void) { return channel().attach(); }

void sony2837_detach_i2c_handle(void) { channel().detach(); }

void sony2837_fill_i2c_records(TerrDemodI2c* demod, TerrDemodI2c* second) { Hooks::fillRecords(demod, second); }

int sony2837_i2c_read_register(uint8_t address, uint8_t subAddress, uint8_t* data, uint32_t size) {
    return Hooks::readRegister(address, subAddress, data, size);
}

int sony2837_i2c_write_register(uint8_t address, uint8_t subAddress, const uint8_t* data, uint32_t size) {
    return Hooks::writeRegister(address, subAddress, data, size);
}

int sony2837_i2c_write_one_register(uint8_t address, uint8_t subAddress, uint8_t value) {
    return Hooks::writeOneRegister(address, subAddress, value);
}

int sony2837_i2c_write_no_sub(uint8_t address, const uint8_t* data, uint32_t size, uint16_t ignored) {
    return Hooks::writeNoSub(address, data, size, ignored);
}

int sony2837_i2c_read_a16(uint8_t address, uint8_t* data, uint32_t size, uint16_t subAddress) {
    return Hooks::readA16(address, data, size, subAddress);
}

int sony2837_i2c_read(uint8_t address, uint8_t* data, uint32_t size, uint16_t mode) { return Hooks::read(address, data, size, mode); }

int sony2837_i2c_write(uint8_t address, const uint8_t* data, uint32_t size, uint16_t mode) {
    return Hooks::write(address, data, size, mode);
}

int MxLWare603_OEM_WriteRegister(uint8_t device, uint8_t reg, uint8_t value) {
    return channel().transferUnderExistingLock([&](I2cBus& bus) { return bus.write(device, reg, &value, 1); });
}

int MxLWare603_OEM_ReadRegister(uint8_t device, uint8_t reg, uint8_t* value) {
    if (value == nullptr) return 1;
    return channel().transferUnderExistingLock([&](I2cBus& bus) {
        bus.write(device, kReadPointerRegister, &reg, 1);  // its result is not looked at: the read tells
        return bus.readNoAddr(device, value, 1);
    });
}

void MxLWare603_OEM_Sleep(uint16_t milliseconds) { ZIDAD_Sleep(milliseconds); }
