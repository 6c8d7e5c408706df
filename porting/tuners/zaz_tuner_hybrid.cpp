#include "porting/tuners/zaz_tuner_hybrid.h"

#include "porting/tuners/zaz_ter.h"
#include "porting/tuners/zaz_tuner_dvbs2_bcm_internal.h"
#include "porting/tuners/zaz_tuner_dvbt2_sony2837.h"

#include <cstring>
#include <initializer_list>

namespace {

enum { SATELLITE = 0, TERRESTRIAL = 1, INDEXES = 2 };

// One hybrid configuration: its terrestrial table filler and the handles of its two indexes.
struct HybridConfiguration {
    int (*const terrestrialFiller)(TunerHandles* table);
    HybridTunerHandle handles[INDEXES];
};

HybridConfiguration s_renesasT = {tuner_init_dvbt2_renesas_handles, {}};
HybridConfiguration s_sony2837TC = {tuner_init_dvbt2_sony2837_handles, {}};

// The operations of a configuration.
template <HybridConfiguration& C>
struct Hybrid {
    // The handle record a hybrid handle is, or null for any other pointer.
    static HybridTunerHandle* handleOf(ZAZ_TunerHandle handle) {
        for (HybridTunerHandle& own : C.handles) {
            if (handle == &own) return &own;
        }
        return nullptr;
    }

    // The table of a handle's index when the index was initialised and the slot is there; the
    // handle record in *own.
    template <typename Slot>
    static Slot slotOf(ZAZ_TunerHandle handle, Slot TunerHandles::*slot, HybridTunerHandle** own) {
        *own = handleOf(handle);
        if (*own == nullptr || !(*own)->initialised || (*own)->subTable == nullptr) return nullptr;
        return (*own)->subTable->*slot;
    }

    // The satellite index's table when it exists.
    static const TunerHandles* satelliteTable() { return C.handles[SATELLITE].subTable; }

    static int init(const ZAZ_TunerId* id) {
        if (id == nullptr || id->index >= INDEXES) return 0;
        HybridTunerHandle& own = C.handles[id->index];
        int (*fill)(TunerHandles*) = id->index == SATELLITE ? tuner_init_dvbs2_bcm_internal_handles : C.terrestrialFiller;
        if (fill == nullptr) return 0;
        if (own.subTable == nullptr) own.subTable = new TunerHandles();
        fill(own.subTable);
        if (own.subTable->init == nullptr) return 0;
        const int result = own.subTable->init(id);
        own.initialised = 1;
        return result != 0 ? 1 : 0;
    }

    static ZAZ_TunerHandle open(TunerOpenParams* params) {
        if (params == nullptr || params->tunerId.index >= INDEXES) return nullptr;
        HybridTunerHandle& own = C.handles[params->tunerId.index];
        if (!own.initialised) return nullptr;
        own.subHandle = own.subTable->open != nullptr ? own.subTable->open(params) : nullptr;
        return &own;
    }

    static int SetLnbConfig(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) {
        const TunerHandles* table = satelliteTable();
        if (!C.handles[SATELLITE].initialised || table == nullptr || table->set_lnb_config == nullptr) return 0;
        return table->set_lnb_config(word1, word2, word3, word4);
    }

