/*
 * Turns the kit's calls into single-register transfers over the installed bus hooks. Each
 * operation checks its arguments before touching the bus, packs them into bytes in register order
 * and passes on the first error. The only state here is the hook table; the device's settings live
 * in the chip. A channel locks on the SiliconTuner model only after SiTuner_OverwriteDefaults()
 * and SiTuner_ConfigureMode(), and a soft reset undoes both.
 */
#include "platform/frontends/SiTunerKit.h"

#include "platform/frontends/SiliconTuner.h"

#include <mutex>

namespace {

using namespace SiTunerRegister;

const uint8_t kKitVersion[4] = {2, 1, 10, 0};

std::mutex s_hooksMutex;  // guards s_hooks
SiTunerBusHooks s_hooks = {nullptr, nullptr, nullptr};

// Returns a copy, so the mutex is not held during a bus transfer and a slow hook does not block
// the installation of others.
SiTunerBusHooks hooks() {
    std::lock_guard<std::mutex> lock(s_hooksMutex);
    return s_hooks;
}

// Any nonzero result of the hook becomes SITUNER_FAILED; the hook's own code is not passed on.
int writeRegister(uint8_t device, uint8_t reg, uint8_t value) {
    SiTunerBusHooks bus = hooks();
    if (bus.writeRegister == nullptr) return SITUNER_NOT_READY;
    return bus.writeRegister(device, reg, value) == 0 ? SITUNER_OK : SITUNER_FAILED;
}

int readRegister(uint8_t device, uint8_t reg, uint8_t* value) {
    SiTunerBusHooks bus = hooks();
    if (bus.readRegister == nullptr) return SITUNER_NOT_READY;
    return bus.readRegister(device, reg, value) == 0 ? SITUNER_OK : SITUNER_FAILED;
}

// Writes consecutive registers one by one, stopping at the first failure.
int writeRegisters(uint8_t device, uint8_t first, const uint8_t* values, unsigned count) {
    // Registers written before a failure keep their new values; nothing is rolled back.
    for (unsigned i = 0; i < count; ++i) {
        int result = writeRegister(device, uint8_t(first + i), values[i]);
        if (result != SITUNER_OK) return result;
    }
    return SITUNER_OK;
}

}  // namespace

void SiTuner_InstallBusHooks(const SiTunerBusHooks* installed) {
    std::lock_guard<std::mutex> lock(s_hooksMutex);
    // Null removes the hooks, after which register operations return SITUNER_NOT_READY.
    s_hooks = installed != nullptr ? *installed : SiTunerBusHooks{nullptr, nullptr, nullptr};
}

// The SiliconTuner model resets only on exactly 0xFF; other values are ignored.
int SiTuner_SoftReset(uint8_t device) { return writeRegister(device, SOFT_RESET, 0xFF); }

int SiTuner_OverwriteDefaults(uint8_t device, uint8_t singleSupply) {
    if (singleSupply > 1) return SITUNER_INVALID;
    // Bit 7 marks the defaults as loaded, and tuning does not lock without it; a single supply
    // gives 0x81.
    return writeRegister(device, SUPPLY, uint8_t(0x80 | singleSupply));
}

int SiTuner_ConfigureXtal(uint8_t device, const SiTunerXtal* xtal) {
    if (xtal == nullptr || xtal->frequency > 1 || xtal->capacitance > 31) return SITUNER_INVALID;
    // The order of this array is the register layout from XTAL on, so a moved entry would land in
    // another register.
    const uint8_t values[] = {xtal->frequency,     xtal->capacitance, xtal->clockOutEnable, xtal->clockOutDivider,
                              xtal->clockOutDrive, xtal->singleSupply, xtal->sharing};
    return writeRegisters(device, XTAL, values, sizeof values);
}

int SiTuner_ConfigureIfOut(uint8_t device, const SiTunerIfOut* ifOut) {
    if (ifOut == nullptr || ifOut->gainLevel > 15) return SITUNER_INVALID;
    // The 16-bit frequency goes high byte first: 5000 kHz is sent as 0x13, 0x88.
    const uint8_t values[] = {ifOut->frequency,      ifOut->manual,    uint8_t(ifOut->manualKHz >> 8),
                              uint8_t(ifOut->manualKHz), ifOut->gainLevel, ifOut->inversion};
    return writeRegisters(device, IF_OUT, values, sizeof values);
}

