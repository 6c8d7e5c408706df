// The hybrid configurations "Hybrid_BcmInternalS2_RenesasT" and "Hybrid_BcmInternalS2_Sony2837TC":
// tuner index 0 is the internal DVB-S2 front end, index 1 a terrestrial front end (the Renesas
// DVB-T one, or the Sony CXD2837 DVB-T2 one). The hybrid layer owns no hardware: it builds one
// function table per index with the single configurations' fillers, hands out a hybrid handle per
// index and forwards each operation to the table of the handle's index with that index's own
// handle. The two configurations differ only in the terrestrial filler.
#ifndef PORTING_TUNERS_ZAZ_TUNER_HYBRID_H
#define PORTING_TUNERS_ZAZ_TUNER_HYBRID_H

#include "porting/tuners/zaz_tuner.h"

#include <cstdint>

// The handle of one index.
struct HybridTunerHandle {
    int initialised;             // the index's init ran (whether or not its front end's init succeeded)
    ZAZ_TunerHandle subHandle;   // the handle its front end's open returned
    TunerHandles* subTable;      // its front end's function table, made by the first init
};

// "Hybrid_BcmInternalS2_RenesasT"
int zaz_tuner_bcmInternalS2_renesasT_init(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_tuner_bcmInternalS2_renesasT_open(TunerOpenParams* params);
int zaz_tuner_bcmInternalS2_renesasT_SetLnbConfig(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
int zaz_tuner_bcmInternalS2_renesasT_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_tuner_bcmInternalS2_renesasT_maintain_lock(ZAZ_TunerHandle handle);
int zaz_tuner_bcmInternalS2_renesasT_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_tuner_bcmInternalS2_renesasT_LNBOverloadStatus(ZAZ_TunerHandle handle, int* status, ZAZ_Word word1, ZAZ_Word word2);
void zaz_tuner_bcmInternalS2_renesasT_SetLNBVoltage(ZAZ_TunerHandle handle, int volts);
int zaz_tuner_bcmInternalS2_renesasT_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_tuner_bcmInternalS2_renesasT_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word word1, ZAZ_Word word2);
int zaz_tuner_bcmInternalS2_renesasT_SendDiseqcCommands(ZAZ_TunerHandle handle, DiseqcCommand* first);
int zaz_tuner_bcmInternalS2_renesasT_close(ZAZ_TunerHandle handle);
int zaz_tuner_bcmInternalS2_renesasT_reset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_tuner_bcmInternalS2_renesasT_set_antenna_voltage(ZAZ_Voltage voltage);
int zaz_tuner_bcmInternalS2_renesasT_GetTuningParams(void* record, ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3);
void zaz_tuner_bcmInternalS2_renesasT_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network);
int zaz_tuner_bcmInternalS2_renesasT_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count);
int zaz_tuner_bcmInternalS2_renesasT_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word);
int zaz_tuner_bcmInternalS2_renesasT_set_RF_modulator(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);

// "Hybrid_BcmInternalS2_Sony2837TC"
int zaz_tuner_bcmInternalS2_Sony2837TC_init(const ZAZ_TunerId* id);
ZAZ_TunerHandle zaz_tuner_bcmInternalS2_Sony2837TC_open(TunerOpenParams* params);
int zaz_tuner_bcmInternalS2_Sony2837TC_SetLnbConfig(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
int zaz_tuner_bcmInternalS2_Sony2837TC_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
int zaz_tuner_bcmInternalS2_Sony2837TC_maintain_lock(ZAZ_TunerHandle handle);
int zaz_tuner_bcmInternalS2_Sony2837TC_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
int zaz_tuner_bcmInternalS2_Sony2837TC_LNBOverloadStatus(ZAZ_TunerHandle handle, int* status, ZAZ_Word word1, ZAZ_Word word2);
void zaz_tuner_bcmInternalS2_Sony2837TC_SetLNBVoltage(ZAZ_TunerHandle handle, int volts);
int zaz_tuner_bcmInternalS2_Sony2837TC_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
int zaz_tuner_bcmInternalS2_Sony2837TC_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word word1, ZAZ_Word word2);
int zaz_tuner_bcmInternalS2_Sony2837TC_SendDiseqcCommands(ZAZ_TunerHandle handle, DiseqcCommand* first);
int zaz_tuner_bcmInternalS2_Sony2837TC_close(ZAZ_TunerHandle handle);
int zaz_tuner_bcmInternalS2_Sony2837TC_reset(uint32_t kind, uint32_t networks, uint32_t index);
int zaz_tuner_bcmInternalS2_Sony2837TC_set_antenna_voltage(ZAZ_Voltage voltage);
int zaz_tuner_bcmInternalS2_Sony2837TC_GetTuningParams(void* record, ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3);
void zaz_tuner_bcmInternalS2_Sony2837TC_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network);
int zaz_tuner_bcmInternalS2_Sony2837TC_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count);
int zaz_tuner_bcmInternalS2_Sony2837TC_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word);
int zaz_tuner_bcmInternalS2_Sony2837TC_set_RF_modulator(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
// Fill a function table with a hybrid configuration's slots (0 to 3, 7, 10 to 23), every other
// slot empty; return 1.
int tuner_init_bcmInternalS2_renesasT_handles(TunerHandles* table);
int tuner_init_bcmInternalS2_Sony2837TC_handles(TunerHandles* table);

// Forgets both configurations' handles (their tables stay), as at start (tests).
void zaz_tuner_hybrid_reset_for_test(void);

#endif