    static int tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::tune_to, &own);
        return slot != nullptr && slot(own->subHandle, params) != 0 ? 1 : 0;
    }

    static int maintain_lock(ZAZ_TunerHandle handle) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::maintain_lock, &own);
        return slot != nullptr && slot(own->subHandle) != 0 ? 1 : 0;
    }

    static int get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
        if (signal != nullptr) {
            signal->quality = 0;
            signal->strength = 0;
        }
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::get_signal_info, &own);
        return slot != nullptr && slot(own->subHandle, signal, locked) != 0 ? 1 : 0;
    }

    static int LNBOverloadStatus(ZAZ_TunerHandle handle, int* status, ZAZ_Word word1, ZAZ_Word word2) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::get_LNB_overload, &own);
        return slot != nullptr ? slot(own->subHandle, status, word1, word2) : 0;
    }

    static void SetLNBVoltage(ZAZ_TunerHandle handle, int volts) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::set_LNB_voltage, &own);
        if (slot != nullptr) slot(own->subHandle, volts);
    }

    // Forwarded by handle, so that the caller's error word is written by the front end of the
    // handle's index.
    static int get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::get_tuner_error, &own);
        return slot != nullptr && slot(own->subHandle, error) != 0 ? 1 : 0;
    }

    static int get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word word1, ZAZ_Word word2) {
        if (caps == nullptr) return 0;
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::get_tuner_capabilities, &own);
        return slot != nullptr && slot(own->subHandle, caps, word1, word2) != 0 ? 1 : 0;
    }

    // The satellite front end's own DiSEqC, reached through the tuner manager with its own context.
    static int SendDiseqcCommands(ZAZ_TunerHandle handle, DiseqcCommand* first) {
        const TunerHandles* table = satelliteTable();
        if (!C.handles[SATELLITE].initialised || handle == nullptr || table == nullptr || table->send_diseqc_commands == nullptr) {
            return 0;
        }
        return table->send_diseqc_commands(handle, first);
    }

    // Forwarded by handle: a front end that refuses a second open (the Sony one) opens again after
    // the tuner controller's close.
    static int close(ZAZ_TunerHandle handle) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::close, &own);
        return slot != nullptr && slot(own->subHandle) != 0 ? 1 : 0;
    }

    static int reset(uint32_t, uint32_t, uint32_t) { return 1; }

    static int set_antenna_voltage(ZAZ_Voltage voltage) {
        const TunerHandles* table = satelliteTable();
        return table != nullptr && table->set_antenna_voltage != nullptr ? table->set_antenna_voltage(voltage) : 0;
    }

    static int GetTuningParams(void* record, ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3) {
        const TunerHandles* table = satelliteTable();
        return table != nullptr && table->get_tuning_params != nullptr ? table->get_tuning_params(record, word1, word2, word3) : 0;
    }

    static void set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::set_tuner_network_type, &own);
        if (slot != nullptr) slot(own->subHandle, network);
    }

    // Forwarded by handle, so that the count the caller reads is the front end's.
    static int get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::get_num_PLPs, &own);
        return slot != nullptr && slot(own->subHandle, count) != 0 ? 1 : 0;
    }

    static int get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word) {
        HybridTunerHandle* own;
        auto slot = slotOf(handle, &TunerHandles::get_PLP_Ids, &own);
        return slot != nullptr ? slot(own->subHandle, ids, capacity, word) : 0;
    }

    static int set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 0; }

};

}  // namespace

