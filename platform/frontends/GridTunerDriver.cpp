/*
 * Drives the tuner chip purely through register transfers over the channel record's I2C link,
 * turning each transfer's outcome into a GridTunerResult. A multi-step operation stops at its
 * first failure and returns that result. Activation comes first, since the chip's START wakes only
 * a tuner that has been activated; then a channel is set, and only then corrections, which need a
 * locked synthesiser and are cleared by the next channel.
 */
#include "platform/frontends/GridTunerDriver.h"

#include "platform/frontends/GridTuner.h"
#include "platform/frontends/TcDemodKit.h"

#include <cmath>

namespace {

using namespace GridTunerRegister;

enum : uint8_t { PATCH_ADJACENT = 0x01, PATCH_SENSITIVITY = 0x02, PATCH_TRACKING = 0x04, PATCH_LTE = 0x08 };

int writeRegisters(const GridTunerChannel* channel, uint8_t reg, const uint8_t* values, unsigned count) {
    if (channel == nullptr || channel->i2c == nullptr) return GRIDTUNER_FAILED;
    uint8_t bytes[16];
    // The buffer holds the register number and up to 15 values; the longest block written here is
    // the 10 activation settings.
    if (count + 1 > sizeof bytes) return GRIDTUNER_FAILED;
    bytes[0] = reg;
    for (unsigned i = 0; i < count; ++i) bytes[1 + i] = values[i];
    return TcDemod_I2cWrite(channel->i2c, channel->deviceAddress, bytes, count + 1) == TERRDEMOD_OK ? GRIDTUNER_OK
                                                                                                    : GRIDTUNER_I2C_FAILED;
}

int writeRegister(const GridTunerChannel* channel, uint8_t reg, uint8_t value) { return writeRegisters(channel, reg, &value, 1); }

int readRegisters(const GridTunerChannel* channel, uint8_t reg, uint8_t* values, unsigned count) {
    if (channel == nullptr || channel->i2c == nullptr) return GRIDTUNER_FAILED;
    // The one-byte write only places the chip's read pointer; the read that follows starts there
    // and advances by itself.
    if (TcDemod_I2cWrite(channel->i2c, channel->deviceAddress, &reg, 1) != TERRDEMOD_OK) return GRIDTUNER_I2C_FAILED;
    return TcDemod_I2cRead(channel->i2c, channel->deviceAddress, values, count) == TERRDEMOD_OK ? GRIDTUNER_OK
                                                                                               : GRIDTUNER_I2C_FAILED;
}

// Sets a correction bit; the tuner must be active with a channel tuned.
int patch(GridTunerChannel* channel, uint8_t bit) {
    uint8_t status = 0, patches = 0;
    int result = readRegisters(channel, STATUS, &status, 1);
    if (result != GRIDTUNER_OK) return result;
    if ((status & 1) == 0) return GRIDTUNER_FAILED;
    result = readRegisters(channel, PATCHES, &patches, 1);
    // Writing back the bits already read keeps corrections applied earlier to this channel.
    return result == GRIDTUNER_OK ? writeRegister(channel, PATCHES, uint8_t(patches | bit)) : result;
}

}  // namespace

int GridTuner_Activate(GridTunerChannel* channel) {
    uint8_t chipId = 0;
    // Reading the id first also refuses a null channel before its settings are touched.
    int result = readRegisters(channel, CHIP_ID, &chipId, 1);
    if (result != GRIDTUNER_OK) return result;
    if (chipId != GridTuner::CHIP_ID_VALUE) return GRIDTUNER_FAILED;
    result = writeRegisters(channel, SETTINGS, channel->activateSettings, sizeof channel->activateSettings);
    return result == GRIDTUNER_OK ? writeRegister(channel, ACTIVE, 1) : result;
}

int GridTuner_SetChannel(GridTunerChannel* channel) {
    if (channel == nullptr || channel->bandwidthCode > 2 || channel->ifHz == 0 || channel->ifHz / 1000 > 0xFFFF) {
        return GRIDTUNER_FAILED;
    }
    uint8_t crystalMHz = 0;
    int result = readRegisters(channel, XTAL_MHZ, &crystalMHz, 1);
    if (result != GRIDTUNER_OK) return result;
    if (crystalMHz == 0) return GRIDTUNER_FAILED;
    double stepHz = double(crystalMHz) * 1e6 / GridTuner::GRID_DIVISOR;
    // Rounding to the grid leaves the channel up to half a step (about 83 kHz) off. For 474 MHz
    // with an IF of 4.1 MHz, 478.1 MHz / 166.667 kHz = 2868.6 becomes 2869, which tunes about
    // 474.067 MHz.
    long divider = std::lround((double(channel->rfHz) + double(channel->ifHz)) / stepHz);
    if (divider <= 0 || divider > 0xFFFF) return GRIDTUNER_FAILED;
    unsigned ifKHz = channel->ifHz / 1000;
    // These five bytes fill the consecutive registers DIVIDER, IF_KHZ and BANDWIDTH in one
    // transfer.
    const uint8_t values[] = {uint8_t(divider >> 8), uint8_t(divider), uint8_t(ifKHz >> 8), uint8_t(ifKHz), channel->bandwidthCode};
    result = writeRegisters(channel, DIVIDER, values, sizeof values);
    if (result == GRIDTUNER_OK) result = writeRegisters(channel, CHANNEL_SETTINGS, channel->channelSettings, sizeof channel->channelSettings);
    // START goes last because the chip takes up the divider, IF and bandwidth at that write.
    // Success means only that the write arrived; GridTuner_Status tells whether the synthesiser
    // locked.
    return result == GRIDTUNER_OK ? writeRegister(channel, START, 1) : result;
}

int GridTuner_PatchAdjacentChannel(GridTunerChannel* channel) { return patch(channel, PATCH_ADJACENT); }

int GridTuner_PatchSensitivity(GridTunerChannel* channel) { return patch(channel, PATCH_SENSITIVITY); }

int GridTuner_PatchTrackingFilter(GridTunerChannel* channel) { return patch(channel, PATCH_TRACKING); }

int GridTuner_PatchLte(GridTunerChannel* channel) { return patch(channel, PATCH_LTE); }

int GridTuner_Status(GridTunerChannel* channel) {
    uint8_t status = 0;
    int result = readRegisters(channel, STATUS, &status, 1);
    if (result != GRIDTUNER_OK) return result;
    return (status & 1) ? GRIDTUNER_OK : GRIDTUNER_FAILED;
}

int GridTuner_Rssi(GridTunerChannel* channel, int16_t* dBm) {
    if (dBm == nullptr) return GRIDTUNER_FAILED;
    uint8_t bytes[2] = {0, 0};
    int result = readRegisters(channel, RSSI, bytes, 2);
    // The high byte comes first and the word is signed: 0xFF, 0xE2 is -30. On failure *dBm keeps
    // its old value.
    if (result == GRIDTUNER_OK) *dBm = int16_t(uint16_t((bytes[0] << 8) | bytes[1]));
    return result;
}

int GridTuner_Idle(GridTunerChannel* channel) { return writeRegister(channel, ACTIVE, 0); }
