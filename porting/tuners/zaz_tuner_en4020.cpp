/*
 * Adapts the grid tuner driver to the function table through which a demodulator kit drives its
 * tuner. Create fills the table and the driver's channel record, Initialize activates the chip,
 * and Tune then sets a channel and applies the patches for the system. The calls receive only the
 * base record and recover the full one by a cast, and most driver results are translated into the
 * adapter's codes.
 */
#include "porting/tuners/zaz_tuner_en4020.h"

#include <cstring>

namespace {

const uint8_t kDeviceAddress = 0xC0;
const uint32_t kIfHz = 36000000;
const uint8_t kActivateSettings[10] = {1, 1, 0, 2, 0, 8, 0, 8, 1, 0};
const uint8_t kChannelSettings[8] = {0, 2, 0, 1, 1, 0, 8, 8};

// Valid only while base sits at the very start of En4020TunerRecord and the pointer came from such
// a record.
En4020TunerRecord* recordOf(TcDemodTuner* tuner) { return reinterpret_cast<En4020TunerRecord*>(tuner); }

// The tuner driver's result as the adapter's.
int adapterResult(int driverResult) {
    return driverResult == GRIDTUNER_OK ? EN4020_OK : driverResult == GRIDTUNER_I2C_FAILED ? EN4020_I2C_FAILED : EN4020_FAILED;
}

}  // namespace

int entropic_EN4020_Create(uint8_t address, uint32_t crystal, TerrDemodI2c* i2c, uint32_t flags, void* user,
                           En4020TunerRecord* record) {
    if (record == nullptr || i2c == nullptr) return 1;
    TcDemodTuner& tuner = record->base;
    tuner.initialize = entropic_EN4020_Initialize;
    tuner.finalize = entropic_EN4020_Finalize;
    tuner.tune = entropic_EN4020_Tune;
    tuner.sleep = entropic_EN4020_Sleep;
    tuner.rssi = entropic_EN4020_RSSI;
    tuner.idle = entropic_EN4020_idle;
    tuner.frequencyKHz = 0;
    tuner.system = 0;
    tuner.bandwidthMHz = 0;
    tuner.crystal = crystal;
    tuner.i2c = i2c;
    tuner.address = address;
    tuner.flags = flags;
    tuner.user = user;
    memset(&record->channel, 0, sizeof record->channel);
    record->channel.deviceAddress = address;
    // Only the pointer is stored, here and in the base, so the I2C record must outlive the tuner
    // record.
    record->channel.i2c = i2c;
    return 0;
}

int entropic_EN4020_Initialize(TcDemodTuner* tuner) {
    GridTunerChannel& channel = recordOf(tuner)->channel;
    channel.deviceAddress = kDeviceAddress;
    memcpy(channel.activateSettings, kActivateSettings, sizeof kActivateSettings);
    return adapterResult(GridTuner_Activate(&channel));
}

int entropic_EN4020_Finalize(TcDemodTuner*) { return 0; }

// Rounds down to the tuning grid and returns kHz, or 0 for an unknown system. The 576 or 216 added
// steps stand for the 36 MHz IF, subtracted again at the end. System 1 at 474100 kHz: 7585 + 576 =
// 8161 steps of 62500 Hz, less the IF, gives 474062. System 2 at 474000 kHz gives 3060 steps and
// 474001, as its step is rounded up.
uint32_t en4020_grid_frequency(uint32_t frequencyKHz, int system, uint16_t* channelNumber) {
    uint64_t stepHz;
    uint16_t n;
    if (system == 1) {
        n = uint16_t((uint64_t(frequencyKHz) * 16) / 1000 + 576);
        stepHz = 62500;
    } else if (system == 2 || system == 3) {
        n = uint16_t((uint64_t(frequencyKHz) * 6) / 1000 + 216);
        stepHz = 166667;
    } else {
        return 0;
    }
    if (channelNumber != nullptr) *channelNumber = n;
    return uint32_t((n * stepHz - kIfHz) / 1000);
}

int entropic_EN4020_Tune(TcDemodTuner* tuner, uint32_t frequencyKHz, int system, uint8_t bandwidthMHz) {
    GridTunerChannel& channel = recordOf(tuner)->channel;
    channel.ifHz = kIfHz;
    memcpy(channel.channelSettings, kChannelSettings, sizeof kChannelSettings);
    channel.bandwidthCode = bandwidthMHz == 6 ? 0 : bandwidthMHz == 7 ? 1 : 2;
    // The product is formed in 32 bits, so the frequency must not exceed 4294967 kHz.
    channel.rfHz = frequencyKHz * 1000;
    uint32_t gridKHz = en4020_grid_frequency(frequencyKHz, system, nullptr);
    if (gridKHz == 0) return 1;
    // The grid frequency is only recorded in the base; the driver is given the requested one in
    // rfHz.
    tuner->frequencyKHz = gridKHz;
    tuner->system = system;
    tuner->bandwidthMHz = bandwidthMHz;

    // Each step runs only if the one before succeeded, so the first failure is what gets returned.
    int result = GridTuner_SetChannel(&channel);
    if (result == GRIDTUNER_OK && system == 3) result = GridTuner_PatchAdjacentChannel(&channel);
    if (result == GRIDTUNER_OK && system == 3) result = GridTuner_PatchSensitivity(&channel);
    if (result == GRIDTUNER_OK && (system == 1 || system == 2)) result = GridTuner_PatchTrackingFilter(&channel);
    if (result == GRIDTUNER_OK) result = GridTuner_PatchLte(&channel);
    if (result == GRIDTUNER_OK) result = GridTuner_Status(&channel);
    return adapterResult(result);
}

int entropic_EN4020_Sleep(TcDemodTuner*) { return 0; }

int entropic_EN4020_RSSI(TcDemodTuner* tuner, uint32_t* percent) {
    // Levels from -100 to 0 map to 0 to 100 percent, clamped at both ends: -60 gives 40. A failed
    // read gives 0 percent, and the return value is 0 either way.
    int16_t level = 0;
    if (GridTuner_Rssi(&recordOf(tuner)->channel, &level) != GRIDTUNER_OK) {
        *percent = 0;
    } else {
        *percent = level < -100 ? 0 : level > 0 ? 100 : uint32_t(level + 100);
    }
    return 0;
}

int entropic_EN4020_idle(TcDemodTuner* tuner) { return adapterResult(GridTuner_Idle(&recordOf(tuner)->channel)); }
