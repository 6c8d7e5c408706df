// The driver kit of the gateway kind of terrestrial demodulator (DVB-T, DVB-T2 and a cable core,
// each at an I2C address of its own; its tuner on a secondary bus behind an I2C gateway). The
// integrator gives it the I2C access of the demodulator, a tuner record with the tuner's
// operations and a driver record that ties them together; the kit makes the gateway record
// through which the tuner's driver reaches the tuner. I2C addresses are 7-bit, the tuner's 8-bit
// form goes through the gateway. Every operation returns TERRDEMOD_OK (0) on success, else a
// TerrDemodResult.
#ifndef PLATFORM_FRONTENDS_TCDEMODKIT_H
#define PLATFORM_FRONTENDS_TCDEMODKIT_H

#include "platform/frontends/TerrDemodKit.h"

#include <cstdint>

enum TcDemodSystem { TCDEMOD_SYSTEM_DVBC = 1, TCDEMOD_SYSTEM_DVBT = 2, TCDEMOD_SYSTEM_DVBT2 = 3 };

// The tuner as the kit drives it: the integrator fills the operations (each returns 0 on
// success); frequencyKHz, system and bandwidthMHz hold the last tune.
struct TcDemodTuner {
    int (*initialize)(TcDemodTuner* tuner);
    int (*finalize)(TcDemodTuner* tuner);
    int (*tune)(TcDemodTuner* tuner, uint32_t frequencyKHz, int system, uint8_t bandwidthMHz);
    int (*sleep)(TcDemodTuner* tuner);
    int (*rssi)(TcDemodTuner* tuner, uint32_t* percent);
    int (*idle)(TcDemodTuner* tuner);
    uint32_t frequencyKHz;
    int system;
    uint8_t bandwidthMHz;
    uint32_t crystal;
    TerrDemodI2c* i2c;
    uint8_t address;
    uint32_t flags;
    void* user;
};

// The demodulator. Between TcDemod_Create and TcDemod_Initialize the integrator may set the IF
// codes (IF kHz * 2^24 / 41000) per system and bandwidth (index 0 to 2 for 6 to 8 MHz) and the
// AGC target that goes with its tuner.
struct TcDemodRecord {
    TerrDemodRecord core;  // the chip at its DVB-T address: I2C access, state and settings
    uint8_t addressT;
    uint8_t addressC;
    uint8_t addressT2;
    struct {
        uint32_t dvbt[3];
        uint32_t dvbt2[3];
        uint32_t dvbc;
    } ifCode;
    uint16_t agcTarget;
};

enum TcDemodDriverState { TCDEMOD_DRIVER_CREATED = 1, TCDEMOD_DRIVER_READY = 2, TCDEMOD_DRIVER_FINALIZED = 3 };

struct TcDemodDriver {
    TcDemodRecord* demod;
    TcDemodTuner* tuner;
    int state;  // TcDemodDriverState
};

// A tune: the channel, the system, then per system: DVB-T the stream (profile 0 high priority,
// 1 low), whether the FFT mode (0 2k, 1 8k) and guard interval (0 1/32 to 3 1/4) are given;
// DVB-T2 whether the PLP is given, the PLP, and the status the kit answers with
// (TCDEMOD_T2_PLP_NOT_ON_AIR when another PLP than the one asked for was taken).
struct TcDemodTuneParams {
    uint32_t frequencyKHz;
    uint8_t bandwidthMHz;
    int system;  // TcDemodSystem
    struct {
        int profile;
        int modeGuardGiven;
        int fftMode;
        int guard;
    } t;
    struct {
        int plpGiven;
        uint8_t plpId;
        uint8_t status;
    } t2;
};
enum { TCDEMOD_T2_PLP_NOT_ON_AIR = 0x02 };

// The filter of modulation error ratio readings the DVB-T2 quality is taken over.
struct TcDemodMerFilter {
    uint16_t samples[4];
    uint8_t count;
};