int zaz_tuner_bcmInternalS2_renesasT_init(const ZAZ_TunerId* id) { return Hybrid<s_renesasT>::init(id); }
ZAZ_TunerHandle zaz_tuner_bcmInternalS2_renesasT_open(TunerOpenParams* params) { return Hybrid<s_renesasT>::open(params); }
int zaz_tuner_bcmInternalS2_renesasT_SetLnbConfig(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) { return Hybrid<s_renesasT>::SetLnbConfig(word1, word2, word3, word4); }
int zaz_tuner_bcmInternalS2_renesasT_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) { return Hybrid<s_renesasT>::tune_to(handle, params); }
int zaz_tuner_bcmInternalS2_renesasT_maintain_lock(ZAZ_TunerHandle handle) { return Hybrid<s_renesasT>::maintain_lock(handle); }
int zaz_tuner_bcmInternalS2_renesasT_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) { return Hybrid<s_renesasT>::get_signal_info(handle, signal, locked); }
int zaz_tuner_bcmInternalS2_renesasT_LNBOverloadStatus(ZAZ_TunerHandle handle, int* status, ZAZ_Word word1, ZAZ_Word word2) { return Hybrid<s_renesasT>::LNBOverloadStatus(handle, status, word1, word2); }
void zaz_tuner_bcmInternalS2_renesasT_SetLNBVoltage(ZAZ_TunerHandle handle, int volts) { Hybrid<s_renesasT>::SetLNBVoltage(handle, volts); }
int zaz_tuner_bcmInternalS2_renesasT_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error) { return Hybrid<s_renesasT>::get_tuner_error(handle, error); }
int zaz_tuner_bcmInternalS2_renesasT_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word word1, ZAZ_Word word2) { return Hybrid<s_renesasT>::get_tuner_capabilities(handle, caps, word1, word2); }
int zaz_tuner_bcmInternalS2_renesasT_SendDiseqcCommands(ZAZ_TunerHandle handle, DiseqcCommand* first) { return Hybrid<s_renesasT>::SendDiseqcCommands(handle, first); }
int zaz_tuner_bcmInternalS2_renesasT_close(ZAZ_TunerHandle handle) { return Hybrid<s_renesasT>::close(handle); }
int zaz_tuner_bcmInternalS2_renesasT_reset(uint32_t kind, uint32_t networks, uint32_t index) { return Hybrid<s_renesasT>::reset(kind, networks, index); }
int zaz_tuner_bcmInternalS2_renesasT_set_antenna_voltage(ZAZ_Voltage voltage) { return Hybrid<s_renesasT>::set_antenna_voltage(voltage); }
int zaz_tuner_bcmInternalS2_renesasT_GetTuningParams(void* record, ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3) { return Hybrid<s_renesasT>::GetTuningParams(record, word1, word2, word3); }
void zaz_tuner_bcmInternalS2_renesasT_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network) { Hybrid<s_renesasT>::set_tuner_network_type(handle, network); }
int zaz_tuner_bcmInternalS2_renesasT_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count) { return Hybrid<s_renesasT>::get_num_PLPs(handle, count); }
int zaz_tuner_bcmInternalS2_renesasT_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word) { return Hybrid<s_renesasT>::get_PLP_Ids(handle, ids, capacity, word); }
int zaz_tuner_bcmInternalS2_renesasT_set_RF_modulator(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) { return Hybrid<s_renesasT>::set_RF_modulator(word1, word2, word3, word4); }
int zaz_tuner_bcmInternalS2_Sony2837TC_init(const ZAZ_TunerId* id) { return Hybrid<s_sony2837TC>::init(id); }
ZAZ_TunerHandle zaz_tuner_bcmInternalS2_Sony2837TC_open(TunerOpenParams* params) { return Hybrid<s_sony2837TC>::open(params); }
int zaz_tuner_bcmInternalS2_Sony2837TC_SetLnbConfig(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) { return Hybrid<s_sony2837TC>::SetLnbConfig(word1, word2, word3, word4); }
int zaz_tuner_bcmInternalS2_Sony2837TC_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) { return Hybrid<s_sony2837TC>::tune_to(handle, params); }
int zaz_tuner_bcmInternalS2_Sony2837TC_maintain_lock(ZAZ_TunerHandle handle) { return Hybrid<s_sony2837TC>::maintain_lock(handle); }
int zaz_tuner_bcmInternalS2_Sony2837TC_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) { return Hybrid<s_sony2837TC>::get_signal_info(handle, signal, locked); }
int zaz_tuner_bcmInternalS2_Sony2837TC_LNBOverloadStatus(ZAZ_TunerHandle handle, int* status, ZAZ_Word word1, ZAZ_Word word2) { return Hybrid<s_sony2837TC>::LNBOverloadStatus(handle, status, word1, word2); }
void zaz_tuner_bcmInternalS2_Sony2837TC_SetLNBVoltage(ZAZ_TunerHandle handle, int volts) { Hybrid<s_sony2837TC>::SetLNBVoltage(handle, volts); }
int zaz_tuner_bcmInternalS2_Sony2837TC_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error) { return Hybrid<s_sony2837TC>::get_tuner_error(handle, error); }
int zaz_tuner_bcmInternalS2_Sony2837TC_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word word1, ZAZ_Word word2) { return Hybrid<s_sony2837TC>::get_tuner_capabilities(handle, caps, word1, word2); }
int zaz_tuner_bcmInternalS2_Sony2837TC_SendDiseqcCommands(ZAZ_TunerHandle handle, DiseqcCommand* first) { return Hybrid<s_sony2837TC>::SendDiseqcCommands(handle, first); }
int zaz_tuner_bcmInternalS2_Sony2837TC_close(ZAZ_TunerHandle handle) { return Hybrid<s_sony2837TC>::close(handle); }
int zaz_tuner_bcmInternalS2_Sony2837TC_reset(uint32_t kind, uint32_t networks, uint32_t index) { return Hybrid<s_sony2837TC>::reset(kind, networks, index); }
int zaz_tuner_bcmInternalS2_Sony2837TC_set_antenna_voltage(ZAZ_Voltage voltage) { return Hybrid<s_sony2837TC>::set_antenna_voltage(voltage); }
int zaz_tuner_bcmInternalS2_Sony2837TC_GetTuningParams(void* record, ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3) { return Hybrid<s_sony2837TC>::GetTuningParams(record, word1, word2, word3); }
void zaz_tuner_bcmInternalS2_Sony2837TC_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network) { Hybrid<s_sony2837TC>::set_tuner_network_type(handle, network); }
int zaz_tuner_bcmInternalS2_Sony2837TC_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count) { return Hybrid<s_sony2837TC>::get_num_PLPs(handle, count); }
int zaz_tuner_bcmInternalS2_Sony2837TC_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word) { return Hybrid<s_sony2837TC>::get_PLP_Ids(handle, ids, capacity, word); }
int zaz_tuner_bcmInternalS2_Sony2837TC_set_RF_modulator(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) { return Hybrid<s_sony2837TC>::set_RF_modulator(word1, word2, word3, word4); }

