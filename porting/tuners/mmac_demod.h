// The demodulator interface of the DVB-T front end of "DVBT_RenesasMaxlinear": a driver control
// block with one lock, and operations on small request records that go to the chip driver of the
// demodulator index. Every operation holds the "Demod" semaphore, so a status read waits for a
// tune in progress and the two never mix their register steps. Results: 0 success, 1 failure,
// 7 a semaphore failure.
#ifndef PORTING_TUNERS_MMAC_DEMOD_H
#define PORTING_TUNERS_MMAC_DEMOD_H

#include <cstdint>

enum { MMAC_DEMOD_OK = 0, MMAC_DEMOD_FAILED = 1, MMAC_DEMOD_SEMAPHORE_FAILED = 7 };

struct MMAC_DEMOD_OpenParams {
    uint32_t index;
};

// A tune: the demodulator index, the channel (Hz), a word, the bandwidth (kHz: 6000, 7000 or
// 8000), six words the driver does not read, and the status flag it answers with.
struct MMAC_DEMOD_WriteParams {
    uint32_t index;
    uint32_t frequency;
    uint32_t word;
    uint32_t bandwidth;
    uint32_t unused[6];
    uint8_t statusFlag;
};

// A status read: the demodulator index in; out the last frequency written (Hz), the error figure,
// the quality figure Q, the status flag, the lock byte (1: transport stream locked), the byte of
// register 0x0A and the level S (smaller is stronger). The six words and the last word are not
// touched.
struct MMAC_DEMOD_ReadParams {
    uint32_t index;
    uint32_t frequency;
    uint32_t errorFigure;
    uint32_t figureQ;
    uint32_t unused[6];
    uint8_t statusFlag;
    uint8_t lock;
    uint8_t extra;
    uint8_t strength;
    uint32_t word;
};

int MMAC_DEMOD_Initialise(void);
int MMAC_DEMOD_Open(MMAC_DEMOD_OpenParams* params);
int MMAC_DEMOD_Write(MMAC_DEMOD_WriteParams* params);
int MMAC_DEMOD_Read(MMAC_DEMOD_ReadParams* params);

// Forgets the control block and the chips, as at start (tests).
void mmac_demod_reset_for_test(void);

#endif
