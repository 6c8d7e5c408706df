#include "porting/tuners/zaz_tuner_dvbt2_bcm3461.h"

#include "platform/frontends/FrontendBoard.h"
#include "porting/tuners/zaz_tuner_terrestrial.h"

#include <cstring>
#include <mutex>

namespace {

enum { TUNERS = 2 };

const uint32_t kIfHz = 36000000;
const int kAttemptWaitMs = 6500;
const int kReportWaitMs = 3000;
const int kMaintainWaitMs = 1000;

Bcm3461TunerContext s_contexts[TUNERS];
int s_initialised[TUNERS] = {0, 0};
// Per tuner: guards the events as the call-backs set them on the call-back thread: close may
// destroy the asynchronous-status event and open make it again on the caller's thread.
std::mutex s_eventMutex[TUNERS];

// The tune mutex: held for the whole of every tune on either tuner, created on first use.
ZIDAD_Mutex tuneMutex() {
    static ZIDAD_Mutex mutex = ZIDAD_MutexCreate();
    return mutex;
}

class TuneLock {
public:
    TuneLock() { ZIDAD_MutexLock(tuneMutex()); }
    ~TuneLock() { ZIDAD_MutexUnlock(tuneMutex()); }
};

Bcm3461TunerContext* contextOf(ZAZ_TunerHandle handle) { return static_cast<Bcm3461TunerContext*>(handle); }

std::mutex& eventMutexOf(const Bcm3461TunerContext* context) { return s_eventMutex[context - s_contexts]; }

bool bothLocks(const ChipOfdmStatus& status) { return status.receiverLock && status.fecLock; }

void readStatus(Bcm3461TunerContext* context) {
    if (ChipFrontend_GetOfdmStatus(context->frontend, &context->status) != CHIP_FRONTEND_OK) {
        memset(&context->status, 0, sizeof context->status);
    }
}

// Starts the request in context->ofdm and waits for the lock call-back for at most waitMs; then
// reads the status. true when both lock bytes are set.
bool tuneAndWait(Bcm3461TunerContext* context) {
    KernelEvent_Reset(context->lockEvent);
    if (ChipFrontend_TuneOfdm(context->frontend, &context->ofdm) != CHIP_FRONTEND_OK) return false;
    KernelEvent_Wait(context->lockEvent, kAttemptWaitMs);
    readStatus(context);
    return bothLocks(context->status);
}

enum AsyncRead { ASYNC_FAILED, ASYNC_TIMED_OUT, ASYNC_NOT_READY, ASYNC_READ };

// Asks for an asynchronous DVB-T2 report and reads it into the context once it is ready.
AsyncRead readAsyncStatus(Bcm3461TunerContext* context, int type) {
    KernelEvent event;
    {
        std::lock_guard<std::mutex> lock(eventMutexOf(context));
        event = context->asyncEvent;
    }
    // Without its event (it could not be made) there is nothing to wait on: the read fails.
    if (event == nullptr) return ASYNC_FAILED;
    KernelEvent_Reset(event);
    if (ChipFrontend_RequestT2AsyncStatus(context->frontend, type) != CHIP_FRONTEND_OK) return ASYNC_FAILED;
    if (KernelEvent_Wait(event, kReportWaitMs) != KERNEL_EVENT_OK) return ASYNC_TIMED_OUT;
    ChipT2AsyncReady ready;
    if (ChipFrontend_GetT2AsyncStatusReady(context->frontend, &ready) != CHIP_FRONTEND_OK) return ASYNC_FAILED;
    if (!ready.ready[type]) return ASYNC_NOT_READY;
    if (ChipFrontend_GetT2AsyncStatus(context->frontend, type, &context->asyncStatus) != CHIP_FRONTEND_OK) return ASYNC_FAILED;
    return ASYNC_READ;
}

// The chip's code rate for a ZAZ_CodeRate.
int chipCodeRate(ZAZ_CodeRate rate) {
    switch (rate) {
        case ZAZ_CODE_RATE_1_2: return 0;
        case ZAZ_CODE_RATE_2_3: return 1;
        case ZAZ_CODE_RATE_3_4: return 2;
        case ZAZ_CODE_RATE_5_6: return 5;
        default: return 6;
    }
}

// One DVB-T attempt at a bandwidth: automatic, or (searchFlag 0) with the transmission parameters
// of the request. 1 when locked.
int attemptDvbT(Bcm3461TunerContext* context, uint32_t bandwidthMHz) {
    ZAZ_TuneToParams& request = context->lastRequest;
    ChipOfdmSettings& ofdm = context->ofdm;
    ofdm.mode = CHIP_OFDM_DVBT;
    ofdm.bandwidthHz = bandwidthMHz * 1000000;
    ofdm.frequencyHz = request.frequency * 1000;
    ofdm.acquisitionMode = 1;
    ofdm.pullInRange = 1;
    const bool manual = request.searchFlag == 0;
    ofdm.manualTps = manual;
    ofdm.manualMode = manual;
    if (manual) {
        ChipOfdmTps& tps = ofdm.tps;
        tps.transmissionMode = request.transmissionMode == ZAZ_TRANSMISSION_2K ? 1 : 3;
        tps.guardInterval = request.guardInterval >= 1 && request.guardInterval <= 3 ? int(request.guardInterval) : 0;
        tps.modulation = request.constellation == ZAZ_CONSTELLATION_QPSK    ? 0
                         : request.constellation == ZAZ_CONSTELLATION_QAM16 ? 1
                                                                            : 2;
        tps.hierarchy = request.hierarchy <= 2 ? int(request.hierarchy) : 3;
        tps.codeRateHp = chipCodeRate(request.codeRateHp);
        tps.codeRateLp = chipCodeRate(request.codeRateLp);
        tps.priority = request.highPriority == 0 ? 1 : 0;
    }
    if (!tuneAndWait(context)) return 0;
    request.isDvbT2 = 0;
    return 1;
}

// One DVB-T2 attempt at a bandwidth: the PLP of the last lock, or any PLP and then the first of
// the PLP report. 1 when locked.
int attemptDvbT2(Bcm3461TunerContext* context, uint32_t bandwidthMHz) {
    ZAZ_TuneToParams& request = context->lastRequest;
    ChipOfdmSettings& ofdm = context->ofdm;
    ofdm.mode = CHIP_OFDM_DVBT2;
    ofdm.bandwidthHz = bandwidthMHz * 1000000;
    ofdm.frequencyHz = request.frequency * 1000;
    ofdm.spectrumInversion = 0;
    ofdm.spectrumMode = 0;
    const bool plpKnown = request.isDvbT2 == 1;
    ofdm.autoPlp = !plpKnown;
    ofdm.plpId = plpKnown ? request.plpId : 0;
    ofdm.asyncStatusCallback = ChipFrontendCallback{bcm3461_async_status_callback, context, 0};
    if (!tuneAndWait(context)) return 0;
    if (plpKnown) return 1;
    request.isDvbT2 = 1;
    switch (readAsyncStatus(context, CHIP_T2_REPORT_PLPS)) {
        case ASYNC_FAILED: return 0;
        case ASYNC_TIMED_OUT:
        case ASYNC_NOT_READY: return 1;
        case ASYNC_READ: break;
    }
    if (context->asyncStatus.plps.count > 0) request.plpId = context->asyncStatus.plps.entries[0].id;
    return 1;
}

int attempt(void* frontEnd, bool dvbT2, uint32_t bandwidthMHz) {
    Bcm3461TunerContext* context = static_cast<Bcm3461TunerContext*>(frontEnd);
    return dvbT2 ? attemptDvbT2(context, bandwidthMHz) : attemptDvbT(context, bandwidthMHz);
}

bool isDataPlp(const ChipT2PlpEntry& entry) { return entry.type == 1 || entry.type == 2; }

// The DVB-T2 half of the signal report, from the L1-pre and signal reports.
int signalInfoDvbT2(Bcm3461TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    AsyncRead l1 = readAsyncStatus(context, CHIP_T2_REPORT_L1_PRE);
    if (l1 == ASYNC_FAILED || l1 == ASYNC_TIMED_OUT) return 0;
    if (l1 == ASYNC_READ) {
        static const uint32_t kMiso[] = {1, 2, 3};
        static const uint32_t kTransmission[] = {0, 1, 2, 3, 4, 5, 1, 5};
        static const uint32_t kPapr[] = {1, 2, 3, 4};
        const ChipT2L1Pre& report = context->asyncStatus.l1Pre;
        locked->t2Miso = report.miso <= 2 ? kMiso[report.miso] : 0;
        locked->transmissionMode = kTransmission[(report.fftByte >> 1) & 7];
        locked->t2NoMixedFrames = (report.fftByte & 1) == 0 ? 1 : 0;
        locked->guardInterval = report.guardInterval <= 5 ? report.guardInterval : ZAZ_GuardInterval(ZAZ_GUARD_19_256);
        locked->t2PilotPattern = report.pilotPattern <= 7 ? report.pilotPattern + 1u : 0;
        locked->t2BandwidthExtension = report.bandwidthExtension;
        locked->t2Papr = report.papr <= 3 ? kPapr[report.papr] : 0;
        locked->t2DataSymbols = report.dataSymbols;
        locked->cellId = report.cellId;
    }
    if (readAsyncStatus(context, CHIP_T2_REPORT_SIGNAL) == ASYNC_READ) {
        signal->quality = context->asyncStatus.signal.quality;
        signal->strength = context->asyncStatus.signal.strength;
    }
    uint8_t plp = 0;
    if (ZAZ_GetPLPIds(context, &plp, 1, 0) != 0) {
        locked->isDvbT2 = 1;
        locked->networkType = ZAZ_NETWORK_DVBT2;
    }
    return 1;
}

// The DVB-T half of the signal report, from the OFDM status.
int signalInfoDvbT(Bcm3461TunerContext* context, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    bcm3461_ofdm_status_to_params(&context->status, locked);
    locked->isDvbT2 = 0;
    locked->networkType = ZAZ_NETWORK_DVBT;
    signal->quality = context->status.signalQuality;
    signal->strength = context->status.signalStrength;
    return 1;
}

}  // namespace