int SiTuner_ConfigureAgc(uint8_t device, const SiTunerAgc* agc) {
    if (agc == nullptr || agc->type > 1) return SITUNER_INVALID;
    const uint8_t values[] = {agc->setPoint, agc->polarityInverted, agc->type};
    return writeRegisters(device, AGC, values, sizeof values);
}

int SiTuner_ConfigureMode(uint8_t device, const SiTunerMode* mode) {
    // Signal mode 0 is refused because the chip model takes it as no mode set and would not lock.
    if (mode == nullptr || mode->signalMode == 0 || mode->ifKHz == 0 || mode->ifGainLevel > 15) return SITUNER_INVALID;
    const uint8_t values[] = {mode->signalMode, mode->xtalFrequency, uint8_t(mode->ifKHz >> 8), uint8_t(mode->ifKHz),
                              mode->ifGainLevel};
    return writeRegisters(device, MODE_SIGNAL, values, sizeof values);
}

// The chip fields are filled even when the identifier is the wrong one; kitVersion is filled only
// on success.
int SiTuner_ReadVersion(uint8_t device, SiTunerVersion* version) {
    if (version == nullptr) return SITUNER_INVALID;
    int result = readRegister(device, CHIP_ID, &version->chipId);
    if (result == SITUNER_OK) result = readRegister(device, CHIP_VERSION, &version->chipVersion);
    if (result != SITUNER_OK) return result;
    if (version->chipId != SiliconTuner::CHIP_ID_VALUE) return SITUNER_FAILED;
    for (int i = 0; i < 4; ++i) version->kitVersion[i] = kKitVersion[i];
    return SITUNER_OK;
}

int SiTuner_TuneChannel(uint8_t device, const SiTunerChannel* channel) {
    if (channel == nullptr || channel->bandwidthCode < 0x20 || channel->bandwidthCode > 0x22) return SITUNER_INVALID;
    uint32_t khz = channel->frequencyHz / 1000;
    if (khz < SiliconTuner::LOWEST_KHZ || khz > SiliconTuner::HIGHEST_KHZ) return SITUNER_INVALID;
    // Writing 0 first drops the old lock, so the chip does not report it while the channel
    // registers are half changed. Writing 1 comes last, since the chip reads those registers at
    // that moment. After a failure in between, the chip stays unlocked.
    int result = writeRegister(device, START_TUNE, 0);
    // The frequency goes in Hz, high byte first: 474000000 is sent as 1C 40 AA 80.
    const uint8_t values[] = {uint8_t(channel->frequencyHz >> 24), uint8_t(channel->frequencyHz >> 16),
                              uint8_t(channel->frequencyHz >> 8),  uint8_t(channel->frequencyHz),
                              channel->tuneType, channel->bandwidthCode, channel->signalMode, channel->xtalFrequency};
    if (result == SITUNER_OK) result = writeRegisters(device, RF_FREQUENCY, values, sizeof values);
    if (result == SITUNER_OK) result = writeRegister(device, START_TUNE, 1);
    return result;
}

int SiTuner_ReadLockStatus(uint8_t device, uint8_t* rfLocked, uint8_t* referenceLocked) {
    if (rfLocked == nullptr || referenceLocked == nullptr) return SITUNER_INVALID;
    uint8_t status = 0;
    // Reads into a local first, so the caller's values change only on success. A status of 2 means
    // the reference is locked but the channel is not.
    int result = readRegister(device, LOCK_STATUS, &status);
    if (result != SITUNER_OK) return result;
    *rfLocked = status & 1;
    *referenceLocked = (status >> 1) & 1;
    return SITUNER_OK;
}

int SiTuner_ReadRxPower(uint8_t device, int16_t* power) {
    if (power == nullptr) return SITUNER_INVALID;
    uint8_t high = 0, low = 0;
    int result = readRegister(device, RX_POWER, &high);
    if (result == SITUNER_OK) result = readRegister(device, uint8_t(RX_POWER + 1), &low);
    // The two bytes form a signed number: E8 90 is -6000, that is -60 dBm.
    if (result == SITUNER_OK) *power = int16_t(uint16_t((high << 8) | low));
    return result;
}
