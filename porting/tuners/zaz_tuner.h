// The tuner manager: the ZAZ_ tuner functions the middleware calls, forwarded to the front end of
// the one tuner configuration that the hardware profile names, and the records that cross the
// porting interface (tuner identifier, open record, DiSEqC commands, tune parameters, signal
// report, capabilities) with the front-end function table TunerHandles.
#ifndef PORTING_TUNERS_ZAZ_TUNER_H
#define PORTING_TUNERS_ZAZ_TUNER_H

#include <cstdint>

// A tuner as a front end knows it: an opaque pointer owned by the front end.
typedef void* ZAZ_TunerHandle;

// A word the manager passes through unchanged.
typedef uintptr_t ZAZ_Word;

// ZAZ_Network: delivery systems as bits.
typedef uint32_t ZAZ_Network;
enum {
    ZAZ_NETWORK_DVBT = 0x01,
    ZAZ_NETWORK_DVBS = 0x02,
    ZAZ_NETWORK_DVBC = 0x04,
    ZAZ_NETWORK_ANALOGUE = 0x08,
    ZAZ_NETWORK_DVBT2 = 0x10,
    ZAZ_NETWORK_DVBS2 = 0x20,
    ZAZ_NETWORK_IP = 0x40,
    ZAZ_NETWORK_TERRESTRIAL = 0x11,  // DVB-T or DVB-T2, the front end choosing
    ZAZ_NETWORK_SATELLITE = 0x22     // DVB-S or DVB-S2
};

// ZAZ_Constellation: the modulation numbering of the tuner porting layer.
typedef uint32_t ZAZ_Constellation;
enum {
    ZAZ_CONSTELLATION_UNKNOWN = 0,
    ZAZ_CONSTELLATION_QPSK = 1,
    ZAZ_CONSTELLATION_8PSK = 2,
    ZAZ_CONSTELLATION_QAM16 = 3,
    ZAZ_CONSTELLATION_QAM32 = 4,
    ZAZ_CONSTELLATION_QAM64 = 5,
    ZAZ_CONSTELLATION_QAM128 = 6,
    ZAZ_CONSTELLATION_QAM256 = 7
};

// ZAZ_CodeRate: one bit per rate, 0 unknown.
typedef uint32_t ZAZ_CodeRate;
enum {
    ZAZ_CODE_RATE_1_4 = 1,
    ZAZ_CODE_RATE_1_3 = 2,
    ZAZ_CODE_RATE_2_5 = 4,
    ZAZ_CODE_RATE_1_2 = 8,
    ZAZ_CODE_RATE_3_5 = 16,
    ZAZ_CODE_RATE_2_3 = 32,
    ZAZ_CODE_RATE_3_4 = 64,
    ZAZ_CODE_RATE_4_5 = 128,
    ZAZ_CODE_RATE_5_6 = 256,
    ZAZ_CODE_RATE_7_8 = 512,
    ZAZ_CODE_RATE_8_9 = 1024,
    ZAZ_CODE_RATE_9_10 = 2048
};

// ZAZ_Hierarchy: the hierarchy of a DVB-T transmission.
typedef uint32_t ZAZ_Hierarchy;
enum { ZAZ_HIERARCHY_NONE = 0, ZAZ_HIERARCHY_ALPHA_1 = 1, ZAZ_HIERARCHY_ALPHA_2 = 2, ZAZ_HIERARCHY_ALPHA_4 = 3 };

// ZAZ_GuardInterval: 0 to 3 DVB-T and DVB-T2, 4 to 6 DVB-T2 only.
typedef uint32_t ZAZ_GuardInterval;
enum {
    ZAZ_GUARD_1_32 = 0,
    ZAZ_GUARD_1_16 = 1,
    ZAZ_GUARD_1_8 = 2,
    ZAZ_GUARD_1_4 = 3,
    ZAZ_GUARD_1_128 = 4,
    ZAZ_GUARD_19_128 = 5,
    ZAZ_GUARD_19_256 = 6
};

// ZAZ_TransmissionMode: the FFT size; 0 to 2 DVB-T (2k, 8k) and DVB-T2, 3 to 5 DVB-T2 only.
typedef uint32_t ZAZ_TransmissionMode;
enum {
    ZAZ_TRANSMISSION_2K = 0,
    ZAZ_TRANSMISSION_8K = 1,
    ZAZ_TRANSMISSION_4K = 2,
    ZAZ_TRANSMISSION_1K = 3,
    ZAZ_TRANSMISSION_16K = 4,
    ZAZ_TRANSMISSION_32K = 5
};

// ZAZ_BandwidthMhz: 1 6 MHz, 2 7 MHz, 3 8 MHz; 4 (frequency search) or anything else: 7, then 8 MHz.
typedef uint32_t ZAZ_BandwidthMhz;
enum { ZAZ_BANDWIDTH_6MHZ = 1, ZAZ_BANDWIDTH_7MHZ = 2, ZAZ_BANDWIDTH_8MHZ = 3, ZAZ_BANDWIDTH_SEARCH = 4 };

