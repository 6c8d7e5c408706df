/*
 * Drives a terrestrial demodulator and its tuner through three records the integrator owns:
 * TcDemodRecord for the chip, TcDemodTuner for the tuner's operations and TcDemodDriver to link
 * them. Control runs from TcDemod_Create through TcDemod_Initialize to the tunes, then to waits
 * and monitors, and ends in TcDemod_Finalize. The driver's state says whether tuning is allowed,
 * while core.state says which system is running and so which monitors may read. Register access,
 * acquisition and waiting are left to the helpers of terrdemod_core, and tuner traffic can pass
 * through a gateway record made from the demodulator's I2C record.
 */
#include "platform/frontends/TcDemodKit.h"

#include "platform/frontends/TerrDemodCore.h"
#include "platform/frontends/TerrestrialDemodulator.h"

#include <vector>

namespace {

using namespace TerrDemodRegister;
using namespace terrdemod_core;

// The IF a demodulator is set for until the integrator says otherwise, kHz.
const uint32_t kDefaultIfKHz = 36000;
// Where the AGC target goes: the last two configuration registers.
const uint8_t kAgcTargetRegister = CONFIG + TERRDEMOD_CONFIG_COUNT - 2;
// The cable core's sleep register.
const uint8_t kCableCoreState = STATE;

// Initialize sets the READY state and Finalize ends it, so a driver that is merely created or
// already finalised does not pass.
bool ready(const TcDemodDriver* driver) {
    return driver != nullptr && driver->demod != nullptr && driver->state == TCDEMOD_DRIVER_READY;
}

// Also the bounds check for ifCodeFor(), whose tables have entries for 6, 7 and 8 MHz only.
bool validBandwidth(unsigned bandwidthMHz) { return bandwidthMHz >= 6 && bandwidthMHz <= 8; }

// The bandwidth must have passed validBandwidth(): 8 MHz gives index 2, the last entry, and a
// smaller value than 6 would index before the table. The codes come from the kit's own record, not
// from the table in its core.
uint32_t ifCodeFor(const TcDemodRecord* demod, int system, unsigned bandwidthMHz) {
    return system == TCDEMOD_SYSTEM_DVBT2 ? demod->ifCode.dvbt2[bandwidthMHz - 6] : demod->ifCode.dvbt[bandwidthMHz - 6];
}

// Tunes the tuner to the channel; a failure of the tuner is the kit's TERRDEMOD_ERROR_TUNER.
int tuneTuner(TcDemodDriver* driver, uint32_t frequencyKHz, int system, uint8_t bandwidthMHz) {
    TcDemodTuner* tuner = driver->tuner;
    // A missing tuner or tune operation counts as success, so the demodulator can be started
    // without one.
    if (tuner == nullptr || tuner->tune == nullptr) return TERRDEMOD_OK;
    return tuner->tune(tuner, frequencyKHz, system, bandwidthMHz) == 0 ? TERRDEMOD_OK : TERRDEMOD_ERROR_TUNER;
}

// Translates the kit's system number into the core's. Anything but DVB-T2 becomes DVB-T, so
// callers reject other systems, such as DVB-C, first.
int demodSystem(int system) { return system == TCDEMOD_SYSTEM_DVBT2 ? TERRDEMOD_SYSTEM_DVBT2 : TERRDEMOD_SYSTEM_DVBT; }

// Looks only at the state kept in the record and does not access the chip.
int checkEitherRunning(TerrDemodRecord* demod) {
    if (demod == nullptr) return TERRDEMOD_ERROR_ARG;
    return demod->state == TERRDEMOD_STATE_ACTIVE_T || demod->state == TERRDEMOD_STATE_ACTIVE_T2 ? TERRDEMOD_OK
                                                                                                : TERRDEMOD_ERROR_SW_STATE;
}

// Shared body of the four AGC monitors. The state argument ties a reading to one system, and
// *level is written only when every step succeeded.
int readLevel(TcDemodRecord* demod, int state, uint8_t reg, uint32_t* level) {
    if (demod == nullptr || level == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkRunning(&demod->core, state);
    uint8_t bytes[2] = {0, 0};
    if (result == TERRDEMOD_OK) result = readRegisters(&demod->core, reg, bytes, 2);
    if (result == TERRDEMOD_OK) *level = get16(bytes);
    return result;
}

}  // namespace

int TcDemod_Create(uint8_t addressT, uint8_t addressC, uint8_t addressT2, TerrDemodI2c* i2c, TcDemodRecord* demod,
                   TcDemodTuner* tuner, TcDemodDriver* driver) {
    if (i2c == nullptr || demod == nullptr || driver == nullptr || addressT > 0x7F || addressC > 0x7F || addressT2 > 0x7F) {
        return TERRDEMOD_ERROR_ARG;
    }
    TerrDemodRecord& core = demod->core;
    // The core record keeps the address in 8-bit form, while the kit's record keeps all three in
    // 7-bit form: 0x1C is stored here as 0x38.
    core.i2cAddress = uint8_t(addressT << 1);
    core.i2c = i2c;
    core.crystalOption = 0;
    // Both sets of IF codes get the default, so a tune has a usable code even if the integrator
    // sets none. The ones the integrator may change are those in demod->ifCode, which the tunes
    // read.
    for (int i = 0; i < 4; ++i) core.ifCode.dvbt[i] = core.ifCode.dvbt2[i] = ifCodeOf(kDefaultIfKHz);
    core.state = TERRDEMOD_STATE_UNKNOWN;
    for (int& value : core.config) value = 0;
    demod->addressT = addressT;
    demod->addressC = addressC;
    demod->addressT2 = addressT2;
    for (int i = 0; i < 3; ++i) demod->ifCode.dvbt[i] = demod->ifCode.dvbt2[i] = ifCodeOf(kDefaultIfKHz);
    demod->ifCode.dvbc = ifCodeOf(kDefaultIfKHz);
    demod->agcTarget = 0;
    driver->demod = demod;
    driver->tuner = tuner;
    driver->state = TCDEMOD_DRIVER_CREATED;
    return TERRDEMOD_OK;
}

// The parent's two register operations are checked here because the transfers call them without
// looking again. The new record has no operations of its own and keeps the parent in its user
// field, so the parent must outlive it.
int TcDemod_CreateGateway(TerrDemodI2c* parent, uint8_t gatewayAddress, uint8_t gatewaySubAddress, TerrDemodI2c* gateway) {
    if (parent == nullptr || gateway == nullptr || parent->writeRegister == nullptr || parent->readRegister == nullptr) {
        return TERRDEMOD_ERROR_ARG;
    }
    *gateway = TerrDemodI2c{nullptr, nullptr, nullptr, nullptr, nullptr, gatewayAddress, gatewaySubAddress, 0, parent};
    return TERRDEMOD_OK;
}

int TcDemod_I2cWrite(const TerrDemodI2c* i2c, uint8_t address, const uint8_t* data, uint32_t size) {
    if (i2c == nullptr || (data == nullptr && size != 0)) return TERRDEMOD_ERROR_ARG;
    // A gateway address of 0 marks a plain record. Its operations take 7-bit addresses, hence the
    // shift: 0xC0 becomes 0x60.
    if (i2c->gatewayAddress == 0) {
        if (i2c->write == nullptr) return TERRDEMOD_ERROR_I2C;
        return i2c->write(uint8_t(address >> 1), data, size, 0) == 0 ? TERRDEMOD_OK : TERRDEMOD_ERROR_I2C;
    }
    const TerrDemodI2c* parent = static_cast<const TerrDemodI2c*>(i2c->user);
    std::vector<uint8_t> bytes(1 + size);
    // The device address travels as the first data byte, with bit 0 clear for a write. Writing 05
    // 10 to device 0xC0 sends C0 05 10 to the gateway's subaddress. With size 0 only the address
    // byte goes out.
    bytes[0] = uint8_t(address & 0xFE);
    for (uint32_t i = 0; i < size; ++i) bytes[1 + i] = data[i];
    return parent->writeRegister(i2c->gatewayAddress, i2c->gatewaySubAddress, bytes.data(), uint32_t(bytes.size())) == 0
               ? TERRDEMOD_OK
               : TERRDEMOD_ERROR_I2C;
}

int TcDemod_I2cRead(const TerrDemodI2c* i2c, uint8_t address, uint8_t* data, uint32_t size) {
    if (i2c == nullptr || data == nullptr || size == 0) return TERRDEMOD_ERROR_ARG;
    if (i2c->gatewayAddress == 0) {
        if (i2c->read == nullptr) return TERRDEMOD_ERROR_I2C;
        return i2c->read(uint8_t(address >> 1), data, size, 0) == 0 ? TERRDEMOD_OK : TERRDEMOD_ERROR_I2C;
    }
    const TerrDemodI2c* parent = static_cast<const TerrDemodI2c*>(i2c->user);
    // A read takes two transfers in this order: the device address with bit 0 set (0xC0 becomes
    // 0xC1) tells the gateway what to read, then the data is fetched from the same subaddress.
    uint8_t readAddress = uint8_t(address | 1);
    if (parent->writeRegister(i2c->gatewayAddress, i2c->gatewaySubAddress, &readAddress, 1) != 0) return TERRDEMOD_ERROR_I2C;
    return parent->readRegister(i2c->gatewayAddress, i2c->gatewaySubAddress, data, size) == 0 ? TERRDEMOD_OK
                                                                                              : TERRDEMOD_ERROR_I2C;
}

int TcDemod_MonitorChipId(TcDemodRecord* demod, uint8_t* chipId) {
    if (demod == nullptr || chipId == nullptr) return TERRDEMOD_ERROR_ARG;
    return readChipId(&demod->core, *chipId);
}

int TcDemod_Initialize(TcDemodDriver* driver) {
    // State 0 is what a zeroed driver record holds, one that has not been through TcDemod_Create.
    if (driver == nullptr || driver->demod == nullptr || driver->state == 0) return TERRDEMOD_ERROR_ARG;
    TcDemodRecord* demod = driver->demod;
    TerrDemodRecord* core = &demod->core;
    // Cleared first, so that a failure in any later step leaves the core marked as unknown and the
    // monitors and TcDemod_SoftReset refuse to run.
    core->state = TERRDEMOD_STATE_UNKNOWN;
    uint8_t chipId = 0;
    if (readChipId(core, chipId) != TERRDEMOD_OK) return TERRDEMOD_ERROR_I2C;
    // The bus answered but with another chip, which is reported apart from an I2C failure.
    if (chipId != TerrestrialDemodulator::GATEWAY_CHIP_ID_VALUE) return TERRDEMOD_ERROR_HW_STATE;
    int result = writeRegister(core, SOFT_RESET, 1);
    if (result != TERRDEMOD_OK) return result;
    // The cable core sits at an address of its own, so this write bypasses the core helpers, which
    // use the DVB-T address. The operation takes the 7-bit form directly.
    if (core->i2c->writeOneRegister(demod->addressC, kCableCoreState, 0) != 0) return TERRDEMOD_ERROR_I2C;
    // Sent high byte first, so 0x1234 goes out as 12 34. It has to follow the soft reset, which
    // clears the settings.
    const uint8_t agcTarget[] = {uint8_t(demod->agcTarget >> 8), uint8_t(demod->agcTarget)};
    result = writeRegisters(core, kAgcTargetRegister, agcTarget, sizeof agcTarget);
    if (result != TERRDEMOD_OK) return result;
    TcDemodTuner* tuner = driver->tuner;
    // The tuner comes after the demodulator because its traffic may run through the demodulator's
    // gateway. The two states below change only once it has succeeded too.
    if (tuner != nullptr && tuner->initialize != nullptr && tuner->initialize(tuner) != 0) return TERRDEMOD_ERROR_TUNER;
    core->state = TERRDEMOD_STATE_SLEEP;
    driver->state = TCDEMOD_DRIVER_READY;
    return TERRDEMOD_OK;
}

int TcDemod_SetConfig(TcDemodRecord* demod, int id, int value) {
    if (demod == nullptr) return TERRDEMOD_ERROR_ARG;
    return TerrDemod_SetConfig(&demod->core, id, value);
}

// A DVB-T tune returns as soon as the acquisition is started, and TcDemod_WaitTsLock does the
// waiting. A DVB-T2 tune blocks until the demodulator locks or the wait ends, because the PLP
// taken is known only then.
int TcDemod_Tune(TcDemodDriver* driver, TcDemodTuneParams* tune) {
    if (tune == nullptr || driver == nullptr) return TERRDEMOD_ERROR_ARG;
    if (!ready(driver)) return TERRDEMOD_ERROR_SW_STATE;
    if ((tune->system != TCDEMOD_SYSTEM_DVBT && tune->system != TCDEMOD_SYSTEM_DVBT2) || !validBandwidth(tune->bandwidthMHz) ||
        tune->frequencyKHz == 0) {
        return TERRDEMOD_ERROR_ARG;
    }
    TcDemodRecord* demod = driver->demod;
    // The tuner goes first, so the demodulator begins its search with the new channel already at
    // its input. If the tuner fails, the demodulator is left as it was.
    int result = tuneTuner(driver, tune->frequencyKHz, tune->system, tune->bandwidthMHz);
    if (result != TERRDEMOD_OK) return result;
    Acquisition acquisition{tune->bandwidthMHz, demodSystem(tune->system), 0, 0, false,
                            ifCodeFor(demod, tune->system, tune->bandwidthMHz), 0};
    if (tune->system == TCDEMOD_SYSTEM_DVBT) {
        acquisition.profile = tune->t.profile == 0 ? TERRDEMOD_PROFILE_HP : TERRDEMOD_PROFILE_LP;
        if (tune->t.modeGuardGiven) {
            // The FFT mode goes into bits 4 and 5 and the guard interval into bits 0 and 1, next
            // to the flag that says they are given. 8k (1) with guard 1/4 (3) gives 0x13 plus the
            // flag. The masks keep a value out of range from spilling into other bits.
            acquisition.manualModeGuard = uint8_t(T_MANUAL_GIVEN | ((tune->t.fftMode & 3) << 4) | (tune->t.guard & 3));
        }
        return startDemodulator(&demod->core, acquisition);
    }
    // Without a PLP from the caller the acquisition is blind and the 0 is only a filler.
    acquisition.plpId = tune->t2.plpGiven ? tune->t2.plpId : 0;
    acquisition.blind = !tune->t2.plpGiven;
    result = startDemodulator(&demod->core, acquisition);
    if (result == TERRDEMOD_OK) result = waitForStatus(&demod->core, STATUS_DEMOD_LOCK, TERRDEMOD_WAIT_T2_MS);
    uint8_t tuned[2] = {0, 0};  // PLP_TUNED, TUNE_INFO
    // One read of two bytes fetches both, as the registers are neighbours.
    if (result == TERRDEMOD_OK) result = readRegisters(&demod->core, PLP_TUNED, tuned, 2);
    if (result == TERRDEMOD_OK) {
        // Overwrites the caller's request with the PLP actually taken, so set plpId again before
        // reusing the record for another tune. On failure both fields keep their old values.
        tune->t2.plpId = tuned[0];
        tune->t2.status = tuned[1] != 0 ? uint8_t(TCDEMOD_T2_PLP_NOT_ON_AIR) : 0;
    }
    return result;
}

// Unlike TcDemod_Tune, this waits for lock with DVB-T as well, takes either priority stream and
// does not report which PLP was found.
int TcDemod_BlindTune(TcDemodDriver* driver, int system, uint32_t frequencyKHz, uint8_t bandwidthMHz) {
    if (driver == nullptr) return TERRDEMOD_ERROR_ARG;
    if (!ready(driver)) return TERRDEMOD_ERROR_SW_STATE;
    if ((system != TCDEMOD_SYSTEM_DVBT && system != TCDEMOD_SYSTEM_DVBT2) || !validBandwidth(bandwidthMHz) || frequencyKHz == 0) {
        return TERRDEMOD_ERROR_ARG;
    }
    TcDemodRecord* demod = driver->demod;
    int result = tuneTuner(driver, frequencyKHz, system, bandwidthMHz);
    if (result != TERRDEMOD_OK) return result;
    Acquisition acquisition{bandwidthMHz, demodSystem(system), TERRDEMOD_PROFILE_ANY, 0, true,
                            ifCodeFor(demod, system, bandwidthMHz), 0};
    result = startDemodulator(&demod->core, acquisition);
    unsigned wait = system == TCDEMOD_SYSTEM_DVBT2 ? TERRDEMOD_WAIT_T2_MS : TERRDEMOD_WAIT_T_MS;
    return result == TERRDEMOD_OK ? waitForStatus(&demod->core, STATUS_DEMOD_LOCK, wait) : result;
}

int TcDemod_WaitTsLock(TcDemodDriver* driver) {
    if (driver == nullptr || driver->demod == nullptr) return TERRDEMOD_ERROR_ARG;
    TerrDemodRecord* core = &driver->demod->core;
    int result = checkEitherRunning(core);
    if (result != TERRDEMOD_OK) return result;
    // The wait follows the system that was started last, as kept in the core record.
    unsigned wait = core->state == TERRDEMOD_STATE_ACTIVE_T2 ? TERRDEMOD_WAIT_T2_MS : TERRDEMOD_WAIT_T_MS;
    return waitForStatus(core, STATUS_TS_LOCK, wait);
}

int TcDemod_InitMerFilterT2(TcDemodRecord* demod, TcDemodMerFilter* filter) {
    if (demod == nullptr || filter == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkLocked(&demod->core, TERRDEMOD_STATE_ACTIVE_T2);
    uint8_t bytes[2] = {0, 0};
    if (result == TERRDEMOD_OK) result = readRegisters(&demod->core, MER, bytes, 2);
    if (result != TERRDEMOD_OK) return result;
    // All four places get the same first reading and the filter counts as full, so it starts at
    // the present value instead of climbing from zero. A failed read leaves the filter untouched.
    for (uint16_t& sample : filter->samples) sample = get16(bytes);
    filter->count = 4;
    return TERRDEMOD_OK;
}

int TcDemod_MonitorTsLock(TcDemodRecord* demod, int* locked) {
    if (demod == nullptr || locked == nullptr) return TERRDEMOD_ERROR_ARG;
    int result = checkEitherRunning(&demod->core);
    uint8_t status = 0;
    if (result == TERRDEMOD_OK) result = readStatus(&demod->core, status);
    // No lock is a normal answer here: the call succeeds with 0. An error means the state could
    // not be read or nothing is running.
    if (result == TERRDEMOD_OK) *locked = (status & STATUS_TS_LOCK) ? 1 : 0;
    return result;
}

int TcDemod_MonitorQuality(TcDemodRecord* demod, TcDemodMerFilter* filter, uint8_t* quality) {
    if (demod == nullptr || filter == nullptr || quality == nullptr) return TERRDEMOD_ERROR_ARG;
    TerrDemodRecord* core = &demod->core;
    int result = checkEitherRunning(core);
    // Passing the core's own state lets one check serve both systems.
    if (result == TERRDEMOD_OK) result = checkLocked(core, core->state);
    uint8_t value = 0;
    if (result == TERRDEMOD_OK) result = readRegisters(core, QUALITY, &value, 1);
    if (result == TERRDEMOD_OK && core->state == TERRDEMOD_STATE_ACTIVE_T2) {
        // The MER filter keeps the last readings; the quality goes with the lock, the filter
        // only smooths what follows.
        uint8_t bytes[2] = {0, 0};
        result = readRegisters(core, MER, bytes, 2);
        if (result == TERRDEMOD_OK) {
            // Runs from the oldest place down so that each sample is copied before it is
            // overwritten. With 10 20 30 40 and a new reading of 5 the result is 5 10 20 30, and
            // the oldest drops out.
            for (int i = 3; i > 0; --i) filter->samples[i] = filter->samples[i - 1];
            filter->samples[0] = get16(bytes);
            if (filter->count < 4) ++filter->count;
        }
    }
    // Reached with an error too when the MER read failed, and *quality then stays unwritten.
    // Readings above 100 are capped, so 130 is reported as 100.
    if (result == TERRDEMOD_OK) *quality = value > 100 ? 100 : value;
    return result;
}

int TcDemod_MonitorRfAgcT2(TcDemodRecord* demod, uint32_t* level) { return readLevel(demod, TERRDEMOD_STATE_ACTIVE_T2, RF_LEVEL, level); }

int TcDemod_MonitorIfAgcT2(TcDemodRecord* demod, uint32_t* level) { return readLevel(demod, TERRDEMOD_STATE_ACTIVE_T2, IF_AGC, level); }

int TcDemod_MonitorRfAgcT(TcDemodRecord* demod, uint32_t* level) { return readLevel(demod, TERRDEMOD_STATE_ACTIVE_T, RF_LEVEL, level); }

int TcDemod_MonitorIfAgcT(TcDemodRecord* demod, uint32_t* level) { return readLevel(demod, TERRDEMOD_STATE_ACTIVE_T, IF_AGC, level); }

// This and the next three calls check demod themselves because they form the address of its core;
// the other pointers are passed on as given.
int TcDemod_MonitorPresetT2(TcDemodRecord* demod, TerrDemodOfdmT2* preset) {
    return demod == nullptr ? int(TERRDEMOD_ERROR_ARG) : TerrDemod_MonitorOfdmT2(&demod->core, preset);
}

int TcDemod_MonitorL1PreT2(TcDemodRecord* demod, TerrDemodL1PreT2* l1Pre) {
    return demod == nullptr ? int(TERRDEMOD_ERROR_ARG) : TerrDemod_MonitorL1PreT2(&demod->core, l1Pre);
}

int TcDemod_MonitorTpsT(TcDemodRecord* demod, TerrDemodTps* tps) {
    return demod == nullptr ? int(TERRDEMOD_ERROR_ARG) : TerrDemod_MonitorTpsT(&demod->core, tps);
}

int TcDemod_MonitorDataPlpsT2(TcDemodRecord* demod, uint8_t* ids, uint8_t* count) {
    return demod == nullptr ? int(TERRDEMOD_ERROR_ARG) : TerrDemod_MonitorDataPlpsT2(&demod->core, ids, count);
}

int TcDemod_SoftReset(TcDemodRecord* demod) {
    if (demod == nullptr) return TERRDEMOD_ERROR_ARG;
    // An unknown state means TcDemod_Initialize has not completed, or that the driver was
    // finalised since.
    if (demod->core.state == TERRDEMOD_STATE_UNKNOWN) return TERRDEMOD_ERROR_SW_STATE;
    int result = writeRegister(&demod->core, SOFT_RESET, 1);
    if (result == TERRDEMOD_OK) demod->core.state = TERRDEMOD_STATE_SLEEP;
    return result;
}

int TcDemod_Cancel(TcDemodDriver* driver) {
    if (driver == nullptr || driver->demod == nullptr) return TERRDEMOD_ERROR_ARG;
    if (driver->state != TCDEMOD_DRIVER_READY) return TERRDEMOD_ERROR_SW_STATE;
    // Only the chip's register is written. The state in the core record stays as it was, so checks
    // based on the record still see the system as running.
    return writeRegister(&driver->demod->core, STATE, 0);
}

int TcDemod_Finalize(TcDemodDriver* driver) {
    if (driver == nullptr || driver->demod == nullptr) return TERRDEMOD_ERROR_ARG;
    if (driver->state != TCDEMOD_DRIVER_READY) return TERRDEMOD_ERROR_SW_STATE;
    int result = writeRegister(&driver->demod->core, STATE, 0);
    TcDemodTuner* tuner = driver->tuner;
    // The tuner is finalised only if the demodulator accepted the sleep command, so the first
    // error is the one returned.
    if (result == TERRDEMOD_OK && tuner != nullptr && tuner->finalize != nullptr && tuner->finalize(tuner) != 0) {
        result = TERRDEMOD_ERROR_TUNER;
    }
    // Both states change even after an error, so a failed call cannot simply be repeated: it would
    // return TERRDEMOD_ERROR_SW_STATE.
    driver->demod->core.state = TERRDEMOD_STATE_UNKNOWN;
    driver->state = TCDEMOD_DRIVER_FINALIZED;
    return result;
}
