/*
 * Runs two demodulator and tuner pairs behind the function table filled near the end. Init brings
 * a pair up once, open hands out a pointer into s_contexts as the handle, and tune_to copies the
 * request into the context and lets the shared terrestrial strategy call back into attempt. A
 * successful attempt records in lastRequest which system locked, and the lock check and signal
 * report pick their DVB-T or DVB-T2 reads by that flag. A semaphore per index guards
 * initialisation, and one mutex serialises tunes on both tuners.
 */
#include "porting/tuners/zaz_tuner_dvbt2_sony2837.h"

#include "platform/frontends/FrontendBoard.h"
#include "porting/tuners/zaz_tuner_sony2837_i2c.h"
#include "porting/tuners/zaz_tuner_terrestrial.h"

#include <cstring>
#include <mutex>

namespace {

// Sizes every per-index table here. Raising it also needs a new entry in both address tables and
// in the semaphore initialiser, where a missing one would be null, and a new bound in open, which
// is written there as a literal 1.
enum { TUNERS = 2 };

// I2C addresses per tuner index: the demodulator's as the kit takes it, the tuner's device address.
const uint8_t SONY_DVB_CXD2837_DVBT_ADDRESS[TUNERS] = {0xD8, 0xDA};
const uint8_t MXL_TUNER_DVBT_ADDRESS[TUNERS] = {0x60, 0x63};

// The IF code for a 6 MHz IF, the IF the silicon tuner puts out.
const uint32_t kIfCode6MHz = 0x2576A2;
// The demodulator settings, applied in this order: (setting id, value).
const int kDemodConfig[][2] = {{0, 0}, {18, 0}, {19, 2}, {1, 0}, {8, 1}, {17, 1}, {6, 1}, {7, 0}, {21, 1}, {13, 0}};
const unsigned kFrontEndGpioPin = 0x40009;
const uint32_t kCrystalOption = 1;
const uint32_t kTunerCreateValue = 41;

// Handles point into this static array, so a handle stays a valid non-null pointer after close.
// That is why the slots test the open flag and not just the pointer.
Sony2837TunerContext s_contexts[TUNERS];
// Read and written only while holding the init semaphore of the same index.
int s_initialised[TUNERS] = {0, 0};

// Separate from the init semaphores because those are per index, while the GPIO is shared: two
// tuners initialising at once hold different semaphores.
std::mutex s_gpioMutex;  // guards s_gpioSet
bool s_gpioSet = false;

// initSemaphore_2837: one per index, created on first use.
ZIDAD_Semaphore initSemaphore(unsigned index) {
    // The first call creates both semaphores, whichever index it asks for. The initial count of 1
    // lets one holder in at a time, so each works as a lock.
    static ZIDAD_Semaphore initSemaphore_2837[TUNERS] = {ZIDAD_SemaphoreCreate(1), ZIDAD_SemaphoreCreate(1)};
    return initSemaphore_2837[index];
}

// tune_mutex_2837: held for the whole of every tune on either tuner, created on first use.
ZIDAD_Mutex tuneMutex() {
    static ZIDAD_Mutex tune_mutex_2837 = ZIDAD_MutexCreate();
    return tune_mutex_2837;
}

Sony2837TunerContext* contextOf(ZAZ_TunerHandle handle) { return static_cast<Sony2837TunerContext*>(handle); }

// Reads the data PLPs on air through the kit.
auto dataPlps(Sony2837TunerContext* context) {
    // Gives back a callable, so the demodulator is read only when the shared PLP helper invokes
    // it. It captures the context pointer, not a copy.
    return [context](uint8_t* ids, uint8_t* count) { return TerrDemod_MonitorDataPlpsT2(&context->demod, ids, count); };
}

// On the first initialisation in the process: the front ends' GPIO low, then high.
void setFrontEndGpioOnce() {
    std::lock_guard<std::mutex> lock(s_gpioMutex);
    if (s_gpioSet) return;
    // Set before the pin is opened, so there is one try: a null pin is not asked for again until
    // the test reset clears the flag.
    s_gpioSet = true;
    BoardGpio* gpio = FrontendBoard::instance().openGpio(kFrontEndGpioPin, 0);
    if (gpio != nullptr) {
        gpio->configure(BoardGpio::MODE_OUTPUT_PUSH_PULL, 0, 0);
        gpio->setValue(1);
    }
}

// One DVB-T attempt at a bandwidth: blind when searchFlag is set, else with the stream priority
// asked for. 1 when locked.
int attemptDvbT(Sony2837TunerContext* context, uint32_t bandwidthMHz) {
    // A reference, not a copy: what is written here lands in the same lastRequest that the tune
    // strategy was given.
    ZAZ_TuneToParams& request = context->lastRequest;
    int result;
    if (request.searchFlag != 0) {
        int systemTuned = 0, profileTuned = 0;
        result = TerrDemod_BlindTune(&context->integration, request.frequency, bandwidthMHz, TERRDEMOD_SYSTEM_DVBT,
                                     TERRDEMOD_PROFILE_ANY, &systemTuned, &profileTuned);
        if (result == TERRDEMOD_OK) result = TerrDemod_WaitTsLockT(&context->integration);
    } else {
        TerrDemodTuneT tune = {request.frequency, bandwidthMHz,
                               request.highPriority != 0 ? TERRDEMOD_PROFILE_HP : TERRDEMOD_PROFILE_LP};
        result = TerrDemod_TuneT(&context->integration, &tune);
        if (result == TERRDEMOD_OK) result = TerrDemod_WaitTsLockT(&context->integration);
        uint8_t sync = 0, tsLock = 0, unlockDetected = 0;
        if (result == TERRDEMOD_OK) result = TerrDemod_MonitorSyncStatT(&context->demod, &sync, &tsLock, &unlockDetected);
    }
    if (result != TERRDEMOD_OK) return 0;
    // Written only after lock, so a failed attempt leaves the flag as it was. It later steers
    // maintain_lock and get_signal_info.
    request.isDvbT2 = 0;
    return 1;
}

// One DVB-T2 attempt at a bandwidth: the PLP asked for first, then blind. 1 when locked.
int attemptDvbT2(Sony2837TunerContext* context, uint32_t bandwidthMHz) {
    ZAZ_TuneToParams& request = context->lastRequest;
    // The kit gets the tune record by address and its tuneInfo and dataPlpId are read back below,
    // so the record has to outlive the wait for lock.
    TerrDemodTuneT2 tune = {request.frequency, bandwidthMHz, request.plpId, 0, 0};
    if (TerrDemod_TuneT2(&context->integration, &tune) == TERRDEMOD_OK &&
        TerrDemod_WaitTsLockT2(&context->integration, 0) == TERRDEMOD_OK) {
        request.isDvbT2 = 1;
        // With tuneInfo 0 the PLP the kit put in the record is kept. Otherwise the id asked for
        // cannot be taken as the one in use, and the PLP list is queried with room for a single
        // id, which replaces it.
        if (tune.tuneInfo == 0) {
            request.plpId = tune.dataPlpId;
        } else {
            ZAZ_GetPLPIds(context, &request.plpId, 1, 0);
        }
        return 1;
    }
    // Reached when either the directed tune or its wait for lock failed. The blind tune takes no
    // PLP id, so after lock the id has to come from the PLP list.
    int systemTuned = 0, profileTuned = 0;
    if (TerrDemod_BlindTune(&context->integration, request.frequency, bandwidthMHz, TERRDEMOD_SYSTEM_DVBT2, 0,
                            &systemTuned, &profileTuned) == TERRDEMOD_OK &&
        TerrDemod_WaitTsLockT2(&context->integration, 0) == TERRDEMOD_OK) {
        request.isDvbT2 = 1;
        ZAZ_GetPLPIds(context, &request.plpId, 1, 0);
        return 1;
    }
    return 0;
}

// One attempt of the tune strategy. 1 when locked.
int attempt(void* frontEnd, bool dvbT2, uint32_t bandwidthMHz) {
    // The strategy passes back the pointer that tune_to gave it, so the cast holds only as long as
    // tune_to passes a Sony2837TunerContext.
    Sony2837TunerContext* context = static_cast<Sony2837TunerContext*>(frontEnd);
    return dvbT2 ? attemptDvbT2(context, bandwidthMHz) : attemptDvbT(context, bandwidthMHz);
}

// Holds tune_mutex_2837.
class TuneLock {
public:
    // Tied to scope, so the mutex is released on every return from tune_to.
    TuneLock() { ZIDAD_MutexLock(tuneMutex()); }
    ~TuneLock() { ZIDAD_MutexUnlock(tuneMutex()); }
};

}  // namespace

