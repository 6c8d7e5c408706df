// The DVB-C front end of the configuration "DVBC_BcmInternal": up to four cable tuners on the
// chip's own QAM demodulators. It maps the cable parameters onto a QAM request, waits for the lock
// call-back for at most 500 ms, keeps the parameters in use and reports quality from the SNR.
#ifndef PORTING_TUNERS_ZAZ_TUNER_DVBC_BCM_INTERNAL_H
#define PORTING_TUNERS_ZAZ_TUNER_DVBC_BCM_INTERNAL_H

#include "platform/frontends/ChipFrontend.h"
#include "platform/frontends/KernelEvent.h"
#include "porting/tuners/zaz_tuner.h"

#include <cstdint>

// The state of one tuner of the front end.
struct BcmQamTunerContext {
    int parserBand;                   // equal to the tuner index
    uint32_t kind;
    uint32_t networks;
    uint32_t index;
    int networkType;                  // 0x04
    ZAZ_TuneToParams current;         // the parameters in use: frequency, constellation, symbol rates, bandwidth
    int open;                         // 1 while open
    ChipFrontendHandle frontend;
    ChipQamSettings qam;              // the last request
    ChipQamStatus status;             // the last status read (under the tuner's status lock)
    KernelEvent lockEvent;            // while open (under the tuner's status lock)
};

// Function-table slots.
int zaz_tuner_dvbc_bcm_internal_init(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_tuner_dvbc_bcm_internal_open(TunerOpenParams* params);
int zaz_tuner_dvbc_bcm_internal_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_tuner_dvbc_bcm_internal_maintain_lock(ZAZ_TunerHandle handle);
int zaz_tuner_dvbc_bcm_internal_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_tuner_dvbc_bcm_internal_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_tuner_dvbc_bcm_internal_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word,
                                                       ZAZ_Word);
int zaz_tuner_dvbc_bcm_internal_close(ZAZ_TunerHandle handle);
int zaz_tuner_dvbc_bcm_internal_reset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_tuner_dvbc_bcm_internal_set_antenna_voltage(ZAZ_Voltage voltage);

// The lock call-back the QAM demodulator makes (context: the tuner's context).
void bcmqam_lock_callback(void* context, int param);

// Fills a function table with this front end's slots (0, 1, 3, 7, 10, 13, 14, 16, 17, 18), every
// other slot empty; returns 1.
int tuner_init_dvbc_bcm_handles(TunerHandles* table);

// The QAM mode of a constellation (CHIP_QAM_AUTO for one it does not name), and the
// constellation of a mode (ZAZ_CONSTELLATION_UNKNOWN for automatic).
int bcmqam_mode_of(ZAZ_Constellation constellation);
ZAZ_Constellation bcmqam_constellation_of(int mode);

// Forgets every tuner, as at start: the next tune is the first after start again (tests).
void zaz_tuner_dvbc_bcm_internal_reset_for_test(void);

#endif