int bcm3461_ofdm_status_to_params(const ChipOfdmStatus* status, ZAZ_TuneToParams* params) {
    if (status == nullptr || params == nullptr) return 0;
    static const uint32_t kTransmission[] = {3, 0, 2, 1, 4};
    static const uint32_t kConstellation[] = {ZAZ_CONSTELLATION_QPSK, ZAZ_CONSTELLATION_QAM16, ZAZ_CONSTELLATION_QAM64};
    static const uint32_t kCodeRate[] = {ZAZ_CODE_RATE_1_2, ZAZ_CODE_RATE_2_3, ZAZ_CODE_RATE_3_4,
                                         ZAZ_CODE_RATE_3_5, ZAZ_CODE_RATE_4_5, ZAZ_CODE_RATE_5_6};
    auto in = [](int value, int below) { return value >= 0 && value < below; };
    params->transmissionMode = in(status->transmissionMode, 5) ? kTransmission[status->transmissionMode] : 5;
    params->guardInterval = in(status->guardInterval, 6) ? ZAZ_GuardInterval(status->guardInterval) : ZAZ_GuardInterval(ZAZ_GUARD_19_256);
    params->constellation = in(status->modulation, 3) ? kConstellation[status->modulation] : ZAZ_Constellation(ZAZ_CONSTELLATION_QAM256);
    params->hierarchy = in(status->hierarchy, 3) ? ZAZ_Hierarchy(status->hierarchy) : ZAZ_Hierarchy(ZAZ_HIERARCHY_ALPHA_4);
    params->codeRateHp = in(status->codeRate, 6) ? kCodeRate[status->codeRate] : ZAZ_CodeRate(ZAZ_CODE_RATE_7_8);
    params->codeRateLp = params->codeRateHp;
    params->cellId = status->cellId;
    return 1;
}

