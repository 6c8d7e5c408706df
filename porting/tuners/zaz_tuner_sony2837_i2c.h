// The I2C access of the DVB-T2 front end: the shared I2C handle and lock that both tuners' chips
// use, the I2C hooks given to the demodulator kit and the bus hooks of the silicon tuner kit.
// Every transfer runs under the shared tuner I2C lock, one transfer at a time.
#ifndef PORTING_TUNERS_ZAZ_TUNER_SONY2837_I2C_H
#define PORTING_TUNERS_ZAZ_TUNER_SONY2837_I2C_H

#include "platform/frontends/I2cBus.h"
#include "platform/frontends/TerrDemodKit.h"
#include "utilities/os/zidad_os.h"

#include <cstdint>

// The shared tuner I2C lock, or null before it is created.
ZIDAD_Semaphore get_tuner_mutex(void);
// The shared I2C handle, or null while there is none.
I2cBus* get_i2c_tuner_handle(void);

// Creates the shared tuner I2C lock when it does not exist; returns it.
ZIDAD_Semaphore sony2837_create_tuner_lock(void);
// Under the lock: when there is no shared I2C handle, takes I2C channel 1 of the board and sets
// its clock to 100 kHz. True when a handle exists afterwards.
bool sony2837_attach_i2c_handle(void);
// Under the lock: forgets the shared I2C handle.
void sony2837_detach_i2c_handle(void);
// Fills the two I2C records the glue gives the demodulator kit with the hooks below.
void sony2837_fill_i2c_records(TerrDemodI2c* demod, TerrDemodI2c* second);

// I2C hooks of the demodulator kit: 0 on success, 2 with no shared handle or a failed transfer.
int sony2837_i2c_read_register(uint8_t address, uint8_t subAddress, uint8_t* data, uint32_t size);
int sony2837_i2c_write_register(uint8_t address, uint8_t subAddress, const uint8_t* data, uint32_t size);
int sony2837_i2c_write_one_register(uint8_t address, uint8_t subAddress, uint8_t value);
int sony2837_i2c_write_no_sub(uint8_t address, const uint8_t* data, uint32_t size, uint16_t ignored);
int sony2837_i2c_read_a16(uint8_t address, uint8_t* data, uint32_t size, uint16_t subAddress);
// Register read and write at sub-address 0; the mode is not used.
int sony2837_i2c_read(uint8_t address, uint8_t* data, uint32_t size, uint16_t mode);
int sony2837_i2c_write(uint8_t address, const uint8_t* data, uint32_t size, uint16_t mode);

// Bus hooks of the silicon tuner kit: 0 on success, 1 on failure or with no shared handle.
int MxLWare603_OEM_WriteRegister(uint8_t device, uint8_t reg, uint8_t value);
// Points the device's read pointer (register 0xFB) at reg, then reads one byte.
int MxLWare603_OEM_ReadRegister(uint8_t device, uint8_t reg, uint8_t* value);
void MxLWare603_OEM_Sleep(uint16_t milliseconds);

#endif
