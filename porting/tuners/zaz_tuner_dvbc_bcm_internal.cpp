#include "porting/tuners/zaz_tuner_dvbc_bcm_internal.h"

#include "platform/frontends/FrontendBoard.h"

#include <cstring>
#include <mutex>

namespace {

enum { TUNERS = 4 };

const int kLockWaitMs = 500;
const uint32_t kSnrFullScale = 4500;
const uint32_t kLockedStrength = 80;

BcmQamTunerContext s_contexts[TUNERS];
int s_initialised[TUNERS] = {0, 0, 0, 0};
// Set at start: the first tune after start is made in 32-QAM.
bool s_firstTune = true;
// Per tuner: guards the context's status copy and lock event, which the lock call-back uses on
// the call-back thread while the tuner's caller uses them on its own.
std::mutex s_statusMutex[TUNERS];

BcmQamTunerContext* contextOf(ZAZ_TunerHandle handle) { return static_cast<BcmQamTunerContext*>(handle); }

std::mutex& statusMutexOf(const BcmQamTunerContext* context) { return s_statusMutex[context - s_contexts]; }

// Reads the QAM status into the context; the tuner's status lock held.
void readStatus(BcmQamTunerContext* context) {
    if (ChipFrontend_GetQamStatus(context->frontend, &context->status) != CHIP_FRONTEND_OK) {
        memset(&context->status, 0, sizeof context->status);
    }
}

uint32_t lockedByStatus(const ChipQamStatus& status) { return status.receiverLock ? status.fecLock : 0; }

}  // namespace

int bcmqam_mode_of(ZAZ_Constellation constellation) {
    switch (constellation) {
        case ZAZ_CONSTELLATION_QAM16: return CHIP_QAM_16;
        case ZAZ_CONSTELLATION_QAM32: return CHIP_QAM_32;
        case ZAZ_CONSTELLATION_QAM64: return CHIP_QAM_64;
        case ZAZ_CONSTELLATION_QAM128: return CHIP_QAM_128;
        case ZAZ_CONSTELLATION_QAM256: return CHIP_QAM_256;
        default: return CHIP_QAM_AUTO;
    }
}

ZAZ_Constellation bcmqam_constellation_of(int mode) {
    return mode >= CHIP_QAM_16 && mode <= CHIP_QAM_256 ? ZAZ_Constellation(ZAZ_CONSTELLATION_QAM16 + mode)
                                                       : ZAZ_Constellation(ZAZ_CONSTELLATION_UNKNOWN);
}

int zaz_tuner_dvbc_bcm_internal_init(const ZAZ_TunerId* id) {
    if (id == nullptr || id->index >= TUNERS || s_initialised[id->index]) return 0;
    if (id->kind == 2 && (id->networks & ~uint32_t(ZAZ_NETWORK_DVBC)) != 0) return 0;
    ChipFrontendHandle frontend = FrontendBoard::instance().chipFrontend(id->index);
    ChipFrontendCapabilities capabilities;
    if (frontend == nullptr || ChipFrontend_GetCapabilities(frontend, &capabilities) != CHIP_FRONTEND_OK || !capabilities.qam) {
        return 0;
    }
    BcmQamTunerContext* context = &s_contexts[id->index];
    context->kind = id->kind;
    context->networks = id->networks;
    context->index = id->index;
    context->frontend = frontend;
    context->networkType = ZAZ_NETWORK_DVBC;
    context->parserBand = int(id->index);
    s_initialised[id->index] = 1;

    ChipFrontendUserParameters routing = {0, false};
    ChipFrontend_GetUserParameters(frontend, &routing);
    unsigned connector = 0;
    if (routing.isMtsif) {
        ChipFrontend_GetConnector(frontend, &connector);
        FrontendBoard::instance().setParserBand(id->index, FrontendBoard::SOURCE_MTSIF, connector, FrontendBoard::TRANSPORT_MPEG2_TS);
    } else {
        FrontendBoard::instance().setParserBand(id->index, FrontendBoard::SOURCE_INPUT_BAND, routing.inputBand,
                                                FrontendBoard::TRANSPORT_MPEG2_TS);
    }
    return 1;
}

