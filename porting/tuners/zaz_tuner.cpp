/*
 * Routes the tuner calls through one table of function pointers, s_table, which the first
 * successful ZAZ_TunerInit fills for the configuration the hardware profile names. ZAZ_TunerInit
 * has to succeed in choosing before the forwarding calls do anything; until then they return
 * false, null or 0. Opening a tuner yields the front end's handle, which is recorded by index and
 * passed back on later calls, where an empty slot counts as failure. While a SAT>IP server handle
 * is set, local opens and network type changes are refused, and a local tune of that handle merely
 * reports its lock.
 */
#include "porting/tuners/zaz_tuner.h"

#include "porting/tuners/zaz_ter.h"
#include "porting/tuners/zaz_tuner_dvbc_bcm_internal.h"
#include "porting/tuners/zaz_tuner_dvbt2_bcm3461.h"
#include "porting/tuners/zaz_tuner_dvbt2_sony.h"
#include "porting/tuners/zaz_tuner_dvbt2_sony2837.h"
#include "porting/tuners/zaz_tuner_dvbs2_bcm_internal.h"
#include "porting/tuners/zaz_tuner_dvbs2_montage.h"
#include "porting/tuners/zaz_tuner_hybrid.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/zidad_debug.h"

#include <cstring>

// The table is cleared as a block and its slots are tested for null, so it has to stay exactly 30
// pointers wide; a slot added or dropped stops the build here.
static_assert(sizeof(TunerHandles) == ZAZ_TUNER_SLOTS * sizeof(void*), "the function table has 30 slots");

