#include "platform/frontends/OfdmDemodulator.h"

#include "platform/frontends/CallbackThread.h"
#include "platform/frontends/SimulatedBroadcast.h"

#include <cstring>

namespace {

// The chip's codes for the headend's DVB-T ones (Headend.cpp): transmission mode from 2k/8k,
// code rate from 1/2, 2/3, 3/4, 5/6, 7/8.
const int kChipModeOfT[] = {1, 3};
const int kChipRateOfT[] = {0, 1, 2, 5, 6};
// ... and for the DVB-T2 ones: transmission mode from the L1 FFT codes, code rate from 1/2, 3/5,
// 2/3, 3/4, 4/5, 5/6.
const int kChipModeOfT2[] = {1, 3, 2, 0, 4, 5};
const int kChipRateOfT2[] = {0, 3, 1, 2, 4, 5};

template <size_t N>
int codeOf(const int (&table)[N], unsigned index) {
    return index < N ? table[index] : table[N - 1];
}

// True when the DVB-T parameters given are those on air.
bool tpsMatches(const ChipOfdmSettings& settings, const Multiplex& mux) {
    const ChipOfdmTps& tps = settings.tps;
    if (settings.manualMode &&
        (tps.transmissionMode != codeOf(kChipModeOfT, mux.fftMode) || tps.guardInterval != int(mux.guardInterval))) {
        return false;
    }
    if (!settings.manualTps) return true;
    int rate = codeOf(kChipRateOfT, mux.codeRate);
    bool hierarchical = mux.hierarchy != 0;
    // The stream priority only chooses between the streams of a hierarchical transmission.
    return tps.modulation == int(mux.constellation) && tps.hierarchy == int(mux.hierarchy) && tps.codeRateHp == rate &&
           (!hierarchical || tps.codeRateLp == rate);
}

}  // namespace

OfdmDemodulator::OfdmDemodulator(const char* sourceName, ChipFrontendUserParameters routing, AnyTransportStreamSink* output)
    : m_routing(routing), m_acquisition(sourceName, output), m_carrierFound(false), m_tuned(), m_ready() {}

OfdmDemodulator::~OfdmDemodulator() { CallbackThread::instance().cancel(this); }

ChipFrontendCapabilities OfdmDemodulator::capabilities() const { return ChipFrontendCapabilities{false, true, false}; }

ChipFrontendUserParameters OfdmDemodulator::userParameters() const { return m_routing; }

int OfdmDemodulator::tuneOfdm(const ChipOfdmSettings& settings) {
    if ((settings.mode != CHIP_OFDM_DVBT && settings.mode != CHIP_OFDM_DVBT2) || settings.frequencyHz == 0 ||
        settings.bandwidthHz % 1000000 != 0) {
        return CHIP_FRONTEND_INVALID;
    }
    CallbackThread::instance().cancel(this);
    CallbackThread::Clock::time_point verdictAt;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tunes.push_back(settings);
        m_tuned = settings;
        memset(&m_ready, 0, sizeof m_ready);
        bool t2 = settings.mode == CHIP_OFDM_DVBT2;
        std::shared_ptr<const Multiplex> mux = SimulatedBroadcast::instance().headend()->findTerrestrial(
            t2 ? DeliverySystem::T2 : DeliverySystem::T, settings.frequencyHz / 1000, settings.bandwidthHz / 1000000);
        m_carrierFound = mux != nullptr && settings.terrestrial == 1 && (t2 || tpsMatches(settings, *mux));
        bool decodes = m_carrierFound;
        if (m_carrierFound && t2 && !settings.autoPlp) {
            decodes = false;
            for (uint8_t id : mux->plpIds) decodes = decodes || id == settings.plpId;
        }
        m_acquisition.start(decodes ? mux : nullptr);
        verdictAt = m_acquisition.verdictAt();
    }
    ChipFrontendCallback lockCallback = settings.lockCallback;
    if (lockCallback.callback != nullptr) {
        CallbackThread::instance().post(this, verdictAt, [lockCallback] { lockCallback.callback(lockCallback.context, lockCallback.param); });
    }
    return CHIP_FRONTEND_OK;
}

