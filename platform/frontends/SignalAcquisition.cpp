/*
 * Runs one acquisition at a time on a timer that is only looked at, not waited for. start() fixes
 * the time of the verdict and normally hands the stream to the packet source at once with that
 * time. state() does the remaining work when polled: it drops a multiplex that went off air and
 * starts a stream that was held back.
 */
#include "platform/frontends/SignalAcquisition.h"

#include "platform/frontends/SimulatedBroadcast.h"

SignalAcquisition::SignalAcquisition(const char* sourceName, AnyTransportStreamSink* output)
    : m_source(sourceName, output), m_started(false), m_streamWaiting(false) {}

void SignalAcquisition::start(std::shared_ptr<const Multiplex> mux) {
    SimulatedBroadcast& broadcast = SimulatedBroadcast::instance();
    m_source.stop();
    m_started = true;
    m_streamWaiting = false;
    m_startedAt = Clock::now();
    m_verdictAt = m_startedAt + std::chrono::milliseconds(broadcast.lockDelayMs());
    m_mux = std::move(mux);
    // A null multiplex still runs through the full delay, and state() then gives NO_SIGNAL.
    if (m_mux != nullptr && !broadcast.isOnAir(*m_mux)) m_mux = nullptr;
    if (m_mux == nullptr) return;
    if (broadcast.holdsVerdictDueAt(m_verdictAt)) {
        m_streamWaiting = true;
    } else {
        m_source.start(m_mux->stream, m_verdictAt, broadcast.paced(), m_mux->clockedTables, &broadcast.clock());
    }
}

void SignalAcquisition::stop() {
    m_source.stop();
    m_started = false;
    m_streamWaiting = false;
    m_mux = nullptr;
}

SignalAcquisition::State SignalAcquisition::state() {
    if (!m_started) return IDLE;
    SimulatedBroadcast& broadcast = SimulatedBroadcast::instance();
    if (m_mux != nullptr && !broadcast.isOnAir(*m_mux)) {
        m_source.stop();
        m_streamWaiting = false;
        m_mux = nullptr;
    }
    if (Clock::now() < m_verdictAt || broadcast.holdsVerdictDueAt(m_verdictAt)) return ACQUIRING;
    if (m_streamWaiting) {
        m_streamWaiting = false;
        // m_mux is not null here: the waiting flag is set only with a multiplex, and both are
        // cleared together.
        m_source.start(m_mux->stream, Clock::now(), broadcast.paced(), m_mux->clockedTables, &broadcast.clock());
    }
    return m_mux != nullptr ? LOCKED : NO_SIGNAL;
}

double SignalAcquisition::progress() {
    if (!m_started) return 0;
    Clock::time_point now = Clock::now();
    // Stays just under 1 while the verdict is held, so that 1 means it was given.
    if (now >= m_verdictAt) return SimulatedBroadcast::instance().holdsVerdictDueAt(m_verdictAt) ? 0.99 : 1;
    double total = std::chrono::duration<double>(m_verdictAt - m_startedAt).count();
    return total <= 0 ? 1 : std::chrono::duration<double>(now - m_startedAt).count() / total;
}