namespace {

// The configurations the hardware profile may name, in the order they are compared, with the
// table filler of their front end (null: none, "SAT>IP").
struct Configuration {
    // Compared with strcmp, so the profile must give the name with the same spelling and case.
    const char* name;
    int (*fill)(TunerHandles* table);
};

const char kSatIp[] = "SAT>IP";
// Has to stay one of the names in kConfigurations: chooseConfiguration uses the entry it finds for
// this name without a further null check.
const char kFallback[] = "DVBS2_BcmInternal";

const Configuration kConfigurations[] = {
    {"DVBT2_SonyEntropic", tuner_init_dvbt2_sony_handles},
    {"Hybrid_BcmInternalS2_RenesasT", tuner_init_bcmInternalS2_renesasT_handles},
    {"Hybrid_BcmInternalS2_Sony2837TC", tuner_init_bcmInternalS2_Sony2837TC_handles},
    {"DVBT2_SonyMaxlinear", tuner_init_dvbt2_sony2837_handles},
    {"DVBT_RenesasMaxlinear", tuner_init_dvbt2_renesas_handles},
    {"DVBS2_Montage", tuner_init_dvbs2_montage_handles},
    {"DVBS2_BcmInternal", tuner_init_dvbs2_bcm_internal_handles},
    {"DVBC_BcmInternal", tuner_init_dvbc_bcm_handles},
    {kSatIp, nullptr},
    {"DVBT2_bcm3461", tuner_init_dvbt2_bcm3461_handles},
};

// Manager state, written by ZAZ_TunerInit and the open operations (see the header).
int s_initialised = 0;
// Non-null while the SAT>IP server holds a tuner. A successful configuration in ZAZ_TunerInit
// clears it, as does a refused or failed server open.
ZAZ_TunerHandle s_satIpServerHandle = nullptr;
// Indexed by tunerId.index. An entry changes when that index is opened again, and a failed open
// overwrites it with null.
ZAZ_TunerHandle s_handles[ZAZ_MAX_TUNERS] = {};
// Allocated once by ZAZ_TunerInit and then reused. The other functions dereference it after
// testing s_initialised, which is set once the table exists and is filled.
TunerHandles* s_table = nullptr;
const char* s_configuration = nullptr;

// Because s_initialised is tested here, a true result also means that s_table may be dereferenced.
// The handle is checked for null but not looked up in s_handles.
bool ready(ZAZ_TunerHandle handle) { return s_initialised != 0 && handle != nullptr; }

// Reads the configured tuner name from the hardware profile into a cleared 32-byte buffer.
void readTunerName(char (&name)[32]) {
    memset(name, 0, sizeof name);
    Profile_GetTunerName(name, sizeof name);
    // Guarantees a terminated string for strcmp and the trace, so at most 31 characters of a name
    // count.
    name[sizeof name - 1] = '\0';
}

// Fills the table from the configuration that name selects; false for "SAT>IP".
bool chooseConfiguration(const char* name) {
    const Configuration* chosen = nullptr;
    for (const Configuration& configuration : kConfigurations) {
        if (strcmp(name, configuration.name) == 0) {
            chosen = &configuration;
            break;
        }
    }
    // Returns before the table and s_configuration are touched, as this entry has no filler to
    // call.
    if (chosen != nullptr && strcmp(chosen->name, kSatIp) == 0) return false;
    // An unknown or empty name lands here: a profile naming "Foo", for example, matches nothing
    // and gets the DVBS2_BcmInternal filler.
    if (chosen == nullptr) {
        for (const Configuration& configuration : kConfigurations) {
            if (strcmp(configuration.name, kFallback) == 0) chosen = &configuration;
        }
    }
    // Cleared before filling so that slots the front end leaves alone read as null, which is what
    // the forwarding functions test for.
    memset(s_table, 0, sizeof *s_table);
    chosen->fill(s_table);
    s_configuration = chosen->name;
    return true;
}

// Opens a tuner through slot 1 and records its handle.
ZAZ_TunerHandle openTuner(TunerOpenParams* params) {
    // The callers have already checked that params is not null and that the index is below
    // ZAZ_MAX_TUNERS, which keeps the store into s_handles in bounds.
    ZAZ_TunerHandle handle = s_table->open != nullptr ? s_table->open(params) : nullptr;
    s_handles[params->tunerId.index] = handle;
    return handle;
}

// Tunes through slot 3 and prints the tune trace line, whether or not the slot exists.
bool tuneLocal(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    // An empty slot gives 0, traced and returned as not locked. A null params still reaches the
    // front end; it just suppresses the trace.
    int result = s_table->tune_to != nullptr ? s_table->tune_to(handle, params) : 0;
    if (params != nullptr) {
        // The values are read after the tune, so the line shows anything the front end changed in
        // the record. Frequency goes from kHz to MHz by integer division: 11778500 prints as
        // 11778. The wording suits satellite, so constellations other than QPSK print as 8psk.
        ZIDAD_DebugPrintf("%d: %s(): Freq:[%lu / %s / %d(%d) / %s : %s (%d)] : %sLOCKED\n", 897, "ZAZ_TuneTo_Local",
                          static_cast<unsigned long>(params->frequency / 1000), params->satPolarisation != 0 ? "Ver" : "Hor",
                          static_cast<int>(params->symbolRate), static_cast<int>(params->satSymbolRate),
                          params->constellation == 1 ? "qpsk" : "8psk", params->networkType == 0x20 ? "S2" : "S",
                          static_cast<int>(params->codeRateHp), result != 0 ? "    " : "NOT ");
    }
    return result != 0;
}

}  // namespace

bool ZAZ_TunerInit(const ZAZ_TunerId* id) {
    // The configuration is chosen once; later calls skip to the front end's init, which lets a
    // caller initialise several tuners by calling again with another id.
    if (s_initialised == 0) {
        if (s_table == nullptr) s_table = new TunerHandles();
        char name[32];
        readTunerName(name);
        static const char stars[] = "********************************************************";
        ZIDAD_DebugPrintf("\n\n%s\nConfigured tuner: %s\n%s\n", stars, name, stars);
        // With "SAT>IP" configured, s_initialised stays 0, so the forwarding calls keep failing
        // and the next call reads the profile again.
        if (!chooseConfiguration(name)) return false;
    }
    // Set before the front end's init runs, so a false result from that init still leaves the
    // manager initialised and the other calls forwarded.
    s_initialised = 1;
    // Initialising any tuner, not just the first, ends the server's hold and lets ZAZ_TunerOpen
    // work again.
    s_satIpServerHandle = nullptr;
    return s_table->init != nullptr && s_table->init(id) != 0;
}

ZAZ_TunerHandle ZAZ_TunerOpen(TunerOpenParams* params) {
    if (s_initialised == 0 || s_satIpServerHandle != nullptr || params == nullptr ||
        params->tunerId.index >= ZAZ_MAX_TUNERS) {
        return nullptr;
    }
    return openTuner(params);
}

