#include "platform/frontends/TerrDemodKit.h"

#include "platform/frontends/TerrDemodCore.h"
#include "platform/frontends/TerrestrialDemodulator.h"

namespace {

using namespace TerrDemodRegister;
using namespace terrdemod_core;

// The IF a demodulator is set for until the integrator says otherwise, kHz.
const uint32_t kDefaultIfKHz = 3600;

// Tunes the tuner to the channel, then sets the demodulator running on it.
int startAcquisition(TerrDemodIntegration* integration, uint32_t frequencyKHz, uint32_t bandwidthMHz, int system,
                     int profile, uint8_t plpId, bool blind) {
    TerrDemodRecord* demod = integration->demod;
    if (demod->state == TERRDEMOD_STATE_UNKNOWN) return TERRDEMOD_ERROR_SW_STATE;
    if (bandwidthMHz < 5 || bandwidthMHz > 8 || frequencyKHz == 0) return TERRDEMOD_ERROR_ARG;

    TerrDemodTuner* tuner = integration->tuner;
    if (tuner != nullptr && tuner->tune != nullptr) {
        if (tuner->tune(tuner, frequencyKHz, system, bandwidthMHz) != 0) return TERRDEMOD_ERROR_TUNER;
        tuner->frequencyKHz = frequencyKHz;
    }

    uint32_t ifCode = system == TERRDEMOD_SYSTEM_DVBT2 ? demod->ifCode.dvbt2[bandwidthMHz - 5] : demod->ifCode.dvbt[bandwidthMHz - 5];
    return startDemodulator(demod, Acquisition{bandwidthMHz, system, profile, plpId, blind, ifCode, 0});
}

int checkTsLock(TerrDemodRecord* demod, int state, int* locked) {
    if (locked == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkRunning(demod, state);
    uint8_t status = 0;
    if (result == TERRDEMOD_OK) result = readStatus(demod, status);
    if (result != TERRDEMOD_OK) return result;
    *locked = (status & STATUS_TS_LOCK) ? 1 : 0;
    return TERRDEMOD_OK;
}

int monitorQuality(TerrDemodRecord* demod, int state, uint8_t* quality) {
    if (quality == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkLocked(demod, state);
    return result == TERRDEMOD_OK ? readRegisters(demod, QUALITY, quality, 1) : result;
}

int monitorIfAgc(TerrDemodRecord* demod, int state, uint32_t* ifAgc) {
    if (ifAgc == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkRunning(demod, state);
    uint8_t bytes[2] = {0, 0};
    if (result == TERRDEMOD_OK) result = readRegisters(demod, IF_AGC, bytes, 2);
    if (result == TERRDEMOD_OK) *ifAgc = get16(bytes);
    return result;
}

}  // namespace

int TerrDemod_Create(TerrDemodIntegration* integration, uint32_t crystalOption, uint8_t address, TerrDemodI2c* i2c,
                     TerrDemodRecord* demod, TerrDemodTuner* tuner) {
    if (integration == nullptr || i2c == nullptr || demod == nullptr) return TERRDEMOD_ERROR_ARG;
    integration->demod = demod;
    integration->tuner = tuner;
    demod->i2cAddress = address;
    demod->i2c = i2c;
    demod->crystalOption = crystalOption;
    for (int i = 0; i < 4; ++i) {
        demod->ifCode.dvbt[i] = ifCodeOf(kDefaultIfKHz);
        demod->ifCode.dvbt2[i] = ifCodeOf(kDefaultIfKHz);
    }
    demod->state = TERRDEMOD_STATE_UNKNOWN;
    for (int& value : demod->config) value = 0;
    return TERRDEMOD_OK;
}

int TerrDemod_InitializeTerrestrialCable(TerrDemodIntegration* integration) {
    if (integration == nullptr || integration->demod == nullptr) return TERRDEMOD_ERROR_ARG;
    TerrDemodRecord* demod = integration->demod;
    demod->state = TERRDEMOD_STATE_UNKNOWN;
    if (demod->i2c == nullptr || demod->i2c->read == nullptr) return TERRDEMOD_ERROR_I2C;
    uint8_t chipId = 0;
    if (readChipId(demod, chipId) != TERRDEMOD_OK) return TERRDEMOD_ERROR_I2C;
    if (chipId != TerrestrialDemodulator::CHIP_ID_VALUE) return TERRDEMOD_ERROR_HW_STATE;
    int result = writeRegister(demod, SOFT_RESET, 1);
    if (result != TERRDEMOD_OK) return result;
    TerrDemodTuner* tuner = integration->tuner;
    if (tuner != nullptr && tuner->initialize != nullptr && tuner->initialize(tuner) != 0) return TERRDEMOD_ERROR_TUNER;
    demod->state = TERRDEMOD_STATE_SLEEP;
    return TERRDEMOD_OK;
}

int TerrDemod_SetConfig(TerrDemodRecord* demod, int id, int value) {
    if (demod == nullptr || id < 0 || id >= TERRDEMOD_CONFIG_COUNT || value < 0 || value > 255) return TERRDEMOD_ERROR_ARG;
    if (demod->state == TERRDEMOD_STATE_UNKNOWN) return TERRDEMOD_ERROR_SW_STATE;
    int result = writeRegister(demod, uint8_t(CONFIG + id), uint8_t(value));
    if (result == TERRDEMOD_OK) demod->config[id] = value;
    return result;
}

int TerrDemod_TuneT(TerrDemodIntegration* integration, const TerrDemodTuneT* tune) {
    if (integration == nullptr || integration->demod == nullptr || tune == nullptr) return TERRDEMOD_ERROR_ARG;
    if (tune->profile < TERRDEMOD_PROFILE_HP || tune->profile > TERRDEMOD_PROFILE_ANY) return TERRDEMOD_ERROR_ARG;
    return startAcquisition(integration, tune->frequencyKHz, tune->bandwidthMHz, TERRDEMOD_SYSTEM_DVBT, tune->profile, 0, false);
}

int TerrDemod_WaitTsLockT(TerrDemodIntegration* integration) {
    if (integration == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkRunning(integration->demod, TERRDEMOD_STATE_ACTIVE_T);
    return result == TERRDEMOD_OK ? waitForStatus(integration->demod, STATUS_TS_LOCK, TERRDEMOD_WAIT_T_MS) : result;
}

int TerrDemod_MonitorSyncStatT(TerrDemodRecord* demod, uint8_t* sync, uint8_t* tsLock, uint8_t* unlockDetected) {
    if (sync == nullptr || tsLock == nullptr || unlockDetected == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkRunning(demod, TERRDEMOD_STATE_ACTIVE_T);
    uint8_t status = 0;
    if (result == TERRDEMOD_OK) result = readStatus(demod, status);
    if (result != TERRDEMOD_OK) return result;
    *sync = (status & STATUS_DEMOD_LOCK) ? 6 : (status & STATUS_ACQUIRING) ? 2 : 0;
    *tsLock = (status & STATUS_TS_LOCK) ? 1 : 0;
    *unlockDetected = (status & STATUS_NO_SIGNAL) ? 1 : 0;
    return TERRDEMOD_OK;
}

int TerrDemod_TuneT2(TerrDemodIntegration* integration, TerrDemodTuneT2* tune) {
    if (integration == nullptr || integration->demod == nullptr || tune == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = startAcquisition(integration, tune->frequencyKHz, tune->bandwidthMHz, TERRDEMOD_SYSTEM_DVBT2, tune->profile,
                                  tune->dataPlpId, false);
    if (result == TERRDEMOD_OK) result = waitForStatus(integration->demod, STATUS_DEMOD_LOCK, TERRDEMOD_WAIT_T2_MS);
    uint8_t tuned[2] = {0, 0};  // PLP_TUNED, TUNE_INFO
    if (result == TERRDEMOD_OK) result = readRegisters(integration->demod, PLP_TUNED, tuned, 2);
    if (result == TERRDEMOD_OK) {
        tune->dataPlpId = tuned[0];
        tune->tuneInfo = tuned[1];
    }
    return result;
}

int TerrDemod_WaitTsLockT2(TerrDemodIntegration* integration, int profile) {
    if (integration == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkRunning(integration->demod, TERRDEMOD_STATE_ACTIVE_T2);
    return result == TERRDEMOD_OK ? waitForStatus(integration->demod, STATUS_TS_LOCK, TERRDEMOD_WAIT_T2_MS) : result;
}

int TerrDemod_BlindTune(TerrDemodIntegration* integration, uint32_t frequencyKHz, uint32_t bandwidthMHz, int system,
                        int profile, int* systemTuned, int* profileTuned) {
    if (integration == nullptr || integration->demod == nullptr || systemTuned == nullptr || profileTuned == nullptr) {
        return TERRDEMOD_ERROR_ARG;
    }
    if (system != TERRDEMOD_SYSTEM_DVBT && system != TERRDEMOD_SYSTEM_DVBT2) return TERRDEMOD_ERROR_ARG;
    if (system == TERRDEMOD_SYSTEM_DVBT && (profile < TERRDEMOD_PROFILE_HP || profile > TERRDEMOD_PROFILE_ANY)) {
        return TERRDEMOD_ERROR_ARG;
    }
    int result = startAcquisition(integration, frequencyKHz, bandwidthMHz, system, profile, 0, true);
    unsigned wait = system == TERRDEMOD_SYSTEM_DVBT2 ? TERRDEMOD_WAIT_T2_MS : TERRDEMOD_WAIT_T_MS;
    if (result == TERRDEMOD_OK) result = waitForStatus(integration->demod, STATUS_DEMOD_LOCK, wait);
    uint8_t detected = 0;
    if (result == TERRDEMOD_OK) result = readRegisters(integration->demod, DETECTED_SYSTEM, &detected, 1);
    if (result == TERRDEMOD_OK) {
        *systemTuned = detected;
        *profileTuned = system == TERRDEMOD_SYSTEM_DVBT && profile == TERRDEMOD_PROFILE_LP ? TERRDEMOD_PROFILE_LP : 0;
    }
    return result;
}

int TerrDemod_CheckTsLockT(TerrDemodRecord* demod, int* locked) { return checkTsLock(demod, TERRDEMOD_STATE_ACTIVE_T, locked); }

int TerrDemod_CheckTsLockT2(TerrDemodRecord* demod, int* locked) { return checkTsLock(demod, TERRDEMOD_STATE_ACTIVE_T2, locked); }

int TerrDemod_MonitorQualityT(TerrDemodRecord* demod, uint8_t* quality) { return monitorQuality(demod, TERRDEMOD_STATE_ACTIVE_T, quality); }

int TerrDemod_MonitorQualityT2(TerrDemodRecord* demod, uint8_t* quality) { return monitorQuality(demod, TERRDEMOD_STATE_ACTIVE_T2, quality); }

int TerrDemod_MonitorRfLevel(TerrDemodRecord* demod, uint32_t* rfLevel) {
    if (demod == nullptr || rfLevel == nullptr) return TERRDEMOD_ERROR_ARG;
    if (demod->state != TERRDEMOD_STATE_ACTIVE_T && demod->state != TERRDEMOD_STATE_ACTIVE_T2) return TERRDEMOD_ERROR_SW_STATE;
    uint8_t bytes[2] = {0, 0};
    int result = readRegisters(demod, RF_LEVEL, bytes, 2);
    if (result == TERRDEMOD_OK) *rfLevel = get16(bytes);
    return result;
}

int TerrDemod_MonitorIfAgcT(TerrDemodRecord* demod, uint32_t* ifAgc) { return monitorIfAgc(demod, TERRDEMOD_STATE_ACTIVE_T, ifAgc); }

int TerrDemod_MonitorIfAgcT2(TerrDemodRecord* demod, uint32_t* ifAgc) { return monitorIfAgc(demod, TERRDEMOD_STATE_ACTIVE_T2, ifAgc); }

int TerrDemod_MonitorTpsT(TerrDemodRecord* demod, TerrDemodTps* tps) {
    if (tps == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkLocked(demod, TERRDEMOD_STATE_ACTIVE_T);
    uint8_t bytes[8] = {};
    if (result == TERRDEMOD_OK) result = readRegisters(demod, TPS, bytes, sizeof bytes);
    if (result != TERRDEMOD_OK) return result;
    tps->constellation = bytes[0];
    tps->hierarchy = bytes[1];
    tps->rateHp = bytes[2];
    tps->rateLp = bytes[3];
    tps->guard = bytes[4];
    tps->mode = bytes[5];
    tps->cellId = get16(bytes + 6);
    return TERRDEMOD_OK;
}

int TerrDemod_MonitorOfdmT2(TerrDemodRecord* demod, TerrDemodOfdmT2* ofdm) {
    if (ofdm == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkLocked(demod, TERRDEMOD_STATE_ACTIVE_T2);
    uint8_t bytes[9] = {};
    if (result == TERRDEMOD_OK) result = readRegisters(demod, T2_OFDM, bytes, sizeof bytes);
    if (result != TERRDEMOD_OK) return result;
    ofdm->mixed = bytes[0];
    ofdm->miso = bytes[1];
    ofdm->fftMode = bytes[2];
    ofdm->guard = bytes[3];
    ofdm->pilotPattern = bytes[4];
    ofdm->bandwidthExtension = bytes[5];
    ofdm->papr = bytes[6];
    ofdm->numDataSymbols = get16(bytes + 7);
    return TERRDEMOD_OK;
}

int TerrDemod_MonitorL1PreT2(TerrDemodRecord* demod, TerrDemodL1PreT2* l1Pre) {
    if (l1Pre == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkLocked(demod, TERRDEMOD_STATE_ACTIVE_T2);
    uint8_t bytes[2] = {};
    if (result == TERRDEMOD_OK) result = readRegisters(demod, T2_L1_CELL, bytes, sizeof bytes);
    if (result == TERRDEMOD_OK) l1Pre->cellId = get16(bytes);
    return result;
}

int TerrDemod_MonitorDataPlpsT2(TerrDemodRecord* demod, uint8_t* ids, uint8_t* count) {
    if (ids == nullptr || count == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkLocked(demod, TERRDEMOD_STATE_ACTIVE_T2);
    uint8_t found = 0;
    if (result == TERRDEMOD_OK) result = readRegisters(demod, PLP_COUNT, &found, 1);
    // The chip shows the list through a window of 128 ids.
    for (unsigned first = 0; result == TERRDEMOD_OK && first < found; first += 128) {
        unsigned shown = found - first < 128 ? found - first : 128;
        result = writeRegister(demod, PLP_WINDOW, uint8_t(first));
        if (result == TERRDEMOD_OK) result = readRegisters(demod, PLP_IDS, ids + first, shown);
    }
    if (result == TERRDEMOD_OK) *count = found;
    return result;
}
