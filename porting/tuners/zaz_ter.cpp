#include "porting/tuners/zaz_ter.h"

#include "platform/frontends/FrontendBoard.h"
#include "porting/tuners/mmac_demod.h"
#include "porting/tuners/upd6154x_port.h"

#include <atomic>
#include <cstring>

namespace {

const uintptr_t kHandle = 1;
const unsigned kI2cChannel = 3;
const unsigned kI2cClockHz = 100000;
const int kInitTries = 5;
const int kLockPolls = 6;
const unsigned kPollMs = 500;
const unsigned kSettleMs = 200;
const unsigned kParserBand = 0;
const unsigned kInputBand = 1;
const uint8_t kInputBandFlags[FrontendBoard::INPUT_BAND_FLAGS] = {1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0};

I2cBus* s_i2cHandle = nullptr;
ZIDAD_Semaphore s_tunerLock = nullptr;
ZIDAD_Semaphore s_tuneSemaphore = nullptr;
ZIDAD_Semaphore s_maintainSemaphore = nullptr;
ZIDAD_Semaphore s_signalSemaphore = nullptr;
int s_initialised = 0;
int s_opened = 0;
// The last lock result; tune and lock supervision write it under semaphores of their own.
std::atomic<int> tuner_locked(0);
std::atomic<int> last_tuner_locked_status(0);

class Held {
public:
    explicit Held(ZIDAD_Semaphore semaphore) : m_semaphore(semaphore) { ZIDAD_SemaphoreWait(m_semaphore); }
    ~Held() { ZIDAD_SemaphoreSignal(m_semaphore); }

private:
    ZIDAD_Semaphore m_semaphore;
};

bool isOurs(ZAZ_TunerHandle handle) { return reinterpret_cast<uintptr_t>(handle) == kHandle; }

void setLocked(int locked) {
    tuner_locked = locked;
    last_tuner_locked_status = locked;
}

// One status read for handle 1; the record's word after S is never written by the driver and
// stays 0 here.
bool readStatus(ZAZ_TunerHandle handle, MMAC_DEMOD_ReadParams* record) {
    if (!isOurs(handle)) return false;
    record->index = 0;
    return MMAC_DEMOD_Read(record) == MMAC_DEMOD_OK;
}

// The bandwidth (kHz) of each attempt a ZAZ_BandwidthMhz value gives, ending with 0; a value
// that names no bandwidth gives one attempt that only polls (~0u).
const uint32_t* bandwidthPlan(ZAZ_BandwidthMhz bandwidth) {
    static const uint32_t six[] = {6000, 0};
    static const uint32_t seven[] = {7000, 0};
    static const uint32_t eight[] = {8000, 0};
    static const uint32_t search[] = {7000, 8000, 0};
    static const uint32_t pollOnly[] = {~0u, 0};
    switch (bandwidth) {
        case ZAZ_BANDWIDTH_6MHZ: return six;
        case ZAZ_BANDWIDTH_7MHZ: return seven;
        case ZAZ_BANDWIDTH_8MHZ: return eight;
        case ZAZ_BANDWIDTH_SEARCH: return search;
        default: return pollOnly;
    }
}

// One attempt: writes the channel (unless there is no bandwidth to write), then polls the lock.
bool attempt(ZAZ_TunerHandle handle, uint32_t frequencyHz, uint32_t bandwidthKHz) {
    if (bandwidthKHz != ~0u) {
        MMAC_DEMOD_WriteParams write = {};
        write.index = 0;
        write.frequency = frequencyHz;
        write.word = 0;
        write.bandwidth = bandwidthKHz;
        write.unused[0] = 1;
        write.unused[1] = 1;
        write.unused[2] = 0;
        write.unused[5] = 5000;
        MMAC_DEMOD_Write(&write);  // its result is not looked at: the lock poll decides
    }
    MMAC_DEMOD_ReadParams read = {};
    UPD6154X_Sleep(kPollMs);
    readStatus(handle, &read);
    for (int poll = 0; poll < kLockPolls; ++poll) {
        UPD6154X_Sleep(kPollMs);
        if (readStatus(handle, &read) && read.lock == 1) return true;
    }
    return false;
}

// The level as a percentage: (17000 - 100 x) / 33, at most 100.
unsigned levelPercent(int level) {
    int value = (17000 - 100 * level) / 33;
    return unsigned(value > 100 ? 100 : value < 0 ? 0 : value);
}

}  // namespace