// Brings up one tuner and returns 1, or 1 at once if that index is already up. The initialised
// flag is set only after the last step, so a call after a failure repeats the whole sequence. Each
// return past the wait must signal the semaphore, or the next init of that index would block for
// good.
int zaz_tuner_dvbt2_sony2837_init(const ZAZ_TunerId* id) {
    setFrontEndGpioOnce();
    if (id == nullptr) return 0;
    // For kind 2 no network bit outside the terrestrial mask may be set. With the mask 0x11,
    // networks 0x11 passes, while 0x13 leaves 0x02 and is refused. Other kinds are not checked.
    if (id->kind == 2 && (id->networks & ~uint32_t(ZAZ_NETWORK_TERRESTRIAL)) != 0) return 0;
    if (id->index >= TUNERS) return 0;

    const unsigned index = id->index;
    ZIDAD_Semaphore semaphore = initSemaphore(index);
    ZIDAD_SemaphoreWait(semaphore);
    if (s_initialised[index]) {
        ZIDAD_SemaphoreSignal(semaphore);
        return 1;
    }

    sony2837_create_tuner_lock();
    sony2837_attach_i2c_handle();

    Sony2837TunerContext* context = &s_contexts[index];
    // An earlier attempt that failed may have left a semaphore here. It must be destroyed before
    // the memset wipes the only pointer to it.
    if (context->contextSemaphore != nullptr) ZIDAD_SemaphoreDestroy(context->contextSemaphore);
    memset(context, 0, sizeof *context);
    context->contextSemaphore = ZIDAD_SemaphoreCreate(1);
    context->kind = id->kind;
    context->networks = id->networks;
    context->index = index;
    context->parserBand = int(index);
    context->tunerNetworkType = ZAZ_NETWORK_TERRESTRIAL;
    context->open = 0;

    FrontendBoard::instance().setParserBand(index, FrontendBoard::SOURCE_INPUT_BAND, index, FrontendBoard::TRANSPORT_MPEG2_TS);
    sony2837_fill_i2c_records(&context->demodI2c, &context->secondI2c);

    // The demodulator is handed the tuner's base record first, then the tuner is created on that
    // same record, and only then is the pair initialised.
    if (TerrDemod_Create(&context->integration, kCrystalOption, SONY_DVB_CXD2837_DVBT_ADDRESS[index], &context->demodI2c,
                         &context->demod, &context->tuner.base) != TERRDEMOD_OK) {
        ZIDAD_SemaphoreSignal(semaphore);
        return 0;
    }
    maxlinear_MxL603_Create(MXL_TUNER_DVBT_ADDRESS[index], kTunerCreateValue, &context->tunerI2c, 0, nullptr, &context->tuner);
    if (TerrDemod_InitializeTerrestrialCable(&context->integration) != TERRDEMOD_OK) {
        ZIDAD_SemaphoreSignal(semaphore);
        return 0;
    }
    // All entries get the same code because the silicon tuner puts out one IF; they are set before
    // the settings below are applied.
    for (int i = 0; i < 4; ++i) {
        context->demod.ifCode.dvbt[i] = kIfCode6MHz;
        context->demod.ifCode.dvbt2[i] = kIfCode6MHz;
    }
    for (const auto& setting : kDemodConfig) {
        if (TerrDemod_SetConfig(&context->demod, setting[0], setting[1]) != TERRDEMOD_OK) {
            ZIDAD_SemaphoreSignal(semaphore);
            return 0;
        }
    }
    s_initialised[index] = 1;
    ZIDAD_SemaphoreSignal(semaphore);
    return 1;
}