int zaz_tuner_dvbt2_bcm3461_init(const ZAZ_TunerId* id) {
    if (id == nullptr || id->index >= TUNERS) return 0;
    if (id->kind == 2 && (id->networks & ~uint32_t(ZAZ_NETWORK_TERRESTRIAL)) != 0) return 0;
    if (s_initialised[id->index]) return 1;
    ChipFrontendHandle frontend = FrontendBoard::instance().chipFrontend(id->index);
    ChipFrontendCapabilities capabilities;
    if (frontend == nullptr || ChipFrontend_GetCapabilities(frontend, &capabilities) != CHIP_FRONTEND_OK || !capabilities.ofdm) {
        return 0;
    }
    Bcm3461TunerContext* context = &s_contexts[id->index];
    context->kind = id->kind;
    context->networks = id->networks;
    context->index = id->index;
    context->tunerNetworkType = ZAZ_NETWORK_TERRESTRIAL;
    context->frontend = frontend;
    context->open = 0;
    context->parserBand = int(id->index);

    ChipFrontendUserParameters routing = {0, false};
    ChipFrontend_GetUserParameters(frontend, &routing);
    FrontendBoard::ParserBandSettings band = FrontendBoard::instance().parserBandSettings(id->index);
    band.sourceType = FrontendBoard::SOURCE_INPUT_BAND;
    band.source = routing.inputBand;
    band.transportType = FrontendBoard::TRANSPORT_MPEG2_TS;
    band.allPass = false;
    band.acceptNullPackets = false;
    FrontendBoard::instance().setParserBandSettings(id->index, band);

    bool made = context->lockEvent != nullptr || KernelEvent_Create(&context->lockEvent) == KERNEL_EVENT_OK;
    {
        std::lock_guard<std::mutex> lock(eventMutexOf(context));
        made = made && (context->asyncEvent != nullptr || KernelEvent_Create(&context->asyncEvent) == KERNEL_EVENT_OK);
    }
    if (!made) return 0;
    s_initialised[id->index] = 1;
    return 1;
}

