#include "platform/frontends/SatDemodKit.h"

#include "platform/frontends/SatelliteDemodulator.h"
#include "platform/frontends/SatelliteTuner.h"

#include <atomic>
#include <cstring>

namespace {

using namespace SatDemodRegister;

std::atomic<const SatKitHooks*> s_hooks(nullptr);

const unsigned kTunerLockPolls = 10;
const unsigned kTunerLockPollMs = 1;
const unsigned kFirmwareStartPolls = 10;
const unsigned kFirmwareStartPollMs = 1;
const uint32_t kWideWindowKHz = 7000;
const uint32_t kNarrowWindowKHz = 4000;
const int kSnrFullScaleTenths = 160;  // 16 dB: quality 100

const SatKitHooks* hooks() { return s_hooks.load(); }

int setDemod(uint8_t reg, uint8_t value) { return hooks()->setDemodRegister(reg, value); }
int getDemod(uint8_t reg, uint8_t* value) { return hooks()->getDemodRegister(reg, value); }
int setTuner(uint8_t reg, uint8_t value) { return hooks()->setTunerRegister(reg, value); }
int getTuner(uint8_t reg, uint8_t* value) { return hooks()->getTunerRegister(reg, value); }

// Writes consecutive registers of the demodulator, high byte first; stops at the first failure.
int setDemodWord(uint8_t reg, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        int result = setDemod(uint8_t(reg + i), uint8_t(value >> (8 * (bytes - 1 - i))));
        if (result != 0) return result;
    }
    return SATKIT_OK;
}

int getDemodWord(uint8_t reg, uint32_t* value, int bytes) {
    *value = 0;
    for (int i = 0; i < bytes; ++i) {
        uint8_t byte = 0;
        int result = getDemod(uint8_t(reg + i), &byte);
        if (result != 0) return result;
        *value = (*value << 8) | byte;
    }
    return SATKIT_OK;
}

// The tuner: awake, then its frequency and a tune, waiting for the synthesiser.
int tunerInit() {
    uint8_t id = 0;
    int result = getTuner(SatTunerRegister::CHIP_ID, &id);
    if (result != 0) return result;
    if (id != SatelliteTuner::CHIP_ID_VALUE) return SATKIT_ERROR;
    result = setTuner(SatTunerRegister::SOFT_RESET, 1);
    return result != 0 ? result : setTuner(SatTunerRegister::POWER, 0);
}

int tunerTune(uint32_t frequencyKHz) {
    for (int i = 0; i < 3; ++i) {
        int result = setTuner(uint8_t(SatTunerRegister::FREQUENCY + i), uint8_t(frequencyKHz >> (16 - 8 * i)));
        if (result != 0) return result;
    }
    int result = setTuner(SatTunerRegister::TUNE, 1);
    if (result != 0) return result;
    for (unsigned poll = 0; poll < kTunerLockPolls; ++poll) {
        uint8_t status = 0;
        result = getTuner(SatTunerRegister::LOCK_STATUS, &status);
        if (result != 0) return result;
        if (status & 1) return SATKIT_OK;
        hooks()->sleep(kTunerLockPollMs);
    }
    return SATKIT_ERROR;
}

int downloadFirmware(uint8_t revision) {
    uint8_t image[SATKIT_FIRMWARE_SIZE];
    SatKit_FirmwareImage(revision, image);
    int result = setDemod(FIRMWARE_CONTROL, FIRMWARE_DOWNLOAD);
    for (unsigned offset = 0; result == 0 && offset < SATKIT_FIRMWARE_SIZE; offset += SATKIT_FIRMWARE_BLOCK) {
        result = hooks()->writeFirmwareBlock(image + offset);
    }
    if (result == 0) result = setDemod(FIRMWARE_CONTROL, FIRMWARE_RUN);
    for (unsigned poll = 0; result == 0 && poll < kFirmwareStartPolls; ++poll) {
        uint8_t status = 0;
        result = getDemod(FIRMWARE_STATUS, &status);
        if (result == 0 && (status & 1)) return SATKIT_OK;
        hooks()->sleep(kFirmwareStartPollMs);
    }
    return result != 0 ? result : SATKIT_ERROR;
}

}  // namespace

void SatKit_SetHooks(const SatKitHooks* hooks) { s_hooks.store(hooks); }

void SatKit_FirmwareImage(uint8_t revision, uint8_t* image) {
    memcpy(image, SatelliteDemodulator::FIRMWARE_MAGIC, 4);
    image[4] = revision;
    uint32_t seed = 0x5EED0000u + revision;
    for (unsigned i = 5; i < SATKIT_FIRMWARE_SIZE - 2; ++i) {
        seed = seed * 1103515245u + 12345u;
        image[i] = uint8_t(seed >> 16);
    }
    uint16_t sum = 0;
    for (unsigned i = 0; i < SATKIT_FIRMWARE_SIZE - 2; ++i) sum = uint16_t(sum + image[i]);
    image[SATKIT_FIRMWARE_SIZE - 2] = uint8_t(sum >> 8);
    image[SATKIT_FIRMWARE_SIZE - 1] = uint8_t(sum);
}

int SatKit_Init(void) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    uint8_t id = 0, revision = 0;
    int result = getDemod(CHIP_ID, &id);
    if (result != 0) return result;
    if (id != SatelliteDemodulator::CHIP_ID_VALUE) return SATKIT_ERROR;
    if ((result = setDemod(CONTROL, CONTROL_RESET)) != 0) return result;
    if ((result = getDemod(REVISION, &revision)) != 0) return result;
    if ((result = tunerInit()) != 0) return result;
    if ((result = downloadFirmware(revision)) != 0) return result;
    return setDemod(CONTROL, 0);
}

