/*
 * Answers cable tunes by matching the request against the simulated headend and leaving timing and
 * stream delivery to m_acquisition. A tune settles at once whether the carrier and the mode fit,
 * but qamStatus reveals it only after the acquisition has passed its verdict. The lock call-back
 * is posted for that same moment on the shared CallbackThread, keyed by this object so that a new
 * tune, an untune or destruction can cancel it. One mutex guards the tuning state.
 */
#include "platform/frontends/QamDemodulator.h"

#include "platform/frontends/CallbackThread.h"
#include "platform/frontends/SimulatedBroadcast.h"

QamDemodulator::QamDemodulator(const char* sourceName, ChipFrontendUserParameters routing, unsigned connector,
                               AnyTransportStreamSink* output)
    : m_routing(routing), m_connector(connector), m_acquisition(sourceName, output), m_carrierFound(false), m_tuned() {}

QamDemodulator::~QamDemodulator() { CallbackThread::instance().cancel(this); }

ChipFrontendCapabilities QamDemodulator::capabilities() const { return ChipFrontendCapabilities{true, false, false}; }

ChipFrontendUserParameters QamDemodulator::userParameters() const { return m_routing; }

int QamDemodulator::connector(unsigned* connector) const {
    if (!m_routing.isMtsif) return CHIP_FRONTEND_NOT_SUPPORTED;
    *connector = m_connector;
    return CHIP_FRONTEND_OK;
}

int QamDemodulator::tuneQam(const ChipQamSettings& settings) {
    bool modeKnown = (settings.mode >= CHIP_QAM_16 && settings.mode <= CHIP_QAM_256) || settings.mode == CHIP_QAM_AUTO;
    // A rejected request returns before anything changes: the earlier tune, its pending call-back
    // and the recorded tunes all stay.
    if (!modeKnown || settings.frequencyHz == 0 || settings.symbolRate == 0) return CHIP_FRONTEND_INVALID;
    CallbackThread::instance().cancel(this);
    CallbackThread::Clock::time_point verdictAt;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_tunes.push_back(settings);
        m_tuned = settings;
        std::shared_ptr<const Multiplex> mux =
            SimulatedBroadcast::instance().headend()->findNear(DeliverySystem::C, settings.frequencyHz / 1000);
        // The rate must match exactly: 6875 ksps fits 6875000 and nothing else. Widening to 64
        // bits first keeps the product from wrapping.
        m_carrierFound = mux != nullptr && settings.annex == CHIP_QAM_ANNEX_A &&
                         uint64_t(mux->symbolRateKsps) * 1000 == settings.symbolRate;
        bool modeMatches = m_carrierFound && (settings.mode == CHIP_QAM_AUTO || unsigned(settings.mode) == mux->constellation);
        // With a null multiplex the verdict time is still taken and the call-back still posted, so
        // a failed tune is reported too.
        m_acquisition.start(modeMatches ? mux : nullptr);
        verdictAt = m_acquisition.verdictAt();
    }
    ChipFrontendCallback lockCallback = settings.lockCallback;
    if (lockCallback.callback != nullptr) {
        CallbackThread::instance().post(this, verdictAt, [lockCallback] { lockCallback.callback(lockCallback.context, lockCallback.param); });
    }
    return CHIP_FRONTEND_OK;
}

int QamDemodulator::qamStatus(ChipQamStatus* status) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *status = ChipQamStatus{0, 0, 0, 0, CHIP_QAM_AUTO};
    SignalAcquisition::State state = m_acquisition.state();
    // m_carrierFound is already set while acquiring, so the state has to be tested as well or the
    // receiver lock would show early.
    if (state == SignalAcquisition::IDLE || state == SignalAcquisition::ACQUIRING || !m_carrierFound) return CHIP_FRONTEND_OK;
    const ChipQamSettings& tuned = m_tuned;
    status->receiverLock = 1;
    status->symbolRate = tuned.symbolRate;
    std::shared_ptr<const Multiplex> mux =
        SimulatedBroadcast::instance().headend()->findNear(DeliverySystem::C, tuned.frequencyHz / 1000);
    // Rounds up so that the reader's truncating division gives the quality back: 50 becomes 879,
    // and 879 * 256 / 4500 is 50, where 878 would give 49.
    if (mux != nullptr) status->snrEstimate = (mux->quality * 4500 + 255) / 256;
    if (state == SignalAcquisition::LOCKED) {
        status->fecLock = 1;
        status->mode = int(m_acquisition.multiplex()->constellation);
    }
    return CHIP_FRONTEND_OK;
}

void QamDemodulator::untune() {
    CallbackThread::instance().cancel(this);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_acquisition.stop();
    m_carrierFound = false;
}

void QamDemodulator::hardwareReset() {
    // Comes before the lock because untune takes the same non-recursive mutex.
    untune();
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tunes.clear();
}

bool QamDemodulator::isDelivering() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquisition.isDelivering();
}

std::vector<ChipQamSettings> QamDemodulator::takeTunes() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ChipQamSettings> taken;
    taken.swap(m_tunes);
    return taken;
}