// Opens a tuner. Its asynchronous-status event is made again when a close destroyed it, so that
// the DVB-T2 reports of a reopened tuner work.
ZAZ_TunerHandle zaz_tuner_dvbt2_bcm3461_open(TunerOpenParams* params) {
    if (params == nullptr || params->tunerId.index > 1) return nullptr;
    Bcm3461TunerContext* context = &s_contexts[params->tunerId.index];
    if (context->open) return nullptr;
    context->open = 1;
    std::lock_guard<std::mutex> lock(eventMutexOf(context));
    if (context->asyncEvent == nullptr) KernelEvent_Create(&context->asyncEvent);
    return context;
}

int zaz_tuner_dvbt2_bcm3461_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    Bcm3461TunerContext* context = contextOf(handle);
    if (context == nullptr || params == nullptr || !context->open) return 0;
    if ((params->networkType & ZAZ_NETWORK_TERRESTRIAL) == 0 || int(params->networkType) != context->tunerNetworkType) {
        return 0;
    }
    TuneLock lock;
    ChipFrontend_GetDefaultOfdmSettings(&context->ofdm);
    context->ofdm.terrestrial = 1;
    context->ofdm.ifFrequencyHz = kIfHz;
    context->ofdm.lockCallback = ChipFrontendCallback{bcm3461_lock_callback, context, 0};
    context->lastRequest = *params;
    return zaz_terrestrial_tune(context->lastRequest, attempt, context);
}

void bcm3461_lock_callback(void* contextPointer, int) {
    Bcm3461TunerContext* context = static_cast<Bcm3461TunerContext*>(contextPointer);
    ChipFastStatus fast;
    if (ChipFrontend_GetFastStatus(context->frontend, &fast) != CHIP_FRONTEND_OK) return;
    if (fast.acquisitionInProgress || fast.lockStatus == CHIP_LOCK_UNLOCKED) return;
    std::lock_guard<std::mutex> lock(eventMutexOf(context));
    KernelEvent_Set(context->lockEvent);
}

void bcm3461_async_status_callback(void* contextPointer, int) {
    Bcm3461TunerContext* context = static_cast<Bcm3461TunerContext*>(contextPointer);
    std::lock_guard<std::mutex> lock(eventMutexOf(context));
    if (context->asyncEvent != nullptr) KernelEvent_Set(context->asyncEvent);
}

int zaz_tuner_dvbt2_bcm3461_maintain_lock(ZAZ_TunerHandle handle) {
    Bcm3461TunerContext* context = contextOf(handle);
    if (context == nullptr || !context->open) return 0;
    readStatus(context);
    if (bothLocks(context->status)) return 1;
    KernelEvent_Reset(context->lockEvent);
    KernelEvent_Wait(context->lockEvent, kMaintainWaitMs);
    readStatus(context);
    return context->status.receiverLock ? context->status.fecLock : 0;
}

int zaz_tuner_dvbt2_bcm3461_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    Bcm3461TunerContext* context = contextOf(handle);
    if (context == nullptr || signal == nullptr || locked == nullptr) return 0;
    signal->quality = 0;
    signal->strength = 0;
    if (!context->open) return 0;
    readStatus(context);
    *locked = context->lastRequest;
    return context->lastRequest.isDvbT2 != 0 ? signalInfoDvbT2(context, signal, locked) : signalInfoDvbT(context, signal, locked);
}

int zaz_tuner_dvbt2_bcm3461_get_tuner_error(ZAZ_TunerHandle handle, ZAZ_TunerError* error) {
    if (handle == nullptr || error == nullptr) return 0;
    *error = ZAZ_TUNER_NO_ERROR;
    return 1;
}

int zaz_tuner_dvbt2_bcm3461_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word, ZAZ_Word) {
    return handle != nullptr && caps != nullptr ? 1 : 0;
}

int zaz_tuner_dvbt2_bcm3461_close(ZAZ_TunerHandle handle) {
    Bcm3461TunerContext* context = contextOf(handle);
    if (context == nullptr) return 0;
    context->open = 0;
    ChipFrontend_Untune(context->frontend);
    std::lock_guard<std::mutex> lock(eventMutexOf(context));
    if (context->asyncEvent != nullptr) {
        KernelEvent_Destroy(context->asyncEvent);
        context->asyncEvent = nullptr;
    }
    return 1;
}