// ZAZ_TunerError.
typedef uint32_t ZAZ_TunerError;
enum { ZAZ_TUNER_NO_ERROR = 0, ZAZ_TUNER_LNB_OVERLOAD = 1 };

// ZAZ_Voltage: the antenna supply in volts, 0 off.
typedef uint32_t ZAZ_Voltage;

// The tuner identifier and initialisation record: kind 0 (one network family) or 2 (several),
// the ZAZ_Network bits to serve, and the tuner index 0 to 3.
struct ZAZ_TunerId {
    uint32_t kind;
    uint32_t networks;
    uint32_t index;
};

// One node of a DiSEqC command list, owned by the caller.
struct DiseqcCommand {
    uint8_t message[6];  // the frame as sent, framing byte first
    uint8_t length;      // 3 to 6 for a message
    uint16_t delay;      // milliseconds to wait after this message
    DiseqcCommand* next;
};

// The antenna part of the open record.
struct TunerAntennaParams {
    uint32_t lnbSupply;        // 0 off, 13 or 18 V
    uint32_t tone22kHz;        // 1: continuous tone on
    DiseqcCommand* diseqcCommands;
    uint32_t unused1;
    uint32_t lowBandOscillatorKHz;
    uint32_t unused2;
    uint32_t highBandOscillatorKHz;
    uint32_t bandSwitchKHz;    // 0 none
    uint32_t seedFactor;
};

// The open record given to ZAZ_TunerOpen.
struct TunerOpenParams {
    ZAZ_TunerId tunerId;
    TunerAntennaParams antenna;
};

// The tune parameters and locked-parameter report. Fields of other delivery systems are zero;
// callers clear the whole record before filling it.
struct ZAZ_TuneToParams {
    uint32_t frequency;              // kHz
    uint32_t intermediateFrequency;  // satellite: kHz
    uint32_t tone22kHz;
    uint32_t networkType;            // ZAZ_Network bits wanted
    uint32_t searchFlag;             // 1: acquire the modulation parameters automatically
    uint32_t unused1;
    uint32_t fineTuneOffset;
    uint32_t unused2[5];
    ZAZ_Constellation constellation;
    ZAZ_CodeRate codeRateHp;
    ZAZ_CodeRate codeRateLp;
    ZAZ_Hierarchy hierarchy;
    uint32_t highPriority;
    ZAZ_GuardInterval guardInterval;
    ZAZ_TransmissionMode transmissionMode;
    uint32_t cellId;                 // 16 bits used
    uint32_t satSymbolRate;
    uint32_t satPolarisation;
    uint32_t t2NoMixedFrames;
    uint32_t t2Miso;                 // 1 SISO, 2 MISO
    uint32_t t2PilotPattern;         // 1 to 8
    uint8_t t2BandwidthExtension;    // 1: extended carrier mode
    uint32_t t2Papr;                 // 1 to 4, 0 other
    uint32_t t2DataSymbols;
    ZAZ_BandwidthMhz bandwidth;
    uint32_t symbolRate;             // kS/s
    uint32_t satPassThrough;
    uint32_t polarisation;
    uint32_t lnbKind;
    uint32_t isDvbT2;                // 1: DVB-T2 (tried first; set when DVB-T2 locked)
    uint8_t plpId;                   // the DVB-T2 PLP
    uint32_t unused3[8];
};

// The signal report, percent.
struct ZAZ_SignalParams {
    uint32_t quality;
    uint32_t strength;
};

// The capability record of slot 14.
struct ZAZ_TunerCapabilities {
    uint32_t word[11];
};

// The front-end function table: 30 slots in their fixed order, each a function of the
// configured front end or empty.
struct TunerHandles {
    int (*init)(const ZAZ_TunerId* id);                                                        // 0
    ZAZ_TunerHandle (*open)(TunerOpenParams* params);                                          // 1
    int (*set_lnb_config)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                             // 2
    int (*tune_to)(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);                          // 3
    int (*scan)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                                       // 4
    int (*scan_continue)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                              // 5
    int (*scan_abort)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                                 // 6
    int (*maintain_lock)(ZAZ_TunerHandle handle);                                              // 7
    void* reserved8;                                                                           // 8
    void* reserved9;                                                                           // 9
    int (*get_signal_info)(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);  // 10
    int (*get_LNB_overload)(ZAZ_TunerHandle handle, int* status, ZAZ_Word, ZAZ_Word);          // 11
    void (*set_LNB_voltage)(ZAZ_TunerHandle handle, int volts);                                // 12
    int (*get_tuner_error)(ZAZ_TunerHandle handle, ZAZ_TunerError* error);                     // 13
    int (*get_tuner_capabilities)(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word);  // 14
    int (*send_diseqc_commands)(ZAZ_TunerHandle handle, DiseqcCommand* first);                 // 15
    int (*close)(ZAZ_TunerHandle handle);                                                      // 16
    int (*reset)(uint32_t kind, uint32_t networks, uint32_t index);                            // 17
    int (*set_antenna_voltage)(ZAZ_Voltage voltage);                                           // 18
    int (*get_tuning_params)(void* record, ZAZ_Word, ZAZ_Word, ZAZ_Word);                      // 19
    void (*set_tuner_network_type)(ZAZ_TunerHandle handle, ZAZ_Network network);              // 20
    int (*get_num_PLPs)(ZAZ_TunerHandle handle, uint16_t* count);                              // 21
    int (*get_PLP_Ids)(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word);     // 22
    int (*set_RF_modulator)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                           // 23
    int (*start_streaming)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                            // 24
    int (*stop_streaming)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                             // 25
    int (*clear_pids)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                                 // 26
    int (*set_pids)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                                   // 27
    int (*remove_pids)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                                // 28
    int (*start_search_tuners)(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word);                        // 29
};

