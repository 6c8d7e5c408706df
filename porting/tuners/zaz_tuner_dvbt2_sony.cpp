#include "porting/tuners/zaz_tuner_dvbt2_sony.h"

#include "platform/frontends/FrontendBoard.h"
#include "porting/tuners/zaz_tuner_sony_i2c.h"
#include "porting/tuners/zaz_tuner_terrestrial.h"

#include <cstring>

namespace {

enum { TUNERS = 2 };

// I2C addresses per tuner index: the demodulator's DVB-T, DVB-C and DVB-T2 addresses.
const uint8_t DVB_DEMOD_DVBT_ADDRESS[TUNERS] = {0x6D, 0x6C};
const uint8_t DVB_DEMOD_DVBC_ADDRESS[TUNERS] = {0x6F, 0x6E};
const uint8_t DVB_DEMOD_DVBT2_ADDRESS[TUNERS] = {0x6D, 0x6C};
// The tuner behind the demodulator's gateway, the gateway's sub-address, the tuner's crystal value.
const uint8_t kTunerAddress = 0xC0;
const uint8_t kGatewaySubAddress = 9;
const uint32_t kTunerCrystal = 24;
// The IF code of a 36 MHz IF, the IF the tuner puts out, and the AGC target that goes with it.
const uint32_t kIfCode36MHz = 0xE0C7CE;
const uint16_t kAgcTarget = 1998;
// The demodulator settings, applied in this order: (setting id, value).
const int kDemodConfig[][2] = {{8, 0}, {10, 1}, {21, 1}};

Sony2820TunerContext s_contexts[TUNERS];
int s_initialised[TUNERS] = {0, 0};

// The shared I2C channel of both tuners: channel 1 at 100 kHz, with a lock of its own.
SharedTunerI2c& channel() {
    static SharedTunerI2c shared(1, 100000);
    return shared;
}

using Hooks = SonyI2cHooks<channel>;

// initSemaphore: one per index, created on first use.
ZIDAD_Semaphore initSemaphore(unsigned index) {
    static ZIDAD_Semaphore semaphores[TUNERS] = {ZIDAD_SemaphoreCreate(1), ZIDAD_SemaphoreCreate(1)};
    return semaphores[index];
}

// tune_mutex: held for the whole of every tune on either tuner, created on first use.
ZIDAD_Mutex tuneMutex() {
    static ZIDAD_Mutex tune_mutex = ZIDAD_MutexCreate();
    return tune_mutex;
}

Sony2820TunerContext* contextOf(ZAZ_TunerHandle handle) { return static_cast<Sony2820TunerContext*>(handle); }

auto dataPlps(Sony2820TunerContext* context) {
    return [context](uint8_t* ids, uint8_t* count) { return TcDemod_MonitorDataPlpsT2(&context->demod, ids, count); };
}

// One DVB-T attempt at a bandwidth: blind when searchFlag is set, else with the stream priority,
// FFT mode and guard interval of the request. 1 when locked.
int attemptDvbT(Sony2820TunerContext* context, uint8_t bandwidthMHz) {
    ZAZ_TuneToParams& request = context->lastRequest;
    int result;
    if (request.searchFlag != 0) {
        result = TcDemod_BlindTune(&context->driver, TCDEMOD_SYSTEM_DVBT, request.frequency, bandwidthMHz);
    } else {
        TcDemodTuneParams tune = {};
        tune.frequencyKHz = request.frequency;
        tune.bandwidthMHz = bandwidthMHz;
        tune.system = TCDEMOD_SYSTEM_DVBT;
        tune.t.profile = request.highPriority != 0 ? 0 : 1;
        tune.t.modeGuardGiven = 1;
        tune.t.fftMode = request.transmissionMode != 0 ? 1 : 0;
        tune.t.guard = request.guardInterval >= 1 && request.guardInterval <= 3 ? int(request.guardInterval) : 0;
        result = TcDemod_Tune(&context->driver, &tune);
    }
    if (result == TERRDEMOD_OK) result = TcDemod_WaitTsLock(&context->driver);
    if (result != TERRDEMOD_OK) return 0;
    request.isDvbT2 = 0;
    return 1;
}

// One DVB-T2 attempt at a bandwidth: the PLP asked for, then blind. 1 when locked.
int attemptDvbT2(Sony2820TunerContext* context, uint8_t bandwidthMHz) {
    ZAZ_TuneToParams& request = context->lastRequest;
    TcDemodTuneParams tune = {};
    tune.frequencyKHz = request.frequency;
    tune.bandwidthMHz = bandwidthMHz;
    tune.system = TCDEMOD_SYSTEM_DVBT2;
    tune.t2.plpGiven = 1;
    tune.t2.plpId = request.plpId;
    tune.t2.status = 0;
    if (TcDemod_Tune(&context->driver, &tune) == TERRDEMOD_OK && TcDemod_WaitTsLock(&context->driver) == TERRDEMOD_OK) {
        request.isDvbT2 = 1;
        if (tune.t2.status & TCDEMOD_T2_PLP_NOT_ON_AIR) {
            ZAZ_GetPLPIds(context, &request.plpId, 1, 0);
        } else {
            request.plpId = tune.t2.plpId;
        }
        if (TcDemod_InitMerFilterT2(&context->demod, &context->merFilter) == TERRDEMOD_OK) return 1;
    }
    // The blind tune and its wait are not looked at: the MER filter needs the lock and tells.
    TcDemod_BlindTune(&context->driver, TCDEMOD_SYSTEM_DVBT2, request.frequency, bandwidthMHz);
    TcDemod_WaitTsLock(&context->driver);
    request.isDvbT2 = 1;
    ZAZ_GetPLPIds(context, &request.plpId, 1, 0);
    return TcDemod_InitMerFilterT2(&context->demod, &context->merFilter) == TERRDEMOD_OK ? 1 : 0;
}

int attempt(void* frontEnd, bool dvbT2, uint32_t bandwidthMHz) {
    Sony2820TunerContext* context = static_cast<Sony2820TunerContext*>(frontEnd);
    return dvbT2 ? attemptDvbT2(context, uint8_t(bandwidthMHz)) : attemptDvbT(context, uint8_t(bandwidthMHz));
}

// Holds tune_mutex.
class TuneLock {
public:
    TuneLock() { ZIDAD_MutexLock(tuneMutex()); }
    ~TuneLock() { ZIDAD_MutexUnlock(tuneMutex()); }
};

// Holds an index's initialisation semaphore.
class InitLock {
public:
    explicit InitLock(unsigned index) : m_semaphore(initSemaphore(index)) { ZIDAD_SemaphoreWait(m_semaphore); }
    ~InitLock() { ZIDAD_SemaphoreSignal(m_semaphore); }

private:
    ZIDAD_Semaphore m_semaphore;
};

// Sets up one tuner, its semaphore held; 1 when ready.
int initialise(Sony2820TunerContext* context, const ZAZ_TunerId* id) {
    const unsigned index = id->index;
    channel().createLock();
    channel().attach();

    if (context->contextSemaphore != nullptr) ZIDAD_SemaphoreDestroy(context->contextSemaphore);
    memset(context, 0, sizeof *context);
    context->contextSemaphore = ZIDAD_SemaphoreCreate(1);
    context->kind = id->kind;
    context->networks = id->networks;
    context->index = index;
    context->parserBand = int(index) + 1;
    context->tunerNetworkType = ZAZ_NETWORK_TERRESTRIAL;
    context->open = 0;

    FrontendBoard::instance().setParserBand(unsigned(context->parserBand), FrontendBoard::SOURCE_INPUT_BAND, index,
                                            FrontendBoard::TRANSPORT_MPEG2_TS);
    Hooks::fillRecords(&context->demodI2c, &context->gatewayParentI2c);

    if (TcDemod_Create(DVB_DEMOD_DVBT_ADDRESS[index], DVB_DEMOD_DVBC_ADDRESS[index], DVB_DEMOD_DVBT2_ADDRESS[index],
                       &context->demodI2c, &context->demod, &context->tuner.base, &context->driver) != TERRDEMOD_OK) {
        return 0;
    }
    TcDemod_CreateGateway(&context->gatewayParentI2c, DVB_DEMOD_DVBT_ADDRESS[index], kGatewaySubAddress, &context->gatewayI2c);
    entropic_EN4020_Create(kTunerAddress, kTunerCrystal, &context->gatewayI2c, 0, nullptr, &context->tuner);
    TcDemod_MonitorChipId(&context->demod, &context->chipId);

    for (int i = 0; i < 3; ++i) context->demod.ifCode.dvbt[i] = context->demod.ifCode.dvbt2[i] = kIfCode36MHz;
    context->demod.ifCode.dvbc = kIfCode36MHz;
    context->demod.agcTarget = kAgcTarget;

    if (TcDemod_Initialize(&context->driver) != TERRDEMOD_OK) return 0;
    for (const auto& setting : kDemodConfig) {
        if (TcDemod_SetConfig(&context->demod, setting[0], setting[1]) != TERRDEMOD_OK) return 0;
    }
    return 1;
}

}  // namespace

