// The driver kit of the external DVB-S/S2 demodulator and the silicon tuner behind it: it resets
// and sets up both chips, downloads the demodulator's firmware, tunes, reports the lock state and
// signal figures, sets the LNB supply and sends DiSEqC messages. The kit reaches the hardware only
// through the hooks the integrator gives it (SatKit_SetHooks): register access to the demodulator
// and to the tuner behind the demodulator's repeater, the firmware port, the LNB supply
// controller's operations and a sleep. One demodulator per process. Every operation returning int
// returns SATKIT_OK (0) on success, a negative SatKitResult (or a hook's own negative result) on
// failure.
#ifndef PLATFORM_FRONTENDS_SATDEMODKIT_H
#define PLATFORM_FRONTENDS_SATDEMODKIT_H

#include <cstdint>

enum SatKitResult {
    SATKIT_OK = 0,
    SATKIT_ERROR = -1,                 // the chip is not the one expected, or did not take its firmware
    SATKIT_ERROR_ARGUMENT = -2,        // a missing record or a value out of range
    SATKIT_ERROR_MESSAGE_LENGTH = -3,  // a DiSEqC message of more than 8 bytes
    SATKIT_ERROR_NO_HOOKS = -4,        // SatKit_SetHooks was not called
    SATKIT_ERROR_TIMEOUT = -12,        // a DiSEqC transmission not finished in time
};

// Lock states (SatKit_GetLockState).
enum SatKitLockState { SATKIT_STATE_FAILED = 1, SATKIT_STATE_LOCKED = 2, SATKIT_STATE_UNDECIDED = 4 };

// What SatKit_Connect acquires: DVB-S, DVB-S2, or either (the chip finds which).
enum SatKitConnectType { SATKIT_CONNECT_DVBS = 4, SATKIT_CONNECT_DVBS2 = 5, SATKIT_CONNECT_AUTO = 6 };

// Modulations of the channel information.
enum SatKitModulation { SATKIT_MODULATION_QPSK = 8, SATKIT_MODULATION_8PSK = 9 };

// The hooks. Register hooks and the firmware hook return 0 on success, negative on failure.
struct SatKitHooks {
    int (*setDemodRegister)(uint8_t reg, uint8_t value);
    int (*getDemodRegister)(uint8_t reg, uint8_t* value);
    int (*setTunerRegister)(uint8_t reg, uint8_t value);
    int (*getTunerRegister)(uint8_t reg, uint8_t* value);
    int (*writeFirmwareBlock)(const uint8_t* block);  // SATKIT_FIRMWARE_BLOCK bytes to the firmware port
    void (*lnbPower)(unsigned on);
    void (*lnbVoltage)(unsigned volts);  // 13 or 18
    void (*lnbTone)(int on);
    void (*sleep)(unsigned milliseconds);
};

enum { SATKIT_FIRMWARE_BLOCK = 64, SATKIT_FIRMWARE_SIZE = 8192, SATKIT_DISEQC_MAX = 8 };
// How long a DiSEqC transmission may take, and how often the kit looks whether it has finished.
enum { SATKIT_DISEQC_WAIT_MS = 150, SATKIT_DISEQC_POLL_MS = 10 };

// The signal locked to: modulation (SatKitModulation), code rate index 1 to 12 for 1/4, 1/3, 2/5,
// 1/2, 3/5, 2/3, 3/4, 4/5, 5/6, 7/8, 8/9, 9/10 (0 unknown), standard (1 DVB-S, 2 DVB-S2).
struct SatKitChannelInfo {
    int modulation;
    int codeRate;
    int standard;
};

// A DiSEqC message: up to 8 bytes, their number, whether a reply is wanted (the kit sends no
// reply-wanted messages differently) and whether the LNB supply controller modulates the tone from
// the demodulator's envelope output.
struct SatKitDiseqcMessage {
    uint8_t data[SATKIT_DISEQC_MAX];
    unsigned size;
    bool replyWanted;
    bool envelopeMode;
};

void SatKit_SetHooks(const SatKitHooks* hooks);

// Resets the demodulator, sets up the tuner, downloads the firmware built for the chip's revision
// (SATKIT_FIRMWARE_SIZE bytes in blocks of SATKIT_FIRMWARE_BLOCK) and starts it, and enables the
// transport-stream output.
int SatKit_Init(void);
// Tunes the tuner to the IF and starts an acquisition of the symbol rate; window 0 or 1 accepts a
// carrier within 7000 kHz of the IF, window 2 within 4000 kHz.
int SatKit_Connect(uint32_t ifKHz, uint32_t symbolRateKsps, int type, int window);
int SatKit_GetLockState(int* state);
// Quality 0 to 99 from the SNR.
int SatKit_GetQuality(int* quality);
int SatKit_GetChannelInfo(SatKitChannelInfo* info);
// Strength 0 to 100 from the tuner's gain; 0 when the tuner cannot be read.
int SatKit_GetSignalStrength(void);
// The LNB supply through the hooks (power, voltage, tone, in that order) and the demodulator's
// own LNB lines to match; mode is kept for the chip's other LNB modes and must be 1.
int SatKit_SetLnb(int on, int tone, int volts18, int mode);
// Sends one message and waits up to SATKIT_DISEQC_WAIT_MS for the transmission to finish.
int SatKit_SendDiseqc(SatKitDiseqcMessage* message);
int SatKit_WakeUp(void);
// Puts the demodulator and the tuner to sleep.
int SatKit_Sleep(void);
// Transport-stream outputs to high impedance (on) or driving (off).
int SatKit_SetHighZ(int on);

// The firmware image the kit downloads for a chip revision (SATKIT_FIRMWARE_SIZE bytes into image).
void SatKit_FirmwareImage(uint8_t revision, uint8_t* image);

#endif
