// The driver kit of the terrestrial silicon tuner. A device is named by its 7-bit I2C address.
// The kit reaches the chip only through the three bus hooks the integrator installs (register
// write, register read, sleep). Every operation returns SITUNER_OK (0) on success.
#ifndef PLATFORM_FRONTENDS_SITUNERKIT_H
#define PLATFORM_FRONTENDS_SITUNERKIT_H

#include <cstdint>

enum SiTunerResult { SITUNER_OK = 0, SITUNER_FAILED = 1, SITUNER_INVALID = 2, SITUNER_NOT_READY = 3 };

struct SiTunerBusHooks {
    // Each returns 0 on success.
    int (*writeRegister)(uint8_t device, uint8_t reg, uint8_t value);
    int (*readRegister)(uint8_t device, uint8_t reg, uint8_t* value);
    void (*sleep)(uint16_t milliseconds);
};

// Crystal and clock output: crystal frequency code, load capacitance (pF), clock output on,
// clock divider, clock output drive, single supply, crystal shared with another chip.
struct SiTunerXtal {
    uint8_t frequency;
    uint8_t capacitance;
    uint8_t clockOutEnable;
    uint8_t clockOutDivider;
    uint8_t clockOutDrive;
    uint8_t singleSupply;
    uint8_t sharing;
};

// IF output: frequency code, manual frequency on, manual frequency (kHz), gain level, inversion.
struct SiTunerIfOut {
    uint8_t frequency;
    uint8_t manual;
    uint16_t manualKHz;
    uint8_t gainLevel;
    uint8_t inversion;
};

// AGC: set point, polarity inverted, type (0 external, 1 self).
struct SiTunerAgc {
    uint8_t setPoint;
    uint8_t polarityInverted;
    uint8_t type;
};

// Application mode: signal mode (1 DVB-C, 2 DVB-T/T2, 3 ATSC, ...), crystal frequency code,
// IF output frequency (kHz), IF gain level.
struct SiTunerMode {
    uint8_t signalMode;
    uint8_t xtalFrequency;
    uint16_t ifKHz;
    uint8_t ifGainLevel;
};

struct SiTunerVersion {
    uint8_t chipId;
    uint8_t chipVersion;
    uint8_t kitVersion[4];
};

// A channel: frequency (Hz), tune type (1 channel), bandwidth code (0x20 6 MHz, 0x21 7 MHz,
// 0x22 8 MHz), signal mode, crystal frequency code.
struct SiTunerChannel {
    uint32_t frequencyHz;
    uint8_t tuneType;
    uint8_t bandwidthCode;
    uint8_t signalMode;
    uint8_t xtalFrequency;
};

// Installs the bus hooks (copied). Until then every operation fails.
void SiTuner_InstallBusHooks(const SiTunerBusHooks* hooks);

// Every register back to its power-on value.
int SiTuner_SoftReset(uint8_t device);
// Loads the chip's working defaults; singleSupply 1 for a single 3.3 V supply.
int SiTuner_OverwriteDefaults(uint8_t device, uint8_t singleSupply);
int SiTuner_ConfigureXtal(uint8_t device, const SiTunerXtal* xtal);
int SiTuner_ConfigureIfOut(uint8_t device, const SiTunerIfOut* ifOut);
int SiTuner_ConfigureAgc(uint8_t device, const SiTunerAgc* agc);
int SiTuner_ConfigureMode(uint8_t device, const SiTunerMode* mode);
int SiTuner_ReadVersion(uint8_t device, SiTunerVersion* version);
// Tunes a channel; the synthesiser needs a few milliseconds to lock.
int SiTuner_TuneChannel(uint8_t device, const SiTunerChannel* channel);
int SiTuner_ReadLockStatus(uint8_t device, uint8_t* rfLocked, uint8_t* referenceLocked);
// Received power in hundredths of a dBm.
int SiTuner_ReadRxPower(uint8_t device, int16_t* power);

#endif