ZAZ_TunerHandle zaz_tuner_dvbc_bcm_internal_open(TunerOpenParams* params) {
    if (params == nullptr || params->tunerId.index >= TUNERS) return nullptr;
    BcmQamTunerContext* context = &s_contexts[params->tunerId.index];
    if (!context->open) {
        context->open = 1;
        std::lock_guard<std::mutex> lock(statusMutexOf(context));
        KernelEvent_Create(&context->lockEvent);
    }
    return context;
}

int zaz_tuner_dvbc_bcm_internal_tune_to(ZAZ_TunerHandle handle, ZAZ_TuneToParams* params) {
    BcmQamTunerContext* context = contextOf(handle);
    if (context == nullptr || params == nullptr) return 0;
    ChipQamSettings& qam = context->qam;
    ChipFrontend_GetDefaultQamSettings(&qam);
    qam.mode = bcmqam_mode_of(params->constellation);
    qam.lockCallback = ChipFrontendCallback{bcmqam_lock_callback, context, 0};
    qam.annex = CHIP_QAM_ANNEX_A;
    ZAZ_TuneToParams& current = context->current;
    if (params->searchFlag == 0) {
        qam.symbolRate = params->satSymbolRate * 1000;
        qam.frequencyHz = params->frequency * 1000;
        qam.bandwidthHz = params->bandwidth == ZAZ_BANDWIDTH_7MHZ ? 7000000
                          : params->bandwidth == ZAZ_BANDWIDTH_8MHZ || params->bandwidth == ZAZ_BANDWIDTH_SEARCH ? 8000000
                                                                                                                 : 6000000;
        if (params->constellation == 9) qam.mode = CHIP_QAM_64;
        current.frequency = params->frequency;
        current.constellation = params->constellation;
        current.bandwidth = params->bandwidth;
        current.satSymbolRate = params->satSymbolRate;
        current.symbolRate = params->satSymbolRate;
    } else {
        qam.frequencyHz = params->frequency * 1000;
        qam.symbolRate = params->symbolRate * 1000;
        current.frequency = params->frequency;
        current.satSymbolRate = params->symbolRate;
        current.bandwidth = qam.bandwidthHz == 7000000   ? ZAZ_BANDWIDTH_7MHZ
                            : qam.bandwidthHz == 8000000 ? ZAZ_BANDWIDTH_8MHZ
                                                         : ZAZ_BANDWIDTH_6MHZ;
        if (qam.mode != CHIP_QAM_AUTO) current.constellation = bcmqam_constellation_of(qam.mode);
    }
    if (s_firstTune) {
        qam.mode = CHIP_QAM_32;
        s_firstTune = false;
    }

    KernelEvent event;
    {
        std::lock_guard<std::mutex> lock(statusMutexOf(context));
        event = context->lockEvent;
        KernelEvent_Reset(event);
    }
    if (context->frontend == nullptr) return 0;
    ChipFrontend_TuneQam(context->frontend, &qam);
    // The event stays while this tune waits on it: only close destroys it, on the caller's thread.
    if (KernelEvent_Wait(event, kLockWaitMs) == KERNEL_EVENT_OK) return 1;
    std::lock_guard<std::mutex> lock(statusMutexOf(context));
    readStatus(context);
    return int(lockedByStatus(context->status));
}

void bcmqam_lock_callback(void* contextPointer, int) {
    BcmQamTunerContext* context = static_cast<BcmQamTunerContext*>(contextPointer);
    std::lock_guard<std::mutex> lock(statusMutexOf(context));
    readStatus(context);
    if (context->status.receiverLock && context->status.fecLock) KernelEvent_Set(context->lockEvent);
}

int zaz_tuner_dvbc_bcm_internal_maintain_lock(ZAZ_TunerHandle handle) {
    BcmQamTunerContext* context = contextOf(handle);
    if (context == nullptr) return 0;
    std::lock_guard<std::mutex> lock(statusMutexOf(context));
    return int(lockedByStatus(context->status));
}