int zaz_tuner_dvbt2_bcm3461_reset(uint32_t, uint32_t, uint32_t) { return 0; }

int zaz_tuner_dvbt2_bcm3461_set_antenna_voltage(ZAZ_Voltage) { return 1; }

void zaz_tuner_dvbt2_bcm3461_set_tuner_network_type(ZAZ_TunerHandle handle, ZAZ_Network network) {
    Bcm3461TunerContext* context = contextOf(handle);
    if (context != nullptr) context->tunerNetworkType = int(network);
}

int zaz_tuner_dvbt2_bcm3461_get_num_PLPs(ZAZ_TunerHandle handle, uint16_t* count) {
    Bcm3461TunerContext* context = contextOf(handle);
    if (context == nullptr || count == nullptr) return 0;
    *count = 0;
    if (!context->open || context->lastRequest.isDvbT2 == 0) return 0;
    AsyncRead read = readAsyncStatus(context, CHIP_T2_REPORT_PLPS);
    if (read == ASYNC_FAILED || read == ASYNC_TIMED_OUT) return 0;
    const ChipT2PlpList& plps = context->asyncStatus.plps;
    uint16_t data = 0;
    for (unsigned i = 0; i < plps.count && i < 256; ++i) data += isDataPlp(plps.entries[i]) ? 1 : 0;
    *count = data;
    return 1;
}

int zaz_tuner_dvbt2_bcm3461_get_PLP_Ids(ZAZ_TunerHandle handle, uint8_t* ids, uint16_t capacity, int) {
    Bcm3461TunerContext* context = contextOf(handle);
    if (context == nullptr || !context->open || ids == nullptr) return 0;
    if (context->lastRequest.isDvbT2 == 0 || readAsyncStatus(context, CHIP_T2_REPORT_PLPS) == ASYNC_FAILED) {
        memset(ids, 0, capacity);
        return 0;
    }
    const ChipT2PlpList& plps = context->asyncStatus.plps;
    uint16_t copied = 0;
    for (unsigned i = 0; i < plps.count && i < 256 && copied < capacity; ++i) {
        if (isDataPlp(plps.entries[i])) ids[copied++] = plps.entries[i].id;
    }
    return copied;
}

int zaz_tuner_dvbt2_bcm3461_set_RF_modulator(ZAZ_Word, ZAZ_Word, ZAZ_Word, ZAZ_Word) { return 1; }

int tuner_init_dvbt2_bcm3461_handles(TunerHandles* table) {
    memset(table, 0, sizeof *table);
    table->init = zaz_tuner_dvbt2_bcm3461_init;
    table->open = zaz_tuner_dvbt2_bcm3461_open;
    table->tune_to = zaz_tuner_dvbt2_bcm3461_tune_to;
    table->maintain_lock = zaz_tuner_dvbt2_bcm3461_maintain_lock;
    table->get_signal_info = zaz_tuner_dvbt2_bcm3461_get_signal_info;
    table->get_tuner_error = zaz_tuner_dvbt2_bcm3461_get_tuner_error;
    table->get_tuner_capabilities = zaz_tuner_dvbt2_bcm3461_get_tuner_capabilities;
    table->close = zaz_tuner_dvbt2_bcm3461_close;
    table->reset = zaz_tuner_dvbt2_bcm3461_reset;
    table->set_antenna_voltage = zaz_tuner_dvbt2_bcm3461_set_antenna_voltage;
    table->set_tuner_network_type = zaz_tuner_dvbt2_bcm3461_set_tuner_network_type;
    table->get_num_PLPs = zaz_tuner_dvbt2_bcm3461_get_num_PLPs;
    table->get_PLP_Ids = zaz_tuner_dvbt2_bcm3461_get_PLP_Ids;
    table->set_RF_modulator = zaz_tuner_dvbt2_bcm3461_set_RF_modulator;
    return 1;
}

void zaz_tuner_dvbt2_bcm3461_reset_for_test(void) {
    for (unsigned index = 0; index < TUNERS; ++index) {
        Bcm3461TunerContext* context = &s_contexts[index];
        if (context->frontend != nullptr) ChipFrontend_Untune(context->frontend);
        std::lock_guard<std::mutex> lock(s_eventMutex[index]);
        if (context->lockEvent != nullptr) KernelEvent_Destroy(context->lockEvent);
        if (context->asyncEvent != nullptr) KernelEvent_Destroy(context->asyncEvent);
        memset(context, 0, sizeof *context);
        s_initialised[index] = 0;
    }
}
