// The DVB-T front end of the configuration "DVBT_RenesasMaxlinear": one tuner (handle 1) made of
// the firmware-loaded DVB-T demodulator with a silicon tuner behind its I2C gateway, driven
// through the demodulator interface (MMAC_DEMOD_). It tunes by writing the channel and polling
// the lock every 500 ms, and reports quality and strength from the demodulator's figures with
// fixed corrections for some channel frequencies.
#ifndef PORTING_TUNERS_ZAZ_TER_H
#define PORTING_TUNERS_ZAZ_TER_H

#include "porting/tuners/zaz_tuner.h"

#include <cstdint>

// Function-table slots.
int zaz_ter_TunerInit(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_ter_TunerOpen(TunerOpenParams* params);
int zaz_ter_TuneTo(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_ter_MaintainLock(ZAZ_TunerHandle handle);
int zaz_ter_GetSignalInfo(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_ter_GetTunerErrorStatus(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_ter_GetTunerCapabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word);
int zaz_ter_TunerClose(ZAZ_TunerHandle handle);
int zaz_ter_TunerReset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_ter_SetAntennaVoltage(ZAZ_Voltage voltage);
void zaz_ter_SetTunerNetworkType(ZAZ_TunerHandle handle, ZAZ_Network network);
int zaz_ter_GetNumPLPs(ZAZ_TunerHandle handle, uint16_t* count);
int zaz_ter_GetPLPIds(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word);
int zaz_ter_SetRFModulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);

// Fills a function table with this front end's slots (0, 1, 3, 7, 10, 13, 14, 16, 17, 18, 20 to
// 23), every other slot empty; returns 1.
int tuner_init_dvbt2_renesas_handles(TunerHandles* table);

// The signal figures: quality from the figure Q (wordW: the read record's word after S, which
// chooses the table), strength from the level S at the channel frequency (Hz).
unsigned zaz_ter_quality(uint32_t figureQ, uint32_t wordW);
unsigned zaz_ter_strength(uint8_t level, uint32_t frequencyHz, uint32_t wordW);

// The last lock result (tuner_locked).
int zaz_ter_tuner_locked(void);

// Forgets the front end and its driver, as at start (tests).
void zaz_ter_reset_for_test(void);

#endif