ZAZ_TunerHandle zaz_tuner_dvbt2_sony2837_open(TunerOpenParams* params) {
    // Allows one opener per tuner: a second open of the same index gets null until close clears
    // the flag.
    if (params == nullptr || params->tunerId.index > 1) return nullptr;
    Sony2837TunerContext* context = &s_contexts[params->tunerId.index];
    if (context->open) return nullptr;
    // The shared I2C handle is let go when the last tuner closes; an open takes it again.
    sony2837_attach_i2c_handle();
    context->open = 1;
    return context;
}

int zaz_tuner_dvbt2_sony2837_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    Sony2837TunerContext* context = contextOf(handle);
    if (context == nullptr || params == nullptr || !context->open) return 0;
    // Sharing a terrestrial bit is not enough, the bits must equal the stored type exactly. With
    // 0x11 stored after init, a request for 0x01 passes the first test and fails the second, until
    // set_tuner_network_type stores 0x01.
    if ((params->networkType & ZAZ_NETWORK_TERRESTRIAL) == 0 || int(params->networkType) != context->tunerNetworkType) {
        return 0;
    }

    TuneLock lock;
    // Copied under the lock, and the strategy works on the copy. The caller's record is left
    // unchanged; the parameters locked to are fetched through get_signal_info.
    context->lastRequest = *params;
    return zaz_terrestrial_tune(context->lastRequest, attempt, context);
}