int zaz_tuner_dvbt2_sony_init(const ZAZ_TunerId* id) {
    if (id == nullptr) return 0;
    if (id->kind == 2 && (id->networks & ~uint32_t(ZAZ_NETWORK_TERRESTRIAL)) != 0) return 0;
    if (id->index >= TUNERS) return 0;
    InitLock lock(id->index);
    if (s_initialised[id->index]) return 1;
    if (!initialise(&s_contexts[id->index], id)) return 0;
    s_initialised[id->index] = 1;
    return 1;
}

ZAZ_TunerHandle zaz_tuner_dvbt2_sony_open(TunerOpenParams* params) {
    if (params == nullptr || params->tunerId.index > 1) return nullptr;
    Sony2820TunerContext* context = &s_contexts[params->tunerId.index];
    if (context->open) return nullptr;
    context->open = 1;
    return context;
}

int zaz_tuner_dvbt2_sony_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    Sony2820TunerContext* context = contextOf(handle);
    if (context == nullptr || params == nullptr || !context->open) return 0;
    if ((params->networkType & ZAZ_NETWORK_TERRESTRIAL) == 0 || int(params->networkType) != context->tunerNetworkType) {
        return 0;
    }
    TuneLock lock;
    context->lastRequest = *params;
    return zaz_terrestrial_tune(context->lastRequest, attempt, context);
}

