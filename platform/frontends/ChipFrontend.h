// The front-end interface of the set-top chip's driver library: the demodulators the platform
// configuration lists (FrontendBoard::chipFrontend), their capabilities and routing, QAM tuning
// for cable, OFDM tuning for DVB-T and DVB-T2 and satellite tuning for DVB-S and DVB-S2, their
// status, the asynchronous DVB-T2 reports, DiSEqC, and the lock and DiSEqC call-backs. Call-backs run on the thread "frontend callbacks" (CallbackThread),
// never while a lock of the front end is held; they may call any function here. Every function
// that returns int returns CHIP_FRONTEND_OK (0) on success.
#ifndef PLATFORM_FRONTENDS_CHIPFRONTEND_H
#define PLATFORM_FRONTENDS_CHIPFRONTEND_H

#include <cstdint>

class ChipFrontend;
typedef ChipFrontend* ChipFrontendHandle;

enum ChipFrontendResult {
    CHIP_FRONTEND_OK = 0,
    CHIP_FRONTEND_NOT_SUPPORTED = 1,  // the front end cannot do that
    CHIP_FRONTEND_INVALID = 2,        // a missing handle or record, a value out of range
    CHIP_FRONTEND_UNAVAILABLE = 3,    // not in the state the operation needs (not locked, not tuned)
};

struct ChipFrontendCapabilities {
    bool qam;
    bool ofdm;
    bool satellite;
};

// Where the front end's transport stream leaves it: an input band of the chip, or an MTSIF
// connector (ChipFrontend_GetConnector).
struct ChipFrontendUserParameters {
    unsigned inputBand;
    bool isMtsif;
};

struct ChipFrontendCallback {
    void (*callback)(void* context, int param);  // null: no call-back
    void* context;
    int param;
};

// QAM modes (ChipQamSettings::mode).
enum ChipQamMode { CHIP_QAM_16 = 0, CHIP_QAM_32 = 1, CHIP_QAM_64 = 2, CHIP_QAM_128 = 3, CHIP_QAM_256 = 4, CHIP_QAM_AUTO = 9 };
enum ChipQamAnnex { CHIP_QAM_ANNEX_A = 0, CHIP_QAM_ANNEX_B = 1 };

struct ChipQamSettings {
    int mode;
    int annex;
    uint32_t frequencyHz;
    uint32_t symbolRate;   // symbols per second
    uint32_t bandwidthHz;  // of the channel filter
    ChipFrontendCallback lockCallback;  // called when the lock state has been decided or changes
};

// The QAM status: receiver (carrier and timing) lock, FEC lock, the SNR estimate in 1/256 dB,
// the symbol rate and mode found.
struct ChipQamStatus {
    uint8_t receiverLock;
    uint8_t fecLock;
    uint32_t snrEstimate;
    uint32_t symbolRate;
    int mode;
};

enum ChipOfdmMode { CHIP_OFDM_DVBT = 0, CHIP_OFDM_DVBT2 = 1 };

// DVB-T transmission parameters, in the chip's codes: transmission mode 0 1k, 1 2k, 2 4k, 3 8k,
// 4 16k, 5 32k; guard 0 1/32, 1 1/16, 2 1/8, 3 1/4, 4 1/128, 5 19/128, 6 19/256; modulation 0
// QPSK, 1 16-QAM, 2 64-QAM, 3 256-QAM; hierarchy 0 none, 1, 2, 3 for alpha 1, 2, 4; code rates
// 0 1/2, 1 2/3, 2 3/4, 3 3/5, 4 4/5, 5 5/6, 6 7/8; priority 0 high, 1 low.
struct ChipOfdmTps {
    int transmissionMode;
    int guardInterval;
    int modulation;
    int hierarchy;
    int codeRateHp;
    int codeRateLp;
    int priority;
};

struct ChipOfdmSettings {
    int mode;  // ChipOfdmMode
    uint32_t bandwidthHz;
    uint32_t frequencyHz;
    uint8_t terrestrial;         // 1: a terrestrial input (0: cable)
    uint32_t spectrumInversion;  // 0 normal
    uint32_t spectrumMode;       // 0 automatic
    uint32_t ifFrequencyHz;
    uint32_t acquisitionMode;    // 1 automatic re-acquisition after a loss of lock
    uint32_t pullInRange;        // 1 wide
    bool manualTps;              // DVB-T: the transmission parameters below are given
    bool manualMode;             // DVB-T: the transmission mode and guard below are given
    ChipOfdmTps tps;
    bool autoPlp;                // DVB-T2: take the first data PLP on air
    uint8_t plpId;               // DVB-T2: else this one
    ChipFrontendCallback lockCallback;
    ChipFrontendCallback asyncStatusCallback;  // DVB-T2: an asynchronous report is ready
};

