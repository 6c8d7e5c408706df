#include "platform/frontends/BroadcastClock.h"

BroadcastClock::BroadcastClock() : m_running(false), m_held(false), m_startUtc(0) {}

void BroadcastClock::start(int64_t utc) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = true;
    m_held = false;
    m_startUtc = utc;
    m_startedAt = Steady::now();
}

void BroadcastClock::stop() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = false;
    m_held = false;
}

bool BroadcastClock::now(int64_t& utc) const { return at(Steady::now(), utc); }

bool BroadcastClock::at(Steady::time_point when, int64_t& utc) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_running) return false;
    utc = m_startUtc;
    if (!m_held && when > m_startedAt) utc += std::chrono::duration_cast<std::chrono::seconds>(when - m_startedAt).count();
    return true;
}

void BroadcastClock::hold(int64_t utc) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_running = true;
    m_held = true;
    m_startUtc = utc;
}

void BroadcastClock::release() {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_held) return;
    m_held = false;
    m_startedAt = Steady::now();
}