int zaz_tuner_dvbt2_sony_maintain_lock(ZAZ_TunerHandle handle) {
    Sony2820TunerContext* context = contextOf(handle);
    if (context == nullptr || !context->open) return 0;
    int locked = 0;
    if (TcDemod_MonitorTsLock(&context->demod, &locked) != TERRDEMOD_OK) return 0;
    if (locked == 1) return 1;
    // The lock is lost: the tuner idles until the next tune sets its channel again.
    context->tuner.base.idle(&context->tuner.base);
    return 0;
}

int zaz_tuner_dvbt2_sony_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    Sony2820TunerContext* context = contextOf(handle);
    if (context == nullptr || signal == nullptr || locked == nullptr) return 0;
    if (!context->open) {
        signal->quality = 0;
        signal->strength = 0;
        return 0;
    }
    uint8_t quality = 0;
    if (TcDemod_MonitorQuality(&context->demod, &context->merFilter, &quality) != TERRDEMOD_OK) return 0;
    signal->quality = quality;
    signal->strength = quality;
    int result = context->lastRequest.isDvbT2 == 1 ? getSingnalInfoDVBT2(context, signal, locked)
                                                   : getSingnalInfoDVBT(context, signal, locked);
    uint32_t level = 0;
    context->tuner.base.rssi(&context->tuner.base, &level);
    signal->strength = level;
    return result;
}

int getSingnalInfoDVBT2(Sony2820TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    uint32_t rfAgc = 0, ifAgc = 0;
    if (TcDemod_MonitorRfAgcT2(&context->demod, &rfAgc) != TERRDEMOD_OK ||
        TcDemod_MonitorIfAgcT2(&context->demod, &ifAgc) != TERRDEMOD_OK) {
        return 0;
    }
    signal->strength = zaz_terrestrial_signal_strength(ifAgc, rfAgc);
    TcDemodRecord* demod = &context->demod;
    return zaz_terrestrial_report_t2(
        context, context->lastRequest, [demod](TerrDemodOfdmT2* preset) { return TcDemod_MonitorPresetT2(demod, preset); },
        [demod](TerrDemodL1PreT2* l1Pre) { return TcDemod_MonitorL1PreT2(demod, l1Pre); },
        [](uint8_t miso) { return miso <= 2 ? miso + 1u : 0u; }, locked);
}

int getSingnalInfoDVBT(Sony2820TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    uint32_t rfAgc = 0, ifAgc = 0;
    if (TcDemod_MonitorRfAgcT(&context->demod, &rfAgc) != TERRDEMOD_OK ||
        TcDemod_MonitorIfAgcT(&context->demod, &ifAgc) != TERRDEMOD_OK) {
        return 0;
    }
    signal->strength = zaz_terrestrial_signal_strength(ifAgc, rfAgc);
    TcDemodRecord* demod = &context->demod;
    return zaz_terrestrial_report_t(context->lastRequest, [demod](TerrDemodTps* tps) { return TcDemod_MonitorTpsT(demod, tps); },
                                    locked);
}

