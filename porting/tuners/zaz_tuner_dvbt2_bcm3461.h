// The DVB-T2 front end of the configuration "DVBT2_bcm3461": up to two terrestrial tuners on OFDM
// demodulators driven through the chip's front-end interface (OFDM tuning, fast lock status and
// the asynchronous DVB-T2 reports). It tunes with the terrestrial strategy of the DVB-T2 front
// ends, waiting for the lock call-back of each attempt.
#ifndef PORTING_TUNERS_ZAZ_TUNER_DVBT2_BCM3461_H
#define PORTING_TUNERS_ZAZ_TUNER_DVBT2_BCM3461_H

#include "platform/frontends/ChipFrontend.h"
#include "platform/frontends/KernelEvent.h"
#include "porting/tuners/zaz_tuner.h"

#include <cstdint>

// The state of one tuner of the front end.
struct Bcm3461TunerContext {
    int parserBand;                  // equal to the tuner index
    uint32_t kind;
    uint32_t networks;
    uint32_t index;
    int tunerNetworkType;            // ZAZ_Network bits the tuner accepts; 0x11 after init
    ZAZ_TuneToParams lastRequest;    // the last tune request, also holding the tuning state
    int open;                        // 1 while open
    ChipFrontendHandle frontend;
    ChipOfdmSettings ofdm;           // the last request to the demodulator
    ChipOfdmStatus status;           // the last status read
    ChipT2AsyncStatus asyncStatus;   // the last asynchronous reports read (L1-pre, PLPs)
    KernelEvent lockEvent;           // made at init
    KernelEvent asyncEvent;          // made at init and at an open after close (under the tuner's event lock)
};

// Function-table slots.
int zaz_tuner_dvbt2_bcm3461_init(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_tuner_dvbt2_bcm3461_open(TunerOpenParams* params);
int zaz_tuner_dvbt2_bcm3461_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_tuner_dvbt2_bcm3461_maintain_lock(ZAZ_TunerHandle handle);
int zaz_tuner_dvbt2_bcm3461_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_tuner_dvbt2_bcm3461_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_tuner_dvbt2_bcm3461_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word);
int zaz_tuner_dvbt2_bcm3461_close(ZAZ_TunerHandle handle);
int zaz_tuner_dvbt2_bcm3461_reset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_tuner_dvbt2_bcm3461_set_antenna_voltage(ZAZ_Voltage voltage);
void zaz_tuner_dvbt2_bcm3461_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network);
int zaz_tuner_dvbt2_bcm3461_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count);
int zaz_tuner_dvbt2_bcm3461_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word);
int zaz_tuner_dvbt2_bcm3461_set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);

// The call-backs the demodulator makes (context: the tuner's context): the lock changed, an
// asynchronous DVB-T2 report is ready.
void bcm3461_lock_callback(void* context, int param);
void bcm3461_async_status_callback(void* context, int param);

// The DVB-T parameters of an OFDM status in the tune record: transmission mode, guard interval,
// constellation, hierarchy, both code rates (the status has one) and cell id. 1, or 0 for a
// missing argument.
int bcm3461_ofdm_status_to_params(const ChipOfdmStatus* status, ZAZ_TuneToParams* params);

// Fills a function table with this front end's slots (0, 1, 3, 7, 10, 13, 14, 16, 17, 18, 20 to
// 23), every other slot empty; returns 1.
int tuner_init_dvbt2_bcm3461_handles(TunerHandles* table);

// Forgets both tuners, as at start (tests).
void zaz_tuner_dvbt2_bcm3461_reset_for_test(void);

#endif