ZAZ_TunerHandle zaz_get_tuner_handle(int index) {
    return index >= 0 && index < ZAZ_MAX_TUNERS ? s_handles[index] : nullptr;
}

// Reads the profile afresh rather than using s_configuration, so it works before ZAZ_TunerInit.
int ZAZ_GetNumberOfTuners(void) {
    char name[32];
    readTunerName(name);
    return Profile_GetNumberOfTuners(name);
}

bool ZAZ_TuneTo(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    if (!ready(handle)) return false;
    // The server decides the channel of its tuner, so a local tune request leaves params unused
    // and answers with the present lock state.
    if (handle == s_satIpServerHandle) return ZAZ_MaintainLock(handle);
    return tuneLocal(handle, params);
}

bool ZAZ_MaintainLock(ZAZ_TunerHandle handle) {
    if (!ready(handle) || s_table->maintain_lock == nullptr) return false;
    return s_table->maintain_lock(handle) != 0;
}

bool ZAZ_GetSignalInfo(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    if (!ready(handle)) return false;
    // Zeroed before the slot is tried, so a missing or failing front end does not leave old
    // figures in the caller's report.
    if (signal != nullptr) {
        signal->quality = 0;
        signal->strength = 0;
    }
    if (s_table->get_signal_info == nullptr) return false;
    return s_table->get_signal_info(handle, signal, locked) != 0;
}

bool ZAZ_GetTunerLNBOverloadStatus(ZAZ_TunerHandle handle, int* status, ZAZ_Word word1, ZAZ_Word word2) {
    if (!ready(handle) || s_table->get_LNB_overload == nullptr) return false;
    return s_table->get_LNB_overload(handle, status, word1, word2) != 0;
}

void ZAZ_SetLNBVoltage(ZAZ_TunerHandle handle, int volts) {
    if (ready(handle) && s_table->set_LNB_voltage != nullptr) s_table->set_LNB_voltage(handle, volts);
}

bool ZAZ_GetTunerErrorStatus(ZAZ_TunerHandle handle, ZAZ_TunerError* error) {
    if (!ready(handle) || s_table->get_tuner_error == nullptr) return false;
    return s_table->get_tuner_error(handle, error) != 0;
}

bool ZAZ_GetTunerCapabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word word1, ZAZ_Word word2) {
    if (!ready(handle) || s_table->get_tuner_capabilities == nullptr) return false;
    return s_table->get_tuner_capabilities(handle, caps, word1, word2) != 0;
}

bool ZAZ_SendDiseqcCommands(ZAZ_TunerHandle handle, DiseqcCommand* first) {
    if (!ready(handle) || s_table->send_diseqc_commands == nullptr) return false;
    return s_table->send_diseqc_commands(handle, first) != 0;
}

bool ZAZ_TunerClose(ZAZ_TunerHandle handle) {
    if (!ready(handle) || s_table->close == nullptr) return false;
    return s_table->close(handle) != 0;
}

bool ZAZ_TunerReset(uint32_t kind, uint32_t networks, uint32_t index) {
    if (s_initialised == 0 || s_table->reset == nullptr) return false;
    return s_table->reset(kind, networks, index) != 0;
}

bool ZAZ_SetAntennaVoltage(ZAZ_Voltage voltage) {
    if (s_initialised == 0 || s_table->set_antenna_voltage == nullptr) return false;
    return s_table->set_antenna_voltage(voltage) != 0;
}

int ZAZ_GetTuningParams(void* record, ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3) {
    if (s_initialised == 0 || s_table->get_tuning_params == nullptr) return 0;
    return s_table->get_tuning_params(record, word1, word2, word3);
}

void ZAZ_SetTunerNetworkType(ZAZ_TunerHandle handle, ZAZ_Network network) {
    // Refused for every handle while the server holds one, not just for the server's own.
    if (!ready(handle) || s_satIpServerHandle != nullptr || s_table->set_tuner_network_type == nullptr) return;
    s_table->set_tuner_network_type(handle, network);
}

bool ZAZ_GetNumPLPs(ZAZ_TunerHandle handle, uint16_t* count) {
    if (!ready(handle) || s_table->get_num_PLPs == nullptr) return false;
    return s_table->get_num_PLPs(handle, count) != 0;
}

int ZAZ_GetPLPIds(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word) {
    if (!ready(handle) || s_table->get_PLP_Ids == nullptr) return 0;
    return s_table->get_PLP_Ids(handle, ids, capacity, word);
}