int sony_to_zaz_ts_info(const TerrDemodTps* tps, ZAZ_TuneToParams* params) {
    if (tps == nullptr || params == nullptr) return 0;
    zaz_terrestrial_tps_to_params(*tps, params);
    return 1;
}

int zaz_tuner_dvbt2_sony_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error) {
    if (handle == nullptr || error == nullptr) return 0;
    *error = ZAZ_TUNER_NO_ERROR;
    return 1;
}

int zaz_tuner_dvbt2_sony_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word) {
    return handle != nullptr && caps != nullptr ? 1 : 0;
}

int zaz_tuner_dvbt2_sony_close(ZAZ_TunerHandle handle) {
    Sony2820TunerContext* context = contextOf(handle);
    if (context == nullptr) return 0;
    context->open = 0;
    // The shared I2C handle stays: the other tuner and a later open go on using it.
    ZIDAD_Semaphore lock = channel().createLock();
    ZIDAD_SemaphoreWait(lock);
    ZIDAD_SemaphoreSignal(lock);
    return 1;
}

// Finalises the kit of an initialised index. The index is then marked uninitialised, so that the
// next init creates and initialises it again: a finalised kit tunes nothing until then.
int zaz_tuner_dvbt2_sony_reset(uint32_t, uint32_t, uint32_t index) {
    if (index >= TUNERS) return 0;
    InitLock lock(index);
    if (!s_initialised[index]) return 0;
    Sony2820TunerContext* context = &s_contexts[index];
    int result = TcDemod_SoftReset(&context->demod);
    if (result == TERRDEMOD_OK) result = TcDemod_Cancel(&context->driver);
    if (result == TERRDEMOD_OK) result = TcDemod_Finalize(&context->driver);
    s_initialised[index] = 0;
    return result == TERRDEMOD_OK ? 1 : 0;
}

int zaz_tuner_dvbt2_sony_set_antenna_voltage(ZAZ_Voltage) { return 1; }

void zaz_tuner_dvbt2_sony_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network) {
    Sony2820TunerContext* context = contextOf(handle);
    if (context != nullptr) context->tunerNetworkType = int(network);
}

int zaz_tuner_dvbt2_sony_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count) {
    Sony2820TunerContext* context = contextOf(handle);
    if (context == nullptr || count == nullptr) return 0;
    return zaz_terrestrial_get_num_plps(context->open != 0, dataPlps(context), count);
}

int zaz_tuner_dvbt2_sony_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int) {
    Sony2820TunerContext* context = contextOf(handle);
    if (context == nullptr || ids == nullptr) return 0xFFFF;
    return zaz_terrestrial_get_plp_ids(context->open != 0, dataPlps(context), ids, capacity);
}

int zaz_tuner_dvbt2_sony_set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 0; }

int tuner_init_dvbt2_sony_handles(TunerHandles* table) {
    memset(table, 0, sizeof *table);
    table->init = zaz_tuner_dvbt2_sony_init;
    table->open = zaz_tuner_dvbt2_sony_open;
    table->tune_to = zaz_tuner_dvbt2_sony_tune_to;
    table->maintain_lock = zaz_tuner_dvbt2_sony_maintain_lock;
    table->get_signal_info = zaz_tuner_dvbt2_sony_get_signal_info;
    table->get_tuner_error = zaz_tuner_dvbt2_sony_get_tuner_error;
    table->get_tuner_capabilities = zaz_tuner_dvbt2_sony_get_tuner_capabilities;
    table->close = zaz_tuner_dvbt2_sony_close;
    table->reset = zaz_tuner_dvbt2_sony_reset;
    table->set_antenna_voltage = zaz_tuner_dvbt2_sony_set_antenna_voltage;
    table->set_tuner_network_type = zaz_tuner_dvbt2_sony_set_tuner_network_type;
    table->get_num_PLPs = zaz_tuner_dvbt2_sony_get_num_PLPs;
    table->get_PLP_Ids = zaz_tuner_dvbt2_sony_get_PLP_Ids;
    table->set_RF_modulator = zaz_tuner_dvbt2_sony_set_RF_modulator;
    return 1;
}

void zaz_tuner_dvbt2_sony_reset_for_test(void) {
    for (unsigned index = 0; index < TUNERS; ++index) {
        InitLock lock(index);
        Sony2820TunerContext* context = &s_contexts[index];
        if (context->contextSemaphore != nullptr) ZIDAD_SemaphoreDestroy(context->contextSemaphore);
        memset(context, 0, sizeof *context);
        s_initialised[index] = 0;
    }
    channel().detach();
}