// The OFDM status; the transmission parameters in the codes of ChipOfdmTps, one code rate (the
// high-priority stream's), strength and quality in percent.
struct ChipOfdmStatus {
    uint8_t receiverLock;
    uint8_t fecLock;
    int transmissionMode;
    int guardInterval;
    int modulation;
    int codeRate;
    int hierarchy;
    uint16_t cellId;
    uint32_t signalStrength;
    uint32_t signalQuality;
};

enum ChipLockStatus { CHIP_LOCK_LOCKED = 0, CHIP_LOCK_UNLOCKED = 1, CHIP_LOCK_NO_SIGNAL = 2 };
struct ChipFastStatus {
    int lockStatus;  // ChipLockStatus
    uint8_t acquisitionInProgress;
};

// The asynchronous DVB-T2 reports.
enum ChipT2ReportType { CHIP_T2_REPORT_L1_PRE = 4, CHIP_T2_REPORT_PLPS = 7, CHIP_T2_REPORT_SIGNAL = 8, CHIP_T2_REPORT_TYPES = 16 };

struct ChipT2AsyncReady {
    bool ready[CHIP_T2_REPORT_TYPES];  // by report type
};

// L1-pre signalling: MISO (0 SISO, 1 MISO, 2 other), the FFT byte (bits 3-1 the FFT code, bit 0
// mixed frames), guard, pilot pattern (0 to 7 for PP1 to PP8), extended carriers, PAPR (0 none,
// 1 ACE, 2 TR, 3 both), data symbols, cell id. FFT codes: 0 2k, 1 8k, 2 4k, 3 1k, 4 16k, 5 32k,
// 6 8k and 7 32k with extended carriers.
struct ChipT2L1Pre {
    uint8_t miso;
    uint8_t fftByte;
    uint8_t guardInterval;
    uint8_t pilotPattern;
    uint8_t bandwidthExtension;
    uint8_t papr;
    uint16_t dataSymbols;
    uint16_t cellId;
};

// The PLPs: id and type (0 common, 1 data type 1, 2 data type 2).
struct ChipT2PlpEntry {
    uint8_t id;
    uint8_t type;
};
struct ChipT2PlpList {
    uint16_t count;
    ChipT2PlpEntry entries[256];
};

struct ChipT2Signal {
    uint32_t quality;   // percent
    uint32_t strength;  // percent
};

// A report read fills type and its own member; the other members are left as they were.
struct ChipT2AsyncStatus {
    int type;
    ChipT2L1Pre l1Pre;      // type 4
    ChipT2PlpList plps;     // type 7
    ChipT2Signal signal;    // type 8
};

// Satellite modes (ChipSatelliteSettings::mode): what the demodulator acquires.
enum ChipSatelliteMode { CHIP_SAT_DVBS = 0, CHIP_SAT_DVBS2_QPSK = 6, CHIP_SAT_DVBS2_8PSK = 7 };

// A satellite tune: the tuner takes the LNB's output (the IF) at frequencyHz; highBand tells the
// chip's own LNB lines the band (the board's LNB supply controllers take the tone from the
// front end, so the model only keeps it).
struct ChipSatelliteSettings {
    int mode;
    uint32_t frequencyHz;
    uint32_t symbolRate;  // symbols per second
    bool highBand;
};

// The satellite status: lock, how far the carrier is from the tuner (Hz, positive above), the
// symbol rate found, the SNR estimate in hundredths of a dB, the tuner's frequency and the word of
// its AGC.
struct ChipSatelliteStatus {
    uint8_t demodLocked;
    int32_t carrierOffsetHz;
    uint32_t symbolRate;
    uint32_t snrEstimate;
    uint32_t tunerFrequencyHz;
    uint32_t tunerAgc;
};

// The DiSEqC settings of the chip's own LNB lines: the voltage it selects (true: 18 V), its tone,
// the tone burst sent after each message (0 none, 1 A, 2 B) and what the lines do after a burst.
enum ChipToneBurst { CHIP_TONE_BURST_NONE = 0, CHIP_TONE_BURST_A = 1, CHIP_TONE_BURST_B = 2 };
struct ChipDiseqcSettings {
    bool voltage18;
    bool toneEnabled;
    int toneBurst;
    int afterBurst;
};

