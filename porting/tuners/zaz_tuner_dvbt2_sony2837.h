// The DVB-T2 front end of the configuration "DVBT2_SonyMaxlinear": up to two terrestrial tuners,
// each a DVB-T/T2 demodulator with a silicon tuner in front, driven through the demodulator kit
// and the silicon tuner kit. It tunes DVB-T2 and DVB-T with a bandwidth sweep and a fall-back to
// blind acquisition, supervises lock and reports signal figures and the PLPs on air.
#ifndef PORTING_TUNERS_ZAZ_TUNER_DVBT2_SONY2837_H
#define PORTING_TUNERS_ZAZ_TUNER_DVBT2_SONY2837_H

#include "platform/frontends/TerrDemodKit.h"
#include "porting/tuners/zaz_tuner.h"
#include "porting/tuners/zaz_tuner_mxl603.h"
#include "utilities/os/zidad_os.h"

#include <cstdint>

// The state of one tuner of the front end.
struct Sony2837TunerContext {
    int parserBand;                  // equal to the tuner index
    ZIDAD_Semaphore contextSemaphore;
    uint32_t kind;
    uint32_t networks;
    uint32_t index;
    int tunerNetworkType;            // ZAZ_Network bits the tuner accepts; 0x11 after init
    ZAZ_TuneToParams lastRequest;    // the last tune request, also holding the tuning state
    int open;                        // 1 while open
    TerrDemodIntegration integration;
    TerrDemodRecord demod;
    Mxl603TunerRecord tuner;
    TerrDemodI2c demodI2c;
    TerrDemodI2c secondI2c;
    TerrDemodI2c tunerI2c;
};

// Function-table slots.
int zaz_tuner_dvbt2_sony2837_init(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_tuner_dvbt2_sony2837_open(TunerOpenParams* params);
int zaz_tuner_dvbt2_sony2837_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_tuner_dvbt2_sony2837_maintain_lock(ZAZ_TunerHandle handle);
int zaz_tuner_dvbt2_sony2837_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_tuner_dvbt2_sony2837_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_tuner_dvbt2_sony2837_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word,
                                                    ZAZ_Word);
int zaz_tuner_dvbt2_sony2837_close(ZAZ_TunerHandle handle);
int zaz_tuner_dvbt2_sony2837_reset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_tuner_dvbt2_sony2837_set_antenna_voltage(ZAZ_Voltage voltage);
void zaz_tuner_dvbt2_sony2837_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network);
int zaz_tuner_dvbt2_sony2837_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count);
int zaz_tuner_dvbt2_sony2837_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word);
int zaz_tuner_dvbt2_sony2837_set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);

// Fills a function table with this front end's slots (0, 1, 3, 7, 10, 13, 14, 16, 17, 18, 20 to
// 23), every other slot empty; returns 1.
int tuner_init_dvbt2_sony2837_handles(TunerHandles* table);

// The two halves of the signal report: strength from the RF and IF AGC levels, and the
// parameters locked to, for DVB-T2 and for DVB-T. 1 when filled.
int getSingnalInfoDVBT2_2837(Sony2837TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int getSingnalInfoDVBT_2837(Sony2837TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
// Converts the demodulator's DVB-T transmission parameters into the tune record; 1, or 0 for a
// missing argument.
int sony_to_zaz_ts_info_2837(const TerrDemodTps* tps, ZAZ_TuneToParams* params);
// Signal strength in percent from the IF AGC level and the RF input level.
unsigned sony2837_signal_strength(uint32_t ifAgc, uint32_t rfLevel);

// Forgets both tuners, as at start: contexts cleared, nothing initialised or open, no shared I2C
// handle, the GPIO to be set again (tests).
void zaz_tuner_dvbt2_sony2837_reset_for_test(void);

#endif