int zaz_tuner_dvbt2_sony2837_maintain_lock(ZAZ_TunerHandle handle) {
    Sony2837TunerContext* context = contextOf(handle);
    if (context == nullptr || !context->open) return 0;
    // Starts at 0 and must come back as 1 with a successful read, so a failed read counts as no
    // lock.
    int locked = 0;
    int result = context->lastRequest.isDvbT2 == 1 ? TerrDemod_CheckTsLockT2(&context->demod, &locked)
                                                   : TerrDemod_CheckTsLockT(&context->demod, &locked);
    return result == TERRDEMOD_OK && locked == 1 ? 1 : 0;
}

int zaz_tuner_dvbt2_sony2837_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    Sony2837TunerContext* context = contextOf(handle);
    if (context == nullptr || signal == nullptr || locked == nullptr) return 0;
    if (!context->open) {
        signal->quality = 0;
        signal->strength = 0;
        return 0;
    }
    const bool dvbT2 = context->lastRequest.isDvbT2 == 1;
    uint8_t quality = 0;
    if (dvbT2) {
        TerrDemod_MonitorQualityT2(&context->demod, &quality);
    } else {
        TerrDemod_MonitorQualityT(&context->demod, &quality);
    }
    // Strength starts out as the quality figure and is replaced once both AGC levels have been
    // read. If quality is 70 and an AGC read fails, the caller gets 0 back with 70 in both fields.
    signal->quality = quality;
    signal->strength = quality;
    return dvbT2 ? getSingnalInfoDVBT2_2837(context, signal, locked) : getSingnalInfoDVBT_2837(context, signal, locked);
}

int getSingnalInfoDVBT2_2837(Sony2837TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    // Both levels are needed for the strength, so one failed read ends the report before the
    // locked parameters are filled in.
    uint32_t rfLevel = 0, ifAgc = 0;
    if (TerrDemod_MonitorRfLevel(&context->demod, &rfLevel) != TERRDEMOD_OK ||
        TerrDemod_MonitorIfAgcT2(&context->demod, &ifAgc) != TERRDEMOD_OK) {
        return 0;
    }
    signal->strength = sony2837_signal_strength(ifAgc, rfLevel);
    TerrDemodRecord* demod = &context->demod;
    // The shared report does the conversion and reaches this demodulator only through the
    // callables. The last one turns a miso flag of 0 into 1 and any other value into 2.
    return zaz_terrestrial_report_t2(
        context, context->lastRequest, [demod](TerrDemodOfdmT2* ofdm) { return TerrDemod_MonitorOfdmT2(demod, ofdm); },
        [demod](TerrDemodL1PreT2* l1Pre) { return TerrDemod_MonitorL1PreT2(demod, l1Pre); },
        [](uint8_t miso) { return miso ? 2u : 1u; }, locked);
}

int getSingnalInfoDVBT_2837(Sony2837TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    uint32_t rfLevel = 0, ifAgc = 0;
    if (TerrDemod_MonitorRfLevel(&context->demod, &rfLevel) != TERRDEMOD_OK ||
        TerrDemod_MonitorIfAgcT(&context->demod, &ifAgc) != TERRDEMOD_OK) {
        return 0;
    }
    signal->strength = sony2837_signal_strength(ifAgc, rfLevel);
    TerrDemodRecord* demod = &context->demod;
    // The DVB-T report needs just the transmission parameters, so a single reader is passed.
    return zaz_terrestrial_report_t(context->lastRequest, [demod](TerrDemodTps* tps) { return TerrDemod_MonitorTpsT(demod, tps); },
                                    locked);
}

int sony_to_zaz_ts_info_2837(const TerrDemodTps* tps, ZAZ_TuneToParams* params) {
    if (tps == nullptr || params == nullptr) return 0;
    zaz_terrestrial_tps_to_params(*tps, params);
    return 1;
}

unsigned sony2837_signal_strength(uint32_t ifAgc, uint32_t rfLevel) { return zaz_terrestrial_signal_strength(ifAgc, rfLevel); }

int zaz_tuner_dvbt2_sony2837_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error) {
    if (handle == nullptr || error == nullptr) return 0;
    *error = ZAZ_TUNER_NO_ERROR;
    return 1;
}