int zaz_ter_TunerInit(const ZAZ_TunerId*) {
    if (s_i2cHandle == nullptr) {
        I2cBus* channel = FrontendBoard::instance().i2cChannel(kI2cChannel);
        if (channel != nullptr && channel->setClockRate(kI2cClockHz) == I2cBus::I2C_OK) s_i2cHandle = channel;
    }
    if (s_tunerLock == nullptr) s_tunerLock = ZIDAD_SemaphoreCreate(1);
    upd6154x_set_bus(s_i2cHandle, s_tunerLock);
    if (s_initialised) return 1;
    if (s_tuneSemaphore == nullptr) s_tuneSemaphore = ZIDAD_SemaphoreCreate(1);
    if (s_maintainSemaphore == nullptr) s_maintainSemaphore = ZIDAD_SemaphoreCreate(1);
    if (s_signalSemaphore == nullptr) s_signalSemaphore = ZIDAD_SemaphoreCreate(1);
    for (int tries = 0; tries < kInitTries; ++tries) {
        UPD6154X_Sleep(100);
        if (MMAC_DEMOD_Initialise() == MMAC_DEMOD_OK) {
            s_initialised = 1;
            break;
        }
        UPD6154X_Sleep(100);
    }
    return 1;
}

ZAZ_TunerHandle zaz_ter_TunerOpen(TunerOpenParams* params) {
    if (params == nullptr) return nullptr;
    const bool validIndex = params->tunerId.index < 2;
    if (s_opened || !validIndex) return validIndex ? reinterpret_cast<ZAZ_TunerHandle>(kHandle) : nullptr;
    MMAC_DEMOD_OpenParams open = {0};
    if (MMAC_DEMOD_Open(&open) != MMAC_DEMOD_OK) return nullptr;
    FrontendBoard& board = FrontendBoard::instance();
    FrontendBoard::ParserBandSettings band = board.parserBandSettings(kParserBand);
    band.sourceType = FrontendBoard::SOURCE_INPUT_BAND;
    band.source = kInputBand;
    band.transportType = FrontendBoard::TRANSPORT_MPEG2_TS;
    band.allPass = false;
    board.setParserBandSettings(kParserBand, band);
    FrontendBoard::InputBandSettings input = board.inputBandSettings(kInputBand);
    memcpy(input.flags, kInputBandFlags, sizeof kInputBandFlags);
    input.packetLength = 188;
    board.setInputBandSettings(kInputBand, input);
    s_opened = 1;
    return reinterpret_cast<ZAZ_TunerHandle>(kHandle);
}

int zaz_ter_TuneTo(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    if (s_tuneSemaphore == nullptr || params == nullptr) return 0;
    Held held(s_tuneSemaphore);
    if (!isOurs(handle)) return 0;
    const uint32_t frequencyHz = params->frequency * 1000;
    for (const uint32_t* bandwidth = bandwidthPlan(params->bandwidth); *bandwidth != 0; ++bandwidth) {
        if (attempt(handle, frequencyHz, *bandwidth)) {
            UPD6154X_Sleep(kSettleMs);
            setLocked(1);
            return 1;
        }
    }
    setLocked(0);
    return 0;
}

int zaz_ter_MaintainLock(ZAZ_TunerHandle handle) {
    if (s_maintainSemaphore == nullptr) return tuner_locked;
    Held held(s_maintainSemaphore);
    MMAC_DEMOD_ReadParams read = {};
    if (readStatus(handle, &read)) setLocked(read.lock != 0 ? 1 : 0);
    return tuner_locked;
}

unsigned zaz_ter_quality(uint32_t figureQ, uint32_t wordW) {
    struct Step {
        uint32_t from;
        unsigned withW1;
        unsigned otherwise;
    };
    static const Step kSteps[] = {{89, 100, 100}, {87, 100, 72}, {84, 85, 50}, {80, 70, 30}, {74, 50, 15}, {69, 30, 0}};
    for (const Step& step : kSteps) {
        if (figureQ >= step.from) return wordW == 1 ? step.withW1 : step.otherwise;
    }
    return 0;
}

