// The driver of the grid tuner (GridTuner). It works on a channel record: the tuner's address and
// the I2C record it is reached through (a gateway record of the demodulator kit, see
// TcDemod_CreateGateway), the channel wanted and the settings that go with it. Each operation
// returns GRIDTUNER_OK (0), GRIDTUNER_I2C_FAILED (1) or GRIDTUNER_FAILED (2).
#ifndef PLATFORM_FRONTENDS_GRIDTUNERDRIVER_H
#define PLATFORM_FRONTENDS_GRIDTUNERDRIVER_H

#include "platform/frontends/TerrDemodKit.h"

#include <cstdint>

enum GridTunerResult { GRIDTUNER_OK = 0, GRIDTUNER_I2C_FAILED = 1, GRIDTUNER_FAILED = 2 };

struct GridTunerChannel {
    uint8_t deviceAddress;         // 8-bit form; first, as the chip's own tools expect
    const TerrDemodI2c* i2c;
    uint8_t activateSettings[10];  // written at activation, in this order
    uint32_t rfHz;                 // the channel
    uint32_t ifHz;                 // the IF it is to come out on
    uint8_t bandwidthCode;         // 0 6 MHz, 1 7 MHz, 2 8 MHz
    uint8_t channelSettings[8];    // written with each channel, in this order
};

// Wakes the tuner and applies the activation settings.
int GridTuner_Activate(GridTunerChannel* channel);
// Tunes the channel: the nearest point of the synthesiser's grid to channel + IF.
int GridTuner_SetChannel(GridTunerChannel* channel);
// Corrections applied after a channel is set: adjacent-channel rejection, sensitivity, tracking
// filter attenuation, mobile-band (LTE) rejection.
int GridTuner_PatchAdjacentChannel(GridTunerChannel* channel);
int GridTuner_PatchSensitivity(GridTunerChannel* channel);
int GridTuner_PatchTrackingFilter(GridTunerChannel* channel);
int GridTuner_PatchLte(GridTunerChannel* channel);
// GRIDTUNER_OK when the synthesiser is locked, GRIDTUNER_FAILED when not.
int GridTuner_Status(GridTunerChannel* channel);
// The power received on the channel, dBm.
int GridTuner_Rssi(GridTunerChannel* channel, int16_t* dBm);
// Puts the tuner to idle (nothing tuned).
int GridTuner_Idle(GridTunerChannel* channel);

#endif
