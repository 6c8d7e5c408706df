// The driver kit of the terrestrial demodulator: records that describe a demodulator, its tuner
// and the I2C access the integrator provides, and the operations that set it up, tune DVB-T and
// DVB-T2 (directly or blind) and read its lock state and signal figures. The kit reaches the chip
// only through the integrator's I2C record and the tuner only through the tuner record's
// operations. Every operation returns TERRDEMOD_OK (0) on success.
#ifndef PLATFORM_FRONTENDS_TERRDEMODKIT_H
#define PLATFORM_FRONTENDS_TERRDEMODKIT_H

#include <cstdint>

enum TerrDemodResult {
    TERRDEMOD_OK = 0,
    TERRDEMOD_ERROR_ARG = 1,       // a missing record or a value out of range
    TERRDEMOD_ERROR_I2C = 2,       // an I2C transfer failed
    TERRDEMOD_ERROR_SW_STATE = 3,  // the operation does not fit the state the kit is in
    TERRDEMOD_ERROR_HW_STATE = 4,  // the chip is not locked (monitors) or not the chip expected
    TERRDEMOD_ERROR_TIMEOUT = 5,   // no verdict in time
    TERRDEMOD_ERROR_UNLOCK = 6,    // the chip found no signal
    TERRDEMOD_ERROR_TUNER = 7,     // the tuner's operation failed
    TERRDEMOD_ERROR_CANCELLED = 8, // the acquisition was stopped while the kit waited for it
};

enum TerrDemodSystem { TERRDEMOD_SYSTEM_UNKNOWN = 0, TERRDEMOD_SYSTEM_DVBT = 1, TERRDEMOD_SYSTEM_DVBT2 = 2 };

// DVB-T stream of a hierarchical transmission.
enum TerrDemodProfile { TERRDEMOD_PROFILE_HP = 0, TERRDEMOD_PROFILE_LP = 1, TERRDEMOD_PROFILE_ANY = 2 };

// The I2C access the integrator gives the kit. Addresses are 7-bit. The last word of read and
// write is a mode for plain transfers; an access whose transfers need a 16-bit register address
// takes it there.
struct TerrDemodI2c {
    int (*read)(uint8_t address, uint8_t* data, uint32_t size, uint16_t option);
    int (*write)(uint8_t address, const uint8_t* data, uint32_t size, uint16_t option);
    int (*readRegister)(uint8_t address, uint8_t subAddress, uint8_t* data, uint32_t size);
    int (*writeRegister)(uint8_t address, uint8_t subAddress, const uint8_t* data, uint32_t size);
    int (*writeOneRegister)(uint8_t address, uint8_t subAddress, uint8_t value);
    uint8_t gatewayAddress;     // the I2C gateway of a tuner behind the demodulator, 0 for none
    uint8_t gatewaySubAddress;
    uint32_t flags;
    void* user;
};

// The tuner in front of the demodulator, as the kit drives it: the integrator fills the
// operations. frequencyKHz, system and bandwidthMHz hold the last tune.
struct TerrDemodTuner {
    uint8_t i2cAddress;
    TerrDemodI2c* i2c;
    uint32_t flags;
    uint32_t frequencyKHz;
    int system;
    uint32_t bandwidthMHz;
    int (*initialize)(TerrDemodTuner* tuner);
    int (*tune)(TerrDemodTuner* tuner, uint32_t frequencyKHz, int system, uint32_t bandwidthMHz);
    int (*sleep)(TerrDemodTuner* tuner);
    int (*shutdown)(TerrDemodTuner* tuner);
    void* user;
};

enum TerrDemodState { TERRDEMOD_STATE_UNKNOWN = 0, TERRDEMOD_STATE_SLEEP = 1, TERRDEMOD_STATE_ACTIVE_T = 2, TERRDEMOD_STATE_ACTIVE_T2 = 3 };

// Number of configuration settings (TerrDemod_SetConfig ids 0 to 31).
enum { TERRDEMOD_CONFIG_COUNT = 32 };

// The demodulator. The integrator may set the IF codes (IF kHz * 2^24 / 41000) per bandwidth
// (index 0 to 3 for 5 to 8 MHz) between TerrDemod_Create and the first tune.
struct TerrDemodRecord {
    uint8_t i2cAddress;  // 8-bit form: the 7-bit address shifted left
    TerrDemodI2c* i2c;
    uint32_t crystalOption;
    struct {
        uint32_t dvbt[4];
        uint32_t dvbt2[4];
    } ifCode;
    int state;  // TerrDemodState
    int config[TERRDEMOD_CONFIG_COUNT];
};

struct TerrDemodIntegration {
    TerrDemodRecord* demod;
    TerrDemodTuner* tuner;
};

struct TerrDemodTuneT {
    uint32_t frequencyKHz;
    uint32_t bandwidthMHz;
    int profile;  // TerrDemodProfile
};

// tuneInfo (out): 0 tuned as asked, 1 the PLP asked for is not on air (another was taken);
// dataPlpId (in/out) the PLP asked for, then the PLP tuned.
struct TerrDemodTuneT2 {
    uint32_t frequencyKHz;
    uint32_t bandwidthMHz;
    uint8_t dataPlpId;
    int profile;
    int tuneInfo;
};