int tuner_init_bcmInternalS2_renesasT_handles(TunerHandles* table) {
    memset(table, 0, sizeof *table);
    table->init = zaz_tuner_bcmInternalS2_renesasT_init;
    table->open = zaz_tuner_bcmInternalS2_renesasT_open;
    table->set_lnb_config = zaz_tuner_bcmInternalS2_renesasT_SetLnbConfig;
    table->tune_to = zaz_tuner_bcmInternalS2_renesasT_tune_to;
    table->maintain_lock = zaz_tuner_bcmInternalS2_renesasT_maintain_lock;
    table->get_signal_info = zaz_tuner_bcmInternalS2_renesasT_get_signal_info;
    table->get_LNB_overload = zaz_tuner_bcmInternalS2_renesasT_LNBOverloadStatus;
    table->set_LNB_voltage = zaz_tuner_bcmInternalS2_renesasT_SetLNBVoltage;
    table->get_tuner_error = zaz_tuner_bcmInternalS2_renesasT_get_tuner_error;
    table->get_tuner_capabilities = zaz_tuner_bcmInternalS2_renesasT_get_tuner_capabilities;
    table->send_diseqc_commands = zaz_tuner_bcmInternalS2_renesasT_SendDiseqcCommands;
    table->close = zaz_tuner_bcmInternalS2_renesasT_close;
    table->reset = zaz_tuner_bcmInternalS2_renesasT_reset;
    table->set_antenna_voltage = zaz_tuner_bcmInternalS2_renesasT_set_antenna_voltage;
    table->get_tuning_params = zaz_tuner_bcmInternalS2_renesasT_GetTuningParams;
    table->set_tuner_network_type = zaz_tuner_bcmInternalS2_renesasT_set_tuner_network_type;
    table->get_num_PLPs = zaz_tuner_bcmInternalS2_renesasT_get_num_PLPs;
    table->get_PLP_Ids = zaz_tuner_bcmInternalS2_renesasT_get_PLP_Ids;
    table->set_RF_modulator = zaz_tuner_bcmInternalS2_renesasT_set_RF_modulator;
    return 1;
}

int tuner_init_bcmInternalS2_Sony2837TC_handles(TunerHandles* table) {
    memset(table, 0, sizeof *table);
    table->init = zaz_tuner_bcmInternalS2_Sony2837TC_init;
    table->open = zaz_tuner_bcmInternalS2_Sony2837TC_open;
    table->set_lnb_config = zaz_tuner_bcmInternalS2_Sony2837TC_SetLnbConfig;
    table->tune_to = zaz_tuner_bcmInternalS2_Sony2837TC_tune_to;
    table->maintain_lock = zaz_tuner_bcmInternalS2_Sony2837TC_maintain_lock;
    table->get_signal_info = zaz_tuner_bcmInternalS2_Sony2837TC_get_signal_info;
    table->get_LNB_overload = zaz_tuner_bcmInternalS2_Sony2837TC_LNBOverloadStatus;
    table->set_LNB_voltage = zaz_tuner_bcmInternalS2_Sony2837TC_SetLNBVoltage;
    table->get_tuner_error = zaz_tuner_bcmInternalS2_Sony2837TC_get_tuner_error;
    table->get_tuner_capabilities = zaz_tuner_bcmInternalS2_Sony2837TC_get_tuner_capabilities;
    table->send_diseqc_commands = zaz_tuner_bcmInternalS2_Sony2837TC_SendDiseqcCommands;
    table->close = zaz_tuner_bcmInternalS2_Sony2837TC_close;
    table->reset = zaz_tuner_bcmInternalS2_Sony2837TC_reset;
    table->set_antenna_voltage = zaz_tuner_bcmInternalS2_Sony2837TC_set_antenna_voltage;
    table->get_tuning_params = zaz_tuner_bcmInternalS2_Sony2837TC_GetTuningParams;
    table->set_tuner_network_type = zaz_tuner_bcmInternalS2_Sony2837TC_set_tuner_network_type;
    table->get_num_PLPs = zaz_tuner_bcmInternalS2_Sony2837TC_get_num_PLPs;
    table->get_PLP_Ids = zaz_tuner_bcmInternalS2_Sony2837TC_get_PLP_Ids;
    table->set_RF_modulator = zaz_tuner_bcmInternalS2_Sony2837TC_set_RF_modulator;
    return 1;
}

void zaz_tuner_hybrid_reset_for_test(void) {
    for (HybridConfiguration* configuration : {&s_renesasT, &s_sony2837TC}) {
        for (HybridTunerHandle& own : configuration->handles) {
            own.initialised = 0;
            own.subHandle = nullptr;
        }
    }
}
