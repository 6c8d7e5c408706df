#include "platform/chip/ChipClock.h"

#include <algorithm>

namespace {

const ZIDAD_TaskPriority kRefreshPriority = 4;

}  // namespace

ChipClock& ChipClock::instance() {
    // Never destroyed: the refresh thread may still run while the process ends.
    static ChipClock* clock = new ChipClock();
    return *clock;
}

ChipClock::ChipClock()
    : m_origin(std::chrono::steady_clock::now()),
      m_manual(false),
      m_manualNow(0),
      m_offset(0),
      m_threadStarted(false),
      m_roundThread(),
      m_inRound(false) {}

uint64_t ChipClock::nowLocked() const {
    if (m_manual) return m_manualNow;
    int64_t elapsedUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_origin).count();
    return static_cast<uint64_t>(elapsedUs * 9 / 100 + m_offset);
}

uint64_t ChipClock::now() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return nowLocked();
}

bool ChipClock::addListener(AnyRefreshListener* listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_threadStarted) {
        m_threadStarted = m_thread.initialise(this, 0, kRefreshPriority, "display refresh");
        if (!m_threadStarted) return false;
    }
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end()) m_listeners.push_back(listener);
    return true;
}

void ChipClock::removeListener(AnyRefreshListener* listener) {
    bool waitForRound = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), listener), m_listeners.end());
        waitForRound = !(m_inRound && pthread_equal(m_roundThread, pthread_self()));
    }
    // A round that copied the list before the removal may still be calling it: wait it out.
    if (waitForRound) {
        std::lock_guard<std::mutex> round(m_roundMutex);
    }
}

void ChipClock::setManual(bool manual) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (manual == m_manual) return;
    if (manual) {
        m_manualNow = nowLocked();
        m_manual = true;
    } else {
        m_manual = false;
        int64_t elapsedUs =
            std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_origin).count();
        m_offset = static_cast<int64_t>(m_manualNow) - elapsedUs * 9 / 100;
    }
}

bool ChipClock::isManual() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_manual;
}

void ChipClock::advance(uint64_t ticks) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_manual) m_manualNow += ticks;
    }
    runRound();
}

void ChipClock::refreshNow() { runRound(); }

void ChipClock::runRound() {
    std::lock_guard<std::mutex> round(m_roundMutex);
    std::vector<AnyRefreshListener*> listeners;
    uint64_t time = 0;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        listeners = m_listeners;
        time = nowLocked();
        m_roundThread = pthread_self();
        m_inRound = true;
    }
    for (AnyRefreshListener* listener : listeners) listener->refresh(time);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inRound = false;
}

void ChipClock::threadMain() {
    for (;;) {
        bool manual = false;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_wake.wait_for(lock, std::chrono::milliseconds(REFRESH_INTERVAL_MS));
            manual = m_manual;
        }
        if (!manual) runRound();
    }
}