int SatKit_Connect(uint32_t ifKHz, uint32_t symbolRateKsps, int type, int window) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    if (ifKHz == 0 || symbolRateKsps == 0 || symbolRateKsps > 0xFFFFFF || window < 0 || window > 2 ||
        type < SATKIT_CONNECT_DVBS || type > SATKIT_CONNECT_AUTO) {
        return SATKIT_ERROR_ARGUMENT;
    }
    int result = tunerTune(ifKHz);
    if (result != 0) return result;
    if ((result = setDemodWord(SYMBOL_RATE, symbolRateKsps, 3)) != 0) return result;
    if ((result = setDemodWord(SEARCH_RANGE, window == 2 ? kNarrowWindowKHz : kWideWindowKHz, 2)) != 0) return result;
    if ((result = setDemod(STANDARD_SOUGHT, uint8_t(type))) != 0) return result;
    return setDemod(ACQUIRE, 1);
}

int SatKit_GetLockState(int* state) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    if (state == nullptr) return SATKIT_ERROR_ARGUMENT;
    uint8_t status = 0;
    int result = getDemod(STATUS, &status);
    if (result != 0) return result;
    *state = (status & STATUS_FEC) ? SATKIT_STATE_LOCKED : (status & STATUS_ACQUIRING) ? SATKIT_STATE_UNDECIDED : SATKIT_STATE_FAILED;
    return SATKIT_OK;
}

int SatKit_GetQuality(int* quality) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    if (quality == nullptr) return SATKIT_ERROR_ARGUMENT;
    uint32_t snr = 0;
    int result = getDemodWord(SNR, &snr, 2);
    if (result != 0) return result;
    int value = int(snr) * 100 / kSnrFullScaleTenths;
    *quality = value > 99 ? 99 : value;
    return SATKIT_OK;
}

int SatKit_GetChannelInfo(SatKitChannelInfo* info) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    if (info == nullptr) return SATKIT_ERROR_ARGUMENT;
    uint8_t modulation = 0, codeRate = 0, standard = 0;
    int result = getDemod(MODULATION, &modulation);
    if (result == 0) result = getDemod(CODE_RATE, &codeRate);
    if (result == 0) result = getDemod(STANDARD, &standard);
    if (result != 0) return result;
    *info = SatKitChannelInfo{modulation, codeRate <= 12 ? codeRate : 0, standard};
    return SATKIT_OK;
}

int SatKit_GetSignalStrength(void) {
    if (hooks() == nullptr) return 0;
    uint8_t high = 0, low = 0;
    if (getTuner(SatTunerRegister::GAIN, &high) != 0 || getTuner(SatTunerRegister::GAIN + 1, &low) != 0) return 0;
    const uint32_t gain = (uint32_t(high) << 8) | low;
    return int((0xFFFFu - gain) * 100 / 0xFFFFu);
}

int SatKit_SetLnb(int on, int tone, int volts18, int mode) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    if (mode != 1) return SATKIT_ERROR_ARGUMENT;
    hooks()->lnbPower(on ? 1 : 0);
    hooks()->lnbVoltage(volts18 ? 18 : 13);
    hooks()->lnbTone(tone ? 1 : 0);
    return setDemod(LNB_LINES, uint8_t((on ? 1 : 0) | (volts18 ? 2 : 0) | (tone ? 4 : 0)));
}

int SatKit_SendDiseqc(SatKitDiseqcMessage* message) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    if (message == nullptr || message->size == 0) return SATKIT_ERROR_ARGUMENT;
    if (message->size > SATKIT_DISEQC_MAX) return SATKIT_ERROR_MESSAGE_LENGTH;
    int result = 0;
    for (unsigned i = 0; result == 0 && i < message->size; ++i) result = setDemod(uint8_t(DISEQC_DATA + i), message->data[i]);
    if (result != 0) return result;
    const uint8_t control = uint8_t(message->size | (message->envelopeMode ? DISEQC_ENVELOPE : 0) |
                                    (message->replyWanted ? DISEQC_REPLY : 0) | DISEQC_START);
    if ((result = setDemod(DISEQC_CONTROL, control)) != 0) return result;
    for (unsigned waited = 0;; waited += SATKIT_DISEQC_POLL_MS) {
        uint8_t busy = 1;
        if ((result = getDemod(DISEQC_STATUS, &busy)) != 0) return result;
        if ((busy & 1) == 0) return SATKIT_OK;
        if (waited >= SATKIT_DISEQC_WAIT_MS) return SATKIT_ERROR_TIMEOUT;
        hooks()->sleep(SATKIT_DISEQC_POLL_MS);
    }
}

int SatKit_WakeUp(void) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    uint8_t control = 0;
    int result = getDemod(CONTROL, &control);
    if (result == 0) result = setDemod(CONTROL, uint8_t(control & ~CONTROL_SLEEP));
    return result == 0 ? setTuner(SatTunerRegister::POWER, 0) : result;
}

int SatKit_Sleep(void) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    int result = setTuner(SatTunerRegister::POWER, 1);
    uint8_t control = 0;
    if (result == 0) result = getDemod(CONTROL, &control);
    return result == 0 ? setDemod(CONTROL, uint8_t(control | CONTROL_SLEEP)) : result;
}

int SatKit_SetHighZ(int on) {
    if (hooks() == nullptr) return SATKIT_ERROR_NO_HOOKS;
    uint8_t control = 0;
    int result = getDemod(CONTROL, &control);
    if (result != 0) return result;
    return setDemod(CONTROL, uint8_t(on ? (control | CONTROL_HIGH_Z) : (control & ~CONTROL_HIGH_Z)));
}