// DVB-T transmission parameters: constellation 0 QPSK, 1 16-QAM, 2 64-QAM; hierarchy 0 none,
// 1, 2, 3 for alpha 1, 2, 4; code rates 0 1/2, 1 2/3, 2 3/4, 3 5/6, 4 7/8; guard 0 1/32, 1 1/16,
// 2 1/8, 3 1/4; mode 0 2k, 1 8k.
struct TerrDemodTps {
    uint8_t constellation;
    uint8_t hierarchy;
    uint8_t rateHp;
    uint8_t rateLp;
    uint8_t guard;
    uint8_t mode;
    uint16_t cellId;
};

// DVB-T2 OFDM parameters: FFT 0 2k, 1 8k, 2 4k, 3 1k, 4 16k, 5 32k; guard 0 1/32, 1 1/16,
// 2 1/8, 3 1/4, 4 1/128, 5 19/128, 6 19/256; pilot pattern 0 to 7 for PP1 to PP8; PAPR 0 none,
// 1 ACE, 2 TR, 3 both.
struct TerrDemodOfdmT2 {
    uint8_t mixed;
    uint8_t miso;
    uint8_t fftMode;
    uint8_t guard;
    uint8_t pilotPattern;
    uint8_t bandwidthExtension;
    uint8_t papr;
    uint16_t numDataSymbols;
};

struct TerrDemodL1PreT2 {
    uint16_t cellId;
};

// Fills the records: integration, demodulator (address in 8-bit form, the I2C access, the crystal
// option) and the tuner the kit will drive. No chip access.
int TerrDemod_Create(TerrDemodIntegration* integration, uint32_t crystalOption, uint8_t address, TerrDemodI2c* i2c,
                     TerrDemodRecord* demod, TerrDemodTuner* tuner);
// Checks the chip answers with its id, resets it, initialises the tuner and leaves both asleep
// ready for DVB-T, DVB-T2 or cable.
int TerrDemod_InitializeTerrestrialCable(TerrDemodIntegration* integration);
// Applies one configuration setting (id below TERRDEMOD_CONFIG_COUNT, value 0 to 255).
int TerrDemod_SetConfig(TerrDemodRecord* demod, int id, int value);

// DVB-T: tunes the tuner and starts the demodulator on the channel.
int TerrDemod_TuneT(TerrDemodIntegration* integration, const TerrDemodTuneT* tune);
// Waits for the transport stream of a DVB-T acquisition to lock.
int TerrDemod_WaitTsLockT(TerrDemodIntegration* integration);
// The synchronisation state of DVB-T: sync 6 when locked, TS lock, and whether no signal was found.
int TerrDemod_MonitorSyncStatT(TerrDemodRecord* demod, uint8_t* sync, uint8_t* tsLock, uint8_t* unlockDetected);

// DVB-T2: tunes and waits for the demodulator to lock, then tells which PLP was taken.
int TerrDemod_TuneT2(TerrDemodIntegration* integration, TerrDemodTuneT2* tune);
// Waits for the transport stream of a DVB-T2 acquisition to lock.
int TerrDemod_WaitTsLockT2(TerrDemodIntegration* integration, int profile);

// Blind tune of one system (TERRDEMOD_SYSTEM_DVBT with a TerrDemodProfile, or _DVBT2 with the
// DVB-T2 profile 0): the demodulator finds every parameter itself. Reports the system and
// profile it locked to.
int TerrDemod_BlindTune(TerrDemodIntegration* integration, uint32_t frequencyKHz, uint32_t bandwidthMHz, int system,
                        int profile, int* systemTuned, int* profileTuned);

// Lock state of the transport stream (1 locked) of the system the demodulator runs.
int TerrDemod_CheckTsLockT(TerrDemodRecord* demod, int* locked);
int TerrDemod_CheckTsLockT2(TerrDemodRecord* demod, int* locked);
// Signal quality in percent; needs lock.
int TerrDemod_MonitorQualityT(TerrDemodRecord* demod, uint8_t* quality);
int TerrDemod_MonitorQualityT2(TerrDemodRecord* demod, uint8_t* quality);
// Raw RF input level and IF AGC level; need the demodulator running.
int TerrDemod_MonitorRfLevel(TerrDemodRecord* demod, uint32_t* rfLevel);
int TerrDemod_MonitorIfAgcT(TerrDemodRecord* demod, uint32_t* ifAgc);
int TerrDemod_MonitorIfAgcT2(TerrDemodRecord* demod, uint32_t* ifAgc);
// Signalling of the locked signal.
int TerrDemod_MonitorTpsT(TerrDemodRecord* demod, TerrDemodTps* tps);
int TerrDemod_MonitorOfdmT2(TerrDemodRecord* demod, TerrDemodOfdmT2* ofdm);
int TerrDemod_MonitorL1PreT2(TerrDemodRecord* demod, TerrDemodL1PreT2* l1Pre);
// The data PLPs on air: ids (room for 256) and their count.
int TerrDemod_MonitorDataPlpsT2(TerrDemodRecord* demod, uint8_t* ids, uint8_t* count);

// How long the kit waits for a verdict, in milliseconds.
enum { TERRDEMOD_WAIT_T_MS = 1000, TERRDEMOD_WAIT_T2_MS = 3500, TERRDEMOD_POLL_MS = 10 };

#endif