int zaz_tuner_dvbc_bcm_internal_get_signal_info(ZAZ_TunerHandle handle, ZAZ_SignalParams* signal, ZAZ_TuneToParams* locked) {
    BcmQamTunerContext* context = contextOf(handle);
    if (context == nullptr || signal == nullptr || locked == nullptr || context->frontend == nullptr) return 0;
    signal->quality = 0;
    signal->strength = 0;
    memset(locked, 0, sizeof *locked);
    ChipQamStatus status;
    {
        std::lock_guard<std::mutex> lock(statusMutexOf(context));
        readStatus(context);
        status = context->status;
    }
    uint32_t quality = (status.snrEstimate * 256) / kSnrFullScale;
    signal->quality = quality > 100 ? 100 : quality;
    const ZAZ_TuneToParams& current = context->current;
    locked->frequency = current.frequency;
    locked->bandwidth = current.bandwidth;
    locked->constellation = current.constellation;
    locked->satSymbolRate = current.satSymbolRate;
    locked->symbolRate = current.satSymbolRate;
    signal->strength = status.receiverLock && status.fecLock ? kLockedStrength : 0;
    return 1;
}

int zaz_tuner_dvbc_bcm_internal_get_tuner_error(ZAZ_TunerHandle, ZAZ_TunerError* error) {
    if (error == nullptr) return 0;
    *error = ZAZ_TUNER_NO_ERROR;
    return 1;
}

int zaz_tuner_dvbc_bcm_internal_get_tuner_capabilities(ZAZ_TunerHandle handle, ZAZ_TunerCapabilities* caps, ZAZ_Word,
                                                       ZAZ_Word) {
    if (handle == nullptr || caps == nullptr) return 0;
    memset(caps, 0, sizeof *caps);
    caps->word[1] = 2;
    caps->word[2] = ZAZ_NETWORK_DVBC;
    return 1;
}

int zaz_tuner_dvbc_bcm_internal_close(ZAZ_TunerHandle handle) {
    BcmQamTunerContext* context = contextOf(handle);
    if (context == nullptr) return 0;
    std::lock_guard<std::mutex> lock(statusMutexOf(context));
    KernelEvent_Destroy(context->lockEvent);
    context->open = 0;
    context->lockEvent = nullptr;
    return 1;
}

int zaz_tuner_dvbc_bcm_internal_reset(uint32_t, uint32_t, uint32_t) { return 1; }

int zaz_tuner_dvbc_bcm_internal_set_antenna_voltage(ZAZ_Voltage) { return 1; }

int tuner_init_dvbc_bcm_handles(TunerHandles* table) {
    memset(table, 0, sizeof *table);
    table->init = zaz_tuner_dvbc_bcm_internal_init;
    table->open = zaz_tuner_dvbc_bcm_internal_open;
    table->tune_to = zaz_tuner_dvbc_bcm_internal_tune_to;
    table->maintain_lock = zaz_tuner_dvbc_bcm_internal_maintain_lock;
    table->get_signal_info = zaz_tuner_dvbc_bcm_internal_get_signal_info;
    table->get_tuner_error = zaz_tuner_dvbc_bcm_internal_get_tuner_error;
    table->get_tuner_capabilities = zaz_tuner_dvbc_bcm_internal_get_tuner_capabilities;
    table->close = zaz_tuner_dvbc_bcm_internal_close;
    table->reset = zaz_tuner_dvbc_bcm_internal_reset;
    table->set_antenna_voltage = zaz_tuner_dvbc_bcm_internal_set_antenna_voltage;
    return 1;
}

void zaz_tuner_dvbc_bcm_internal_reset_for_test(void) {
    for (unsigned index = 0; index < TUNERS; ++index) {
        BcmQamTunerContext* context = &s_contexts[index];
        if (context->frontend != nullptr) ChipFrontend_Untune(context->frontend);
        std::lock_guard<std::mutex> lock(s_statusMutex[index]);
        if (context->lockEvent != nullptr) KernelEvent_Destroy(context->lockEvent);
        memset(context, 0, sizeof *context);
        s_initialised[index] = 0;
    }
    s_firstTune = true;
}
