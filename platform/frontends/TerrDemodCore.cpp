#include "platform/frontends/TerrDemodCore.h"

#include "platform/frontends/SimulatedBroadcast.h"
#include "platform/frontends/TerrestrialDemodulator.h"
#include "utilities/os/zidad_os.h"

namespace terrdemod_core {

using namespace TerrDemodRegister;

namespace {

uint8_t busAddress(const TerrDemodRecord* demod) { return uint8_t(demod->i2cAddress >> 1); }

}  // namespace

uint32_t ifCodeOf(uint32_t ifKHz) { return uint32_t((uint64_t(ifKHz) << 24) / TerrestrialDemodulator::XTAL_KHZ); }

uint16_t get16(const uint8_t* at) { return uint16_t((at[0] << 8) | at[1]); }

int readRegisters(TerrDemodRecord* demod, uint8_t sub, uint8_t* data, uint32_t size) {
    if (demod->i2c == nullptr || demod->i2c->readRegister == nullptr) return TERRDEMOD_ERROR_I2C;
    return demod->i2c->readRegister(busAddress(demod), sub, data, size) == 0 ? TERRDEMOD_OK : TERRDEMOD_ERROR_I2C;
}

int writeRegisters(TerrDemodRecord* demod, uint8_t sub, const uint8_t* data, uint32_t size) {
    if (demod->i2c == nullptr || demod->i2c->writeRegister == nullptr) return TERRDEMOD_ERROR_I2C;
    return demod->i2c->writeRegister(busAddress(demod), sub, data, size) == 0 ? TERRDEMOD_OK : TERRDEMOD_ERROR_I2C;
}

int writeRegister(TerrDemodRecord* demod, uint8_t sub, uint8_t value) {
    if (demod->i2c == nullptr || demod->i2c->writeOneRegister == nullptr) return TERRDEMOD_ERROR_I2C;
    return demod->i2c->writeOneRegister(busAddress(demod), sub, value) == 0 ? TERRDEMOD_OK : TERRDEMOD_ERROR_I2C;
}

int readStatus(TerrDemodRecord* demod, uint8_t& status) { return readRegisters(demod, STATUS, &status, 1); }

int readChipId(TerrDemodRecord* demod, uint8_t& chipId) {
    if (demod->i2c == nullptr || demod->i2c->read == nullptr) return TERRDEMOD_ERROR_I2C;
    return demod->i2c->read(busAddress(demod), &chipId, 1, 0) == 0 ? TERRDEMOD_OK : TERRDEMOD_ERROR_I2C;
}

int waitForStatus(TerrDemodRecord* demod, uint8_t wanted, unsigned timeoutMs) {
    ZIDAD_Time_t start = ZIDAD_Time();
    for (;;) {
        uint8_t status = 0;
        int result = readStatus(demod, status);
        if (result != TERRDEMOD_OK) return result;
        if ((status & wanted) == wanted) return TERRDEMOD_OK;
        if (status & STATUS_NO_SIGNAL) return TERRDEMOD_ERROR_UNLOCK;
        if (status == 0) return TERRDEMOD_ERROR_CANCELLED;  // put to sleep or reset meanwhile
        // While the broadcast holds the verdicts (tests) the time-out starts again at each look.
        if (SimulatedBroadcast::instance().acquisitionsHeld()) start = ZIDAD_Time();
        if (ZIDAD_TimeSubtract(ZIDAD_Time(), start) >= timeoutMs) return TERRDEMOD_ERROR_TIMEOUT;
        ZIDAD_Sleep(TERRDEMOD_POLL_MS);
    }
}

int startDemodulator(TerrDemodRecord* demod, const Acquisition& acquisition) {
    const uint8_t settings[] = {1,  // STATE active
                                uint8_t(acquisition.system),
                                uint8_t(acquisition.bandwidthMHz),
                                uint8_t(acquisition.profile),
                                acquisition.plpId,
                                uint8_t(acquisition.blind ? 1 : 0)};
    const uint8_t signal[] = {uint8_t(acquisition.ifCode >> 16), uint8_t(acquisition.ifCode >> 8),
                              uint8_t(acquisition.ifCode), acquisition.manualModeGuard};
    int result = writeRegisters(demod, STATE, settings, sizeof settings);
    if (result == TERRDEMOD_OK) result = writeRegisters(demod, IF_CODE, signal, sizeof signal);
    if (result == TERRDEMOD_OK) result = writeRegister(demod, START, 1);
    demod->state = acquisition.system == TERRDEMOD_SYSTEM_DVBT2 ? TERRDEMOD_STATE_ACTIVE_T2 : TERRDEMOD_STATE_ACTIVE_T;
    return result;
}

int checkRunning(TerrDemodRecord* demod, int state) {
    if (demod == nullptr) return TERRDEMOD_ERROR_ARG;
    return demod->state == state ? TERRDEMOD_OK : TERRDEMOD_ERROR_SW_STATE;
}

int checkLocked(TerrDemodRecord* demod, int state) {
    int result = checkRunning(demod, state);
    if (result != TERRDEMOD_OK) return result;
    uint8_t status = 0;
    result = readStatus(demod, status);
    if (result != TERRDEMOD_OK) return result;
    return (status & STATUS_DEMOD_LOCK) ? TERRDEMOD_OK : TERRDEMOD_ERROR_HW_STATE;
}

}  // namespace terrdemod_core
