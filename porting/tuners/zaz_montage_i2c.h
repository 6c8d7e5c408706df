// The hardware access of the DVB-S2 front end of "DVBS2_Montage": the I2C channel with its bus
// semaphore, the register hooks the demodulator kit calls (the demodulator at 8-bit address 0xD0,
// the tuner at 0xC0 behind the demodulator's repeater, the firmware port), the LNB supply control
// byte of the controller at 7-bit address 11, and the chips' reset line.
//
// Locks: the bus semaphore serialises every transfer on the channel (demodulator, tuner, firmware,
// LNB controller); the register mutex serialises register accesses and keeps the repeater opening
// and the tuner transfer together. The control byte changes only while the bus semaphore is held.
#ifndef PORTING_TUNERS_ZAZ_MONTAGE_I2C_H
#define PORTING_TUNERS_ZAZ_MONTAGE_I2C_H

#include "platform/frontends/SatDemodKit.h"

#include <cstdint>

// Takes I2C channel 1 at 100 kHz when there is no handle yet, and makes the bus semaphore.
void zaz_montage_i2c_setup(void);
// Makes the register mutex when there is none; false when it cannot be made.
bool zaz_montage_create_register_mutex(void);
// Drives the chips' reset line to a level (1 high, 0 low).
void zaz_montage_reset_line(int level);

// Bus transfers under the bus semaphore: chip address in 8-bit form, sub-address bytes (the first
// is used, 0 when there are none), data. 0 on success, -1 on failure.
int MTSIF_WriteMultipleSubAddr(uint8_t address, const uint8_t* subAddress, int subCount, const uint8_t* data, int length);
int MTSIF_ReadMultipleSubAddr(uint8_t address, const uint8_t* subAddress, int subCount, uint8_t* data, int length);

// Register hooks of the kit: 0 on success, -13 on failure. A failure counts a register error; a
// success ends the count.
int _mt_fe_dmd_set_reg(uint8_t reg, uint8_t value);
int _mt_fe_dmd_get_reg(uint8_t reg, uint8_t* value);
int _mt_fe_tn_set_reg(uint8_t reg, uint8_t value);
// A failed read reports -13, as the write does, so that the kit never takes the byte it did not
// get for the tuner's.
int _mt_fe_tn_get_reg(uint8_t reg, uint8_t* value);
// One SATKIT_FIRMWARE_BLOCK-byte block to the firmware port.
int _mt_fe_write_fw(const uint8_t* block);
// The consecutive register errors counted.
unsigned zaz_montage_register_errors(void);

// The LNB supply controller: each changes the control byte and writes it.
void zaz_montagi_set_Lnb_power(unsigned on);
void zaz_montagi_set_output_voltage_amplitude(unsigned volts, int unused);
void zaz_montagi_set22kHz(int on);
void zaz_montagi_set_DiSEqC(void);
// Sets the whole control byte and writes it.
void zaz_montage_set_control_byte(uint8_t control);
// The overload bit of the controller's status, 0 when it cannot be read.
int zaz_montagie_check_overload_protection(void);
uint8_t zaz_montage_control_byte(void);

// The hooks the glue gives the kit.
const SatKitHooks* zaz_montage_kit_hooks(void);

// Forgets the I2C handle, the control byte and the error count, as at start (tests).
void zaz_montage_i2c_reset_for_test(void);

#endif
