// The porting layer beneath the driver of the DVB-T demodulator of "DVBT_RenesasMaxlinear": the
// chip's register access over I2C channel 3 (transfer kinds 0 to 3 and the read-pointer retry),
// sleep, the driver's semaphores, the I2C start-up, the tuner operations that reach the silicon
// tuner behind the chip's gateway, two board constants and the chip's firmware image.
#ifndef PORTING_TUNERS_UPD6154X_PORT_H
#define PORTING_TUNERS_UPD6154X_PORT_H

#include "utilities/os/zidad_os.h"

#include <cstddef>
#include <cstdint>

// The chip's 7-bit I2C address, and the silicon tuner's behind its gateway.
enum { UPD6154X_CHIP_ADDRESS = 0x6C, UPD6154X_TUNER_DEVICE = 0x60 };

// I2C transfer kinds: 0 raw bytes, 1 an 8-bit sub-address, 2 a 16-bit sub-address, 3 a 16-bit
// sub-address sent as 24 bits.
enum { UPD6154X_KIND_RAW = 0, UPD6154X_KIND_A8 = 1, UPD6154X_KIND_A16 = 2, UPD6154X_KIND_A24 = 3 };

// The chip's access over the front end's I2C handle: 1 on success, 0 on failure. A write sleeps
// 10 ms after the transfer; a read retries (up to five tries, 100 ms apart) while the bus
// reports the chip busy.
int renesas_demodI2CWrite(uint16_t subAddress, int kind, const uint8_t* data, uint32_t length);
int renesas_demodI2CRead(uint16_t subAddress, int kind, uint8_t* buffer, uint32_t length);

// The driver's register access: the address is not used; 0 on success, 1 on failure.
int UPD6154X_IIC_Write(uint8_t address, uint16_t reg, int kind, uint32_t length, const uint8_t* data);
int UPD6154X_IIC_Read(uint8_t address, uint16_t reg, int kind, uint32_t length, uint8_t* data);

int UPD6154X_Sleep(unsigned milliseconds);

// The driver's semaphores. Acquiring waits: time-out -1 without limit, 0 not at all, a positive
// value at most that many milliseconds; 0 when acquired. The others return 0.
typedef ZIDAD_Semaphore MMAC_RTOS_Semaphore;
int MMAC_RTOS_Sleep(unsigned milliseconds);
int MMAC_RTOS_CreateSemaphore(const char* name, unsigned count, MMAC_RTOS_Semaphore* semaphore);
int MMAC_RTOS_AcquireSemaphore(MMAC_RTOS_Semaphore semaphore, int timeoutMs);
int MMAC_RTOS_ReleaseSemaphore(MMAC_RTOS_Semaphore semaphore);
int MMAC_RTOS_DeleteSemaphore(MMAC_RTOS_Semaphore semaphore);
int MMAC_IIC_Initialise(void);
int MMAC_IIC_Open(void);

// The tuner behind the gateway (the gateway must be open): 0 on success, 2 on failure.
int DEMOD_TUPD6154X_Tuner_Init(void);
int DEMOD_TUPD6154X_Tuner_Tune(int index, uint32_t frequencyHz, uint32_t bandwidthKHz);
int DEMOD_TUPD6154X_Tuner_SetLoopthrough(void);

// The silicon tuner wrapper: the tuner kit's set-up and channel tune on a device; the first
// failure's code, else the last result.
int MxL603_Initialize(uint8_t device);
int MxL603_Tune(uint8_t device, uint32_t frequencyHz, uint32_t bandwidthMHz);

// Board constants.
uint8_t get_DEF_VAL_LPF_SEL(void);
uint8_t get_DEF_VAL_S_ENB(void);

// The chip's firmware image, downloaded at initialisation.
extern const uint8_t* const demodTUPD61541FirmwareCode;
extern const size_t demodTUPD61541FirmwareCodeSize;

// The front end's I2C handle (I2C channel 3) and tuner lock, which this layer reaches the bus
// and the tuner through; null until the front end's initialisation made them.
class I2cBus;
I2cBus* get_i2c_tuner_handle1(void);
ZIDAD_Semaphore get_tuner_mutex1(void);
void upd6154x_set_bus(I2cBus* bus, ZIDAD_Semaphore tunerLock);

// Every sleep of the driver and the front end goes through here; tests may shorten them (null
// sleeps for real again). The sequence of steps stays the same.
void upd6154x_set_sleep_for_test(void (*sleep)(unsigned milliseconds));

#endif