bool ZAZ_SetLnbConfig(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) {
    if (s_initialised == 0 || s_table->set_lnb_config == nullptr) return false;
    return s_table->set_lnb_config(word1, word2, word3, word4) != 0;
}

bool ZAZ_TunerScan(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) {
    // The first word carries the tuner handle and is cast back for the null check; the slot still
    // receives it as a plain word. The two functions below do the same.
    if (!ready(reinterpret_cast<ZAZ_TunerHandle>(word1)) || s_table->scan == nullptr) return false;
    return s_table->scan(word1, word2, word3, word4) != 0;
}

bool ZAZ_TunerScanContinue(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) {
    if (!ready(reinterpret_cast<ZAZ_TunerHandle>(word1)) || s_table->scan_continue == nullptr) return false;
    return s_table->scan_continue(word1, word2, word3, word4) != 0;
}

bool ZAZ_TunerScanAbort(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) {
    if (!ready(reinterpret_cast<ZAZ_TunerHandle>(word1)) || s_table->scan_abort == nullptr) return false;
    return s_table->scan_abort(word1, word2, word3, word4) != 0;
}

int ZAZ_StartStreaming(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 0; }

int ZAZ_StopStreaming(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 0; }

int ZAZ_ClearPids(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 0; }

bool ZAZ_SetPids(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) {
    if (s_initialised == 0 || s_table->set_pids == nullptr) return false;
    return s_table->set_pids(word1, word2, word3, word4) != 0;
}

bool ZAZ_RemovePids(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) {
    if (s_initialised == 0 || s_table->remove_pids == nullptr) return false;
    return s_table->remove_pids(word1, word2, word3, word4) != 0;
}

bool ZAZ_StartSearchTuners(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4) {
    if (s_initialised == 0 || s_table->start_search_tuners == nullptr) return false;
    return s_table->start_search_tuners(word1, word2, word3, word4) != 0;
}

ZAZ_TunerHandle ZAZ_SATIP_Server_TunerOpen(TunerOpenParams* params) {
    if (s_initialised == 0 || params == nullptr || params->tunerId.index >= ZAZ_MAX_TUNERS) {
        // A refused request also drops an earlier server handle, which reopens local use of the
        // tuners.
        s_satIpServerHandle = nullptr;
        return nullptr;
    }
    s_satIpServerHandle = openTuner(params);
    return s_satIpServerHandle;
}

bool ZAZ_SATIP_Server_TuneTo(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    if (!ready(handle)) return false;
    // Takes over whichever handle is given, even one opened with ZAZ_TunerOpen. Calling tuneLocal
    // directly avoids the check in ZAZ_TuneTo, which would now report the lock without tuning.
    s_satIpServerHandle = handle;
    return tuneLocal(handle, params);
}

// Does not test s_satIpServerHandle, so it still works while ZAZ_SetTunerNetworkType is refused.
void ZAZ_SATIP_Server_SetTunerNetworkType(ZAZ_TunerHandle handle, ZAZ_Network network) {
    if (!ready(handle) || s_table->set_tuner_network_type == nullptr) return;
    s_table->set_tuner_network_type(handle, network);
}

void Diseqc_Message_Send_Completed_Callback(void* context, int) {
    // The cast holds only if the context registered with the callback was a BcmS2TunerContext
    // pointer.
    BcmS2TunerContext* tuner = static_cast<BcmS2TunerContext*>(context);
    if (tuner != nullptr && tuner->diseqcEvent != nullptr) KernelEvent_Set(tuner->diseqcEvent);
}

void ZAZ_TraceInit_zaz_tuner(void) {}

const char* zaz_tuner_configuration(void) { return s_configuration; }

const TunerHandles* zaz_tuner_handles(void) { return s_table; }

void zaz_tuner_manager_reset_for_test(void) {
    s_initialised = 0;
    s_satIpServerHandle = nullptr;
    for (ZAZ_TunerHandle& handle : s_handles) handle = nullptr;
    // The table is emptied but kept, so a pointer from zaz_tuner_handles stays valid and the next
    // ZAZ_TunerInit refills the same memory.
    if (s_table != nullptr) memset(s_table, 0, sizeof *s_table);
    s_configuration = nullptr;
}
