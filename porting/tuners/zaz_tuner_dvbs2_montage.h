// The DVB-S2 front end of the configuration "DVBS2_Montage": one satellite tuner made of an
// external DVB-S/S2 demodulator with a silicon tuner behind it and an LNB supply controller on the
// same I2C bus, driven through the demodulator kit (SatKit_). It opens and resets the chips, sets
// up the antenna (LNB supply, tone and the DiSEqC commands of the open record), tunes with lock
// polling scaled by the symbol rate, supervises lock and reports signal figures. The context is
// one for the process and is the tuner handle; the transport stream reaches parser band 0 from
// input band 0.
#ifndef PORTING_TUNERS_ZAZ_TUNER_DVBS2_MONTAGE_H
#define PORTING_TUNERS_ZAZ_TUNER_DVBS2_MONTAGE_H

#include "porting/tuners/zaz_tuner.h"

#include <cstdint>

enum { MONTAGE_MAX_DISEQC = 5 };

// The front-end context.
struct MontageTunerContext {
    int networkType;                 // ZAZ_Network; 0 after init and close
    int open;                        // 1 between open and close
    uint32_t frequency;              // the current tuning: kHz, 1150000 until the first tune
    uint32_t intermediateFrequency;  // kHz
    uint32_t symbolRate;             // kS/s
    DiseqcCommand diseqc[MONTAGE_MAX_DISEQC];  // the commands of the open record, linked in order
    unsigned diseqcCount;
    int initialised;
};

// Function-table slots.
int zaz_tuner_dvbs2_montage_init(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_tuner_dvbs2_montage_open(TunerOpenParams* params);
int zaz_tuner_dvbs2_montage_set_lnb_config(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);
int zaz_tuner_dvbs2_montage_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_tuner_dvbs2_montage_maintain_lock(ZAZ_TunerHandle handle);
int zaz_tuner_dvbs2_montage_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_tuner_dvbs2_montage_get_LNB_overload(ZAZ_TunerHandle handle, int* status, ZAZ_Word, ZAZ_Word);
void zaz_tuner_dvbs2_montage_set_LNB_voltage(ZAZ_TunerHandle handle, int volts);
int zaz_tuner_dvbs2_montage_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_tuner_dvbs2_montage_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word);
int zaz_tuner_dvbs2_montage_send_diseqc_commands(ZAZ_TunerHandle handle, DiseqcCommand* first);
int zaz_tuner_dvbs2_montage_close(ZAZ_TunerHandle handle);
int zaz_tuner_dvbs2_montage_reset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_tuner_dvbs2_montage_set_antenna_voltage(ZAZ_Voltage voltage);
void zaz_tuner_dvbs2_montage_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network);
int zaz_tuner_dvbs2_montage_set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);

// Fills a function table with this front end's slots (0 to 3, 7, 10 to 18, 20, 23), every other
// slot empty; returns 1.
int tuner_init_dvbs2_montage_handles(TunerHandles* table);

// The steps of the front end.
// Resets (when first opened) and initialises the chips, or wakes the demodulator.
void FE_ZAZ_DVBS2_Open(void);
// Resets the chips through their reset line and initialises them again.
void FE_ZAZ_DVBS2_Reset(void);
// LNB supply and tone of an antenna configuration, with the stored DiSEqC commands sent between.
void FE_ZAZ_DVBS2_Antenna_Setting(const TunerAntennaParams* antenna, DiseqcCommand* stored);
// Sends a DiSEqC command list; 1 when every message was sent.
int FE_ZAZ_DVBS2_SendDiseqc(DiseqcCommand* first);
// Connects and polls for lock; 1 when locked.
int FE_ZAZ_DVBS2_TuneTo(MontageTunerContext* context, ZAZ_TuneToParams* params);
// 1 when the kit reports lock.
int MTFE_DVBS2_GetSync(void);
int FE_ZAZ_DVBS2_Get_Signal_Info(MontageTunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
// Outputs to high impedance and the demodulator asleep.
void MTFE_DVBS2_DisConnect(void);

// Operations nothing in this system calls but the production tests may.
int FE_ZAZ_DVBS2_LNB_Control(ZAZ_TunerHandle handle, const TunerAntennaParams* settings);
void ZAZ_DVBS2_setDiseqDelay(uint16_t milliseconds);
int ZAZ_DVBS2_disableLNB(int flag);
int MTFE_DVBS2_isTunerOpen(void);
int MTFE_DVBS2_isLNBVoltageAvailable(void);
int MTFE_DVBS2_Close(void);
// Fills the static test open and tune records and returns the tune record; the open record is
// SatTunerTestOpenParams().
ZAZ_TuneToParams* SatTunerTestInit(void);
TunerOpenParams* SatTunerTestOpenParams(void);

// Forgets the front end as at start: context cleared, hardware not opened, demodulator asleep,
// delays and oscillators back to their start values (tests).
void zaz_tuner_dvbs2_montage_reset_for_test(void);

#endif