int OfdmDemodulator::ofdmStatus(ChipOfdmStatus* status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    memset(status, 0, sizeof *status);
    SignalAcquisition::State state = m_acquisition.state();
    if (state == SignalAcquisition::IDLE || state == SignalAcquisition::ACQUIRING || !m_carrierFound) return CHIP_FRONTEND_OK;
    status->receiverLock = 1;
    if (state != SignalAcquisition::LOCKED) return CHIP_FRONTEND_OK;
    const Multiplex& mux = *m_acquisition.multiplex();
    bool t2 = mux.system == DeliverySystem::T2;
    status->fecLock = 1;
    status->transmissionMode = t2 ? codeOf(kChipModeOfT2, mux.fftMode) : codeOf(kChipModeOfT, mux.fftMode);
    status->guardInterval = int(mux.guardInterval);
    status->modulation = int(mux.constellation);
    status->codeRate = t2 ? codeOf(kChipRateOfT2, mux.codeRate) : codeOf(kChipRateOfT, mux.codeRate);
    status->hierarchy = int(mux.hierarchy);
    status->cellId = uint16_t(mux.cellId);
    status->signalStrength = mux.strength;
    status->signalQuality = mux.quality;
    return CHIP_FRONTEND_OK;
}

int OfdmDemodulator::fastStatus(ChipFastStatus* status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    switch (m_acquisition.state()) {
        case SignalAcquisition::IDLE: *status = ChipFastStatus{CHIP_LOCK_UNLOCKED, 0}; break;
        case SignalAcquisition::ACQUIRING: *status = ChipFastStatus{CHIP_LOCK_UNLOCKED, 1}; break;
        case SignalAcquisition::LOCKED: *status = ChipFastStatus{CHIP_LOCK_LOCKED, 0}; break;
        case SignalAcquisition::NO_SIGNAL: *status = ChipFastStatus{CHIP_LOCK_NO_SIGNAL, 0}; break;
    }
    return CHIP_FRONTEND_OK;
}

bool OfdmDemodulator::lockedOnT2() {
    return m_tuned.mode == CHIP_OFDM_DVBT2 && m_acquisition.state() == SignalAcquisition::LOCKED;
}

int OfdmDemodulator::requestT2AsyncStatus(int type) {
    if (type != CHIP_T2_REPORT_L1_PRE && type != CHIP_T2_REPORT_PLPS && type != CHIP_T2_REPORT_SIGNAL) {
        return CHIP_FRONTEND_NOT_SUPPORTED;
    }
    ChipFrontendCallback callback;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reportRequests.push_back(type);
        if (!lockedOnT2()) return CHIP_FRONTEND_UNAVAILABLE;
        m_ready.ready[type] = true;
        callback = m_tuned.asyncStatusCallback;
    }
    if (callback.callback != nullptr) {
        CallbackThread::instance().post(this, CallbackThread::Clock::now(), [callback] { callback.callback(callback.context, callback.param); });
    }
    return CHIP_FRONTEND_OK;
}

int OfdmDemodulator::t2AsyncStatusReady(ChipT2AsyncReady* ready) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *ready = m_ready;
    return CHIP_FRONTEND_OK;
}

int OfdmDemodulator::t2AsyncStatus(int type, ChipT2AsyncStatus* status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_ready.ready[type] || !lockedOnT2()) return CHIP_FRONTEND_UNAVAILABLE;
    const Multiplex& mux = *m_acquisition.multiplex();
    status->type = type;
    switch (type) {
        case CHIP_T2_REPORT_L1_PRE:
            status->l1Pre = ChipT2L1Pre{0,
                                        uint8_t(mux.fftMode << 1),  // no mixed frames
                                        uint8_t(mux.guardInterval),
                                        uint8_t(mux.pilotPattern),
                                        1,  // extended carriers
                                        0,  // no PAPR reduction
                                        uint16_t(mux.fftMode == 5 ? 59 : 100),
                                        uint16_t(mux.cellId)};
            break;
        case CHIP_T2_REPORT_PLPS:
            status->plps.count = uint16_t(mux.plpIds.size());
            for (size_t i = 0; i < mux.plpIds.size() && i < 256; ++i) status->plps.entries[i] = ChipT2PlpEntry{mux.plpIds[i], 1};
            break;
        case CHIP_T2_REPORT_SIGNAL:
            status->signal = ChipT2Signal{mux.quality, mux.strength};
            break;
        default:
            return CHIP_FRONTEND_NOT_SUPPORTED;
    }
    return CHIP_FRONTEND_OK;
}

void OfdmDemodulator::untune() {
    CallbackThread::instance().cancel(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_acquisition.stop();
    m_carrierFound = false;
    memset(&m_ready, 0, sizeof m_ready);
}

void OfdmDemodulator::hardwareReset() {
    untune();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tunes.clear();
    m_reportRequests.clear();
}

bool OfdmDemodulator::isDelivering() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquisition.isDelivering();
}

std::vector<ChipOfdmSettings> OfdmDemodulator::takeTunes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ChipOfdmSettings> taken;
    taken.swap(m_tunes);
    return taken;
}

std::vector<int> OfdmDemodulator::takeReportRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<int> taken;
    taken.swap(m_reportRequests);
    return taken;
}