int zaz_tuner_dvbt2_sony2837_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word,
                                                    ZAZ_Word) {
    if (handle == nullptr || caps == nullptr) return 0;
    memset(caps, 0, sizeof *caps);
    caps->word[1] = 2;
    caps->word[2] = ZAZ_NETWORK_DVBT | ZAZ_NETWORK_DVBC | ZAZ_NETWORK_DVBT2;
    return 1;
}

int zaz_tuner_dvbt2_sony2837_close(ZAZ_TunerHandle handle) {
    Sony2837TunerContext* context = contextOf(handle);
    if (context == nullptr) return 0;
    context->open = 0;
    // The shared I2C handle serves both tuners: it is let go only when neither is open.
    bool anyOpen = false;
    // Must run after this tuner's own flag is cleared, or it would count itself as open and the
    // handle would never be let go.
    for (const Sony2837TunerContext& other : s_contexts) anyOpen = anyOpen || other.open;
    if (!anyOpen) sony2837_detach_i2c_handle();
    return 1;
}

int zaz_tuner_dvbt2_sony2837_reset(uint32_t, uint32_t, uint32_t) { return 0; }

int zaz_tuner_dvbt2_sony2837_set_antenna_voltage(ZAZ_Voltage) { return 1; }

void zaz_tuner_dvbt2_sony2837_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network) {
    Sony2837TunerContext* context = contextOf(handle);
    if (context != nullptr) context->tunerNetworkType = int(network);
}

int zaz_tuner_dvbt2_sony2837_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count) {
    Sony2837TunerContext* context = contextOf(handle);
    if (context == nullptr || count == nullptr) return 0;
    // The open state is passed on, so the helper decides what a closed tuner reports.
    return zaz_terrestrial_get_num_plps(context->open != 0, dataPlps(context), count);
}

int zaz_tuner_dvbt2_sony2837_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int) {
    Sony2837TunerContext* context = contextOf(handle);
    // A missing argument gives 0xFFFF here, not the 0 that the other slots return.
    if (context == nullptr || ids == nullptr) return 0xFFFF;
    return zaz_terrestrial_get_plp_ids(context->open != 0, dataPlps(context), ids, capacity);
}

int zaz_tuner_dvbt2_sony2837_set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 0; }

int tuner_init_dvbt2_sony2837_handles(TunerHandles* table) {
    // Has to come before the assignments. A slot added to TunerHandles stays null until it is also
    // set here.
    memset(table, 0, sizeof *table);
    table->init = zaz_tuner_dvbt2_sony2837_init;
    table->open = zaz_tuner_dvbt2_sony2837_open;
    table->tune_to = zaz_tuner_dvbt2_sony2837_tune_to;
    table->maintain_lock = zaz_tuner_dvbt2_sony2837_maintain_lock;
    table->get_signal_info = zaz_tuner_dvbt2_sony2837_get_signal_info;
    table->get_tuner_error = zaz_tuner_dvbt2_sony2837_get_tuner_error;
    table->get_tuner_capabilities = zaz_tuner_dvbt2_sony2837_get_tuner_capabilities;
    table->close = zaz_tuner_dvbt2_sony2837_close;
    table->reset = zaz_tuner_dvbt2_sony2837_reset;
    table->set_antenna_voltage = zaz_tuner_dvbt2_sony2837_set_antenna_voltage;
    table->set_tuner_network_type = zaz_tuner_dvbt2_sony2837_set_tuner_network_type;
    table->get_num_PLPs = zaz_tuner_dvbt2_sony2837_get_num_PLPs;
    table->get_PLP_Ids = zaz_tuner_dvbt2_sony2837_get_PLP_Ids;
    table->set_RF_modulator = zaz_tuner_dvbt2_sony2837_set_RF_modulator;
    return 1;
}

void zaz_tuner_dvbt2_sony2837_reset_for_test(void) {
    for (unsigned index = 0; index < TUNERS; ++index) {
        ZIDAD_Semaphore semaphore = initSemaphore(index);
        // Taking the init semaphore keeps the wipe from overlapping an init of the same index. The
        // semaphores themselves survive the reset.
        ZIDAD_SemaphoreWait(semaphore);
        Sony2837TunerContext* context = &s_contexts[index];
        if (context->contextSemaphore != nullptr) ZIDAD_SemaphoreDestroy(context->contextSemaphore);
        memset(context, 0, sizeof *context);
        s_initialised[index] = 0;
        ZIDAD_SemaphoreSignal(semaphore);
    }
    sony2837_detach_i2c_handle();
    std::lock_guard<std::mutex> lock(s_gpioMutex);
    s_gpioSet = false;
}
