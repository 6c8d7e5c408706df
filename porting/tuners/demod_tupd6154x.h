// The chip driver of the DVB-T demodulator of "DVBT_RenesasMaxlinear": register programming over
// I2C, firmware download, tuning (the tuner reached through the chip's I2C gateway), lock status
// and the error and level figures. Demodulator index 0 or 1. Results: DEMOD_OK, or one of the
// failures below.
#ifndef PORTING_TUNERS_DEMOD_TUPD6154X_H
#define PORTING_TUNERS_DEMOD_TUPD6154X_H

#include <cstdint>

enum {
    DEMOD_OK = 0,
    DEMOD_FAILED = 1,           // a failure, or a value the chip does not take
    DEMOD_NOT_INITIALISED = 2,
    DEMOD_ALREADY_INITIALISED = 3,
    DEMOD_I2C_FAILED = 4,
    DEMOD_SEMAPHORE_FAILED = 7,
};

// One chip, per demodulator index.
struct DemodTupd6154xChip {
    int kind;                 // 0 not recognised, 1, 2 (the firmware-loaded kind)
    uint8_t identifier;       // register 0xFF as last read
    uint8_t initialised;
    uint8_t hold;             // 0 while the register hold is set, 1 after its release
    uint32_t samplingClockKHz;
    uint32_t frequencyHz;     // of the last tune
    uint32_t bandwidthKHz;
};

int DEMOD_TUPD6154X_Initialise(int index);
// Reads the identifier: kind 1 for 0x10 and 0x95, kind 2 for 0x20 and 0xA3 (result 0), else
// kind 0 and DEMOD_FAILED.
int DEMOD_TUPD6154X_Verify(int index);
// Mode 1 or 2 and state 1 (stopped for a tune) or 0 (running).
int DEMOD_TUPD6154X_SetDemodState(int index, int state, int mode);
int DEMOD_TUPD6154X_Tune(int index, uint32_t frequencyHz, uint32_t bandwidthKHz);
// The four stages of the lock chain (lock[3]: transport stream locked) and the status flag.
int DEMOD_TUPD6154X_Status(int index, uint8_t lock[4], uint8_t* flag);
// The error figure, the quality figure Q and the byte of register 0x0A.
int DEMOD_TUPD6154X_BER(int index, uint32_t* errors, uint32_t* figureQ, uint8_t* extra);
// The level registers 0x12, 0x0D, 0x0E and 0x0F.
int DEMOD_TUPD6154X_Strength(int index, uint8_t out[4]);
int DEMOD_TUPD6154X_SETGPIO(int index, int gpio);
int DEMOD_TUPD6154X_EnableTunerI2CAccess(int index, int on);
int DEMOD_TUPD6154X_Hold(int index);
int DEMOD_TUPD6154X_Release(int index);

// The chip record of an index (tests).
const DemodTupd6154xChip* demod_tupd6154x_chip(int index);
// Forgets both chips and the gateway semaphore, as at start (tests).
void demod_tupd6154x_reset_for_test(void);

#endif