// Fills the records: the demodulator's three addresses and I2C access, the tuner it drives and
// the driver record. No chip access.
int TcDemod_Create(uint8_t addressT, uint8_t addressC, uint8_t addressT2, TerrDemodI2c* i2c, TcDemodRecord* demod,
                   TcDemodTuner* tuner, TcDemodDriver* driver);
// Makes the I2C record through which a device behind the demodulator's gateway is reached: its
// transfers go to the parent's gatewayAddress at gatewaySubAddress.
int TcDemod_CreateGateway(TerrDemodI2c* parent, uint8_t gatewayAddress, uint8_t gatewaySubAddress, TerrDemodI2c* gateway);
// Transfers over an I2C record of the kit: through the gateway for a gateway record, else with
// the record's plain read and write. address is the device's 8-bit form.
int TcDemod_I2cWrite(const TerrDemodI2c* i2c, uint8_t address, const uint8_t* data, uint32_t size);
int TcDemod_I2cRead(const TerrDemodI2c* i2c, uint8_t address, uint8_t* data, uint32_t size);

int TcDemod_MonitorChipId(TcDemodRecord* demod, uint8_t* chipId);
// Checks the chip, resets it, puts its cable core to sleep, initialises the tuner; the
// demodulator is then asleep, ready to tune.
int TcDemod_Initialize(TcDemodDriver* driver);
int TcDemod_SetConfig(TcDemodRecord* demod, int id, int value);

// Tunes the tuner and starts the demodulator. DVB-T2 waits for the demodulator to lock and tells
// which PLP was taken.
int TcDemod_Tune(TcDemodDriver* driver, TcDemodTuneParams* tune);
// Blind acquisition of DVB-T (system 2) or DVB-T2 (system 3); waits for the demodulator to lock.
int TcDemod_BlindTune(TcDemodDriver* driver, int system, uint32_t frequencyKHz, uint8_t bandwidthMHz);
// Waits for the transport stream of the acquisition running to lock.
int TcDemod_WaitTsLock(TcDemodDriver* driver);

int TcDemod_InitMerFilterT2(TcDemodRecord* demod, TcDemodMerFilter* filter);
// Lock state (1 locked) of the transport stream of the system running.
int TcDemod_MonitorTsLock(TcDemodRecord* demod, int* locked);
// Quality in percent, DVB-T2 through the MER filter.
int TcDemod_MonitorQuality(TcDemodRecord* demod, TcDemodMerFilter* filter, uint8_t* quality);
int TcDemod_MonitorRfAgcT2(TcDemodRecord* demod, uint32_t* level);
int TcDemod_MonitorIfAgcT2(TcDemodRecord* demod, uint32_t* level);
int TcDemod_MonitorRfAgcT(TcDemodRecord* demod, uint32_t* level);
int TcDemod_MonitorIfAgcT(TcDemodRecord* demod, uint32_t* level);
// The OFDM parameters of DVB-T2 (MISO: 0 SISO, 1 MISO, 2 other).
int TcDemod_MonitorPresetT2(TcDemodRecord* demod, TerrDemodOfdmT2* preset);
int TcDemod_MonitorL1PreT2(TcDemodRecord* demod, TerrDemodL1PreT2* l1Pre);
int TcDemod_MonitorTpsT(TcDemodRecord* demod, TerrDemodTps* tps);
int TcDemod_MonitorDataPlpsT2(TcDemodRecord* demod, uint8_t* ids, uint8_t* count);

// Resets the demodulator's logic (settings cleared, asleep).
int TcDemod_SoftReset(TcDemodRecord* demod);
// Stops the acquisition running; a wait for it ends with TERRDEMOD_ERROR_CANCELLED.
int TcDemod_Cancel(TcDemodDriver* driver);
// Puts the demodulator to sleep and finalises the tuner; the driver then needs TcDemod_Create
// and TcDemod_Initialize again before it tunes.
int TcDemod_Finalize(TcDemodDriver* driver);

#endif