int ChipFrontend_GetCapabilities(ChipFrontendHandle frontend, ChipFrontendCapabilities* capabilities);
int ChipFrontend_GetUserParameters(ChipFrontendHandle frontend, ChipFrontendUserParameters* parameters);
// The MTSIF connector of a front end that delivers over MTSIF.
int ChipFrontend_GetConnector(ChipFrontendHandle frontend, unsigned* connector);

void ChipFrontend_GetDefaultQamSettings(ChipQamSettings* settings);
// Starts a QAM acquisition; its lock call-back follows once it is decided.
int ChipFrontend_TuneQam(ChipFrontendHandle frontend, const ChipQamSettings* settings);
int ChipFrontend_GetQamStatus(ChipFrontendHandle frontend, ChipQamStatus* status);

void ChipFrontend_GetDefaultOfdmSettings(ChipOfdmSettings* settings);
int ChipFrontend_TuneOfdm(ChipFrontendHandle frontend, const ChipOfdmSettings* settings);
int ChipFrontend_GetOfdmStatus(ChipFrontendHandle frontend, ChipOfdmStatus* status);
int ChipFrontend_GetFastStatus(ChipFrontendHandle frontend, ChipFastStatus* status);
// Asks for an asynchronous DVB-T2 report of a type; once it is ready the asynchronous-status
// call-back follows. CHIP_FRONTEND_UNAVAILABLE unless locked on DVB-T2.
int ChipFrontend_RequestT2AsyncStatus(ChipFrontendHandle frontend, int type);
int ChipFrontend_GetT2AsyncStatusReady(ChipFrontendHandle frontend, ChipT2AsyncReady* ready);
int ChipFrontend_GetT2AsyncStatus(ChipFrontendHandle frontend, int type, ChipT2AsyncStatus* status);
void ChipFrontend_GetDefaultSatelliteSettings(ChipSatelliteSettings* settings);
int ChipFrontend_TuneSatellite(ChipFrontendHandle frontend, const ChipSatelliteSettings* settings);
int ChipFrontend_GetSatelliteStatus(ChipFrontendHandle frontend, ChipSatelliteStatus* status);
int ChipFrontend_GetDiseqcSettings(ChipFrontendHandle frontend, ChipDiseqcSettings* settings);
int ChipFrontend_SetDiseqcSettings(ChipFrontendHandle frontend, const ChipDiseqcSettings* settings);
// Sends a DiSEqC message (1 to 8 bytes) through the LNB supply of the front end's input, then the
// tone burst of the DiSEqC settings; the call-back follows once both are out.
int ChipFrontend_SendDiseqcMessage(ChipFrontendHandle frontend, const uint8_t* bytes, unsigned count,
                                   ChipFrontendCallback completed);

// Stops the acquisition and the output; call-backs not yet made are dropped.
void ChipFrontend_Untune(ChipFrontendHandle frontend);

// A demodulator of the chip. The functions above forward to it; each operation it does not
// support answers CHIP_FRONTEND_NOT_SUPPORTED.
class ChipFrontend {
public:
    virtual ~ChipFrontend() = default;

    virtual ChipFrontendCapabilities capabilities() const = 0;
    virtual ChipFrontendUserParameters userParameters() const = 0;
    virtual int connector(unsigned* connector) const;
    virtual int tuneQam(const ChipQamSettings& settings);
    virtual int qamStatus(ChipQamStatus* status);
    virtual int tuneOfdm(const ChipOfdmSettings& settings);
    virtual int ofdmStatus(ChipOfdmStatus* status);
    virtual int fastStatus(ChipFastStatus* status);
    virtual int requestT2AsyncStatus(int type);
    virtual int t2AsyncStatusReady(ChipT2AsyncReady* ready);
    virtual int t2AsyncStatus(int type, ChipT2AsyncStatus* status);
    virtual int tuneSatellite(const ChipSatelliteSettings& settings);
    virtual int satelliteStatus(ChipSatelliteStatus* status);
    virtual int diseqcSettings(ChipDiseqcSettings* settings);
    virtual int setDiseqcSettings(const ChipDiseqcSettings& settings);
    virtual int sendDiseqcMessage(const uint8_t* bytes, unsigned count, ChipFrontendCallback completed);
    virtual void untune() = 0;
    // Power-on state (tests).
    virtual void hardwareReset() = 0;
};

#endif
