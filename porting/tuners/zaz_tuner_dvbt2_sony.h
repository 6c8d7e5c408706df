// The DVB-T2 front end of the configuration "DVBT2_SonyEntropic": up to two terrestrial tuners,
// each a DVB-T/T2 demodulator with a grid tuner behind its I2C gateway, driven through the
// gateway demodulator's kit and the tuner's adapter. It tunes with the terrestrial strategy of
// the DVB-T2 front ends, idles the tuner when it sees the lock lost, and reports the tuner's own
// received level as the signal strength.
#ifndef PORTING_TUNERS_ZAZ_TUNER_DVBT2_SONY_H
#define PORTING_TUNERS_ZAZ_TUNER_DVBT2_SONY_H

#include "platform/frontends/TcDemodKit.h"
#include "porting/tuners/zaz_tuner.h"
#include "porting/tuners/zaz_tuner_en4020.h"
#include "utilities/os/zidad_os.h"

#include <cstdint>

// The state of one tuner of the front end.
struct Sony2820TunerContext {
    int parserBand;                  // the tuner index + 1
    ZIDAD_Semaphore contextSemaphore;
    uint32_t kind;
    uint32_t networks;
    uint32_t index;
    int tunerNetworkType;            // ZAZ_Network bits the tuner accepts; 0x11 after init
    ZAZ_TuneToParams lastRequest;    // the last tune request, also holding the tuning state
    int open;                        // 1 while open
    uint8_t chipId;                  // the demodulator's, read at initialisation
    TcDemodDriver driver;
    TcDemodRecord demod;
    En4020TunerRecord tuner;
    TcDemodMerFilter merFilter;
    TerrDemodI2c demodI2c;
    TerrDemodI2c gatewayParentI2c;
    TerrDemodI2c gatewayI2c;
};

// Function-table slots.
int zaz_tuner_dvbt2_sony_init(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_tuner_dvbt2_sony_open(TunerOpenParams* params);
int zaz_tuner_dvbt2_sony_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_tuner_dvbt2_sony_maintain_lock(ZAZ_TunerHandle handle);
int zaz_tuner_dvbt2_sony_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_tuner_dvbt2_sony_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_tuner_dvbt2_sony_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word);
int zaz_tuner_dvbt2_sony_close(ZAZ_TunerHandle handle);
int zaz_tuner_dvbt2_sony_reset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_tuner_dvbt2_sony_set_antenna_voltage(ZAZ_Voltage voltage);
void zaz_tuner_dvbt2_sony_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network);
int zaz_tuner_dvbt2_sony_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count);
int zaz_tuner_dvbt2_sony_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word);
int zaz_tuner_dvbt2_sony_set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);

// Fills a function table with this front end's slots (0, 1, 3, 7, 10, 13, 14, 16, 17, 18, 20 to
// 23), every other slot empty; returns 1.
int tuner_init_dvbt2_sony_handles(TunerHandles* table);

// The two halves of the signal report (strength from the AGC levels, the parameters locked to),
// for DVB-T2 and DVB-T. 1 when filled.
int getSingnalInfoDVBT2(Sony2820TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int getSingnalInfoDVBT(Sony2820TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
// Converts the demodulator's DVB-T transmission parameters into the tune record; 1, or 0 for a
// missing argument.
int sony_to_zaz_ts_info(const TerrDemodTps* tps, ZAZ_TuneToParams* params);

// Forgets both tuners, as at start (tests).
void zaz_tuner_dvbt2_sony_reset_for_test(void);

#endif