unsigned zaz_ter_strength(uint8_t level, uint32_t frequencyHz, uint32_t wordW) {
    int s = level;
    unsigned strength;
    if (frequencyHz == 786000000 && s >= 137 && s <= 162) s += 2;
    if (s >= 165 && s <= 169) {
        strength = levelPercent(s - 3);
    } else if (s >= 157 && s <= 159) {
        strength = levelPercent(160);
    } else if (s < 140 && frequencyHz == 198500000) {
        strength = levelPercent(137);
    } else if ((frequencyHz == 177500000 || frequencyHz == 474000000) && s >= 170 && s <= 172) {
        strength = levelPercent(s - 3);
    } else if (s >= 137 && s <= 170) {
        strength = levelPercent(s);
    } else {
        strength = s <= 136 ? 100 : 0;
    }
    if (wordW == 2 && frequencyHz == 666000000) {
        if (strength >= 30 && strength <= 99) strength -= 10;
    } else if ((frequencyHz == 177500000 || frequencyHz == 198500000) && strength > 87) {
        strength = 100;
    }
    return strength;
}

int zaz_ter_GetSignalInfo(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams*) {
    if (s_signalSemaphore == nullptr || signal == nullptr) return 0;
    Held held(s_signalSemaphore);
    MMAC_DEMOD_ReadParams read = {};
    if (!readStatus(handle, &read)) return 0;
    if (read.lock == 0) {
        signal->quality = 0;
        signal->strength = 0;
        return 1;
    }
    signal->quality = zaz_ter_quality(read.figureQ, read.word);
    signal->strength = zaz_ter_strength(read.strength, read.frequency, read.word);
    return 1;
}

int zaz_ter_GetTunerErrorStatus(ZAZ_TunerHandle, ZAZ_TunerError*) { return 1; }

int zaz_ter_GetTunerCapabilities(ZAZ_TunerHandle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word) {
    if (caps == nullptr) return 0;
    caps->word[1] = 0;
    caps->word[2] = ZAZ_NETWORK_DVBT;
    return 1;
}

int zaz_ter_TunerClose(ZAZ_TunerHandle) { return 1; }

int zaz_ter_TunerReset(uint32_t, uint32_t, uint32_t) { return 1; }

int zaz_ter_SetAntennaVoltage(ZAZ_Voltage) { return 1; }

void zaz_ter_SetTunerNetworkType(ZAZ_TunerHandle, ZAZ_Network) {}

int zaz_ter_GetNumPLPs(ZAZ_TunerHandle, uint16_t* count) {
    if (count != nullptr) *count = 0;
    return 0;
}

int zaz_ter_GetPLPIds(ZAZ_TunerHandle, uint8_t*, uint16_t, int) { return 0; }

int zaz_ter_SetRFModulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 0; }

int tuner_init_dvbt2_renesas_handles(TunerHandles* table) {
    memset(table, 0, sizeof *table);
    table->init = zaz_ter_TunerInit;
    table->open = zaz_ter_TunerOpen;
    table->tune_to = zaz_ter_TuneTo;
    table->maintain_lock = zaz_ter_MaintainLock;
    table->get_signal_info = zaz_ter_GetSignalInfo;
    table->get_tuner_error = zaz_ter_GetTunerErrorStatus;
    table->get_tuner_capabilities = zaz_ter_GetTunerCapabilities;
    table->close = zaz_ter_TunerClose;
    table->reset = zaz_ter_TunerReset;
    table->set_antenna_voltage = zaz_ter_SetAntennaVoltage;
    table->set_tuner_network_type = zaz_ter_SetTunerNetworkType;
    table->get_num_PLPs = zaz_ter_GetNumPLPs;
    table->get_PLP_Ids = zaz_ter_GetPLPIds;
    table->set_RF_modulator = zaz_ter_SetRFModulator;
    return 1;
}

int zaz_ter_tuner_locked(void) { return tuner_locked; }

void zaz_ter_reset_for_test(void) {
    mmac_demod_reset_for_test();
    s_initialised = 0;
    s_opened = 0;
    setLocked(0);
    s_i2cHandle = nullptr;
    upd6154x_set_bus(nullptr, s_tunerLock);
}