enum { ZAZ_TUNER_SLOTS = 30, ZAZ_MAX_TUNERS = 4 };

// Chooses the front end the hardware profile names (first call) and initialises the caller's
// tuner with it (every call). True when the front end's init reports the tuner ready.
bool ZAZ_TunerInit(const ZAZ_TunerId* id);
// Opens a tuner; its handle, or null.
ZAZ_TunerHandle ZAZ_TunerOpen(TunerOpenParams* params);
// The handle recorded for a tuner index 0 to 3, or null.
ZAZ_TunerHandle zaz_get_tuner_handle(int index);
// The number of tuners the hardware profile gives the configured front end.
int ZAZ_GetNumberOfTuners(void);

// Tunes; true when locked.
bool ZAZ_TuneTo(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
// True while the tuner is locked.
bool ZAZ_MaintainLock(ZAZ_TunerHandle handle);
// Fills the signal report and the parameters locked to.
bool ZAZ_GetSignalInfo(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked);
bool ZAZ_GetTunerLNBOverloadStatus(ZAZ_TunerHandle handle, int* status, ZAZ_Word word1, ZAZ_Word word2);
void ZAZ_SetLNBVoltage(ZAZ_TunerHandle handle, int volts);
bool ZAZ_GetTunerErrorStatus(ZAZ_TunerHandle handle, ZAZ_TunerError* error);
bool ZAZ_GetTunerCapabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word word1, ZAZ_Word word2);
bool ZAZ_SendDiseqcCommands(ZAZ_TunerHandle handle, DiseqcCommand* first);
// Closes a tuner; its handle stays recorded.
bool ZAZ_TunerClose(ZAZ_TunerHandle handle);
bool ZAZ_TunerReset(uint32_t kind, uint32_t networks, uint32_t index);
bool ZAZ_SetAntennaVoltage(ZAZ_Voltage voltage);
// The front end's tuning state; the slot's own result.
int ZAZ_GetTuningParams(void* record, ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3);
void ZAZ_SetTunerNetworkType(ZAZ_TunerHandle handle, ZAZ_Network network);
bool ZAZ_GetNumPLPs(ZAZ_TunerHandle handle, uint16_t* count);
// Copies PLP ids into ids; the front end's count, 0 on failure.
int ZAZ_GetPLPIds(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int word);
bool ZAZ_SetLnbConfig(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
bool ZAZ_TunerScan(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
bool ZAZ_TunerScanContinue(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
bool ZAZ_TunerScanAbort(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
int ZAZ_StartStreaming(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
int ZAZ_StopStreaming(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
int ZAZ_ClearPids(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
bool ZAZ_SetPids(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
bool ZAZ_RemovePids(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);
bool ZAZ_StartSearchTuners(ZAZ_Word word1, ZAZ_Word word2, ZAZ_Word word3, ZAZ_Word word4);

// The SAT>IP server tuner.
ZAZ_TunerHandle ZAZ_SATIP_Server_TunerOpen(TunerOpenParams* params);
bool ZAZ_SATIP_Server_TuneTo(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params);
void ZAZ_SATIP_Server_SetTunerNetworkType(ZAZ_TunerHandle handle, ZAZ_Network network);

// The completion call-back given to the chip's DiSEqC interface with a satellite front end's
// context: sets the context's DiSEqC completion event when it has one. Runs on the chip's
// call-back thread.
void Diseqc_Message_Send_Completed_Callback(void* context, int param);

// The module's trace set-up hook; nothing to set up.
void ZAZ_TraceInit_zaz_tuner(void);

// The configuration whose front end fills the table ("DVBS2_BcmInternal" for an unknown name),
// or null before the first successful choice.
const char* zaz_tuner_configuration(void);
// The function table in use, or null before the first ZAZ_TunerInit.
const TunerHandles* zaz_tuner_handles(void);

// Forgets the configuration, the handles and the SAT>IP server handle, as at start (tests).
void zaz_tuner_manager_reset_for_test(void);

#endif
