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
      m_nextRound(NO_ROUND),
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

bool ChipClock::runningTime(uint64_t* now) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_manual) return false;
    *now = nowLocked();
    return true;
}

bool ChipClock::addListener(AnyRefreshListener* listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (!m_threadStarted) {
        m_threadStarted = m_thread.initialise(this, 0, kRefreshPriority, "display refresh");
        if (!m_threadStarted) return false;
    }
    // Its first round tells when it wants the next.
    roundByLocked(nowLocked());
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
    // The thread looks again: it sleeps while the time stands, and plans on the host clock after.
    m_wake.raise();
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

void ChipClock::wake() {
    std::lock_guard<std::mutex> lock(m_mutex);
    roundByLocked(nowLocked());
}

uint64_t ChipClock::plannedRound() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nextRound;
}

void ChipClock::roundByLocked(uint64_t time) {
    uint64_t now = nowLocked();
    if (time <= now) time = now + 1;
    // The first tick of the grid at or after time.
    uint64_t tick = time > NO_ROUND - REFRESH_INTERVAL_TICKS ? NO_ROUND
                                                              : (time + REFRESH_INTERVAL_TICKS - 1) / REFRESH_INTERVAL_TICKS * REFRESH_INTERVAL_TICKS;
    if (tick >= m_nextRound) return;
    m_nextRound = tick;
    m_wake.raise();
}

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
        // A wake() from here on asks for a round after this one.
        m_nextRound = NO_ROUND;
    }
    uint64_t next = NO_ROUND;
    for (AnyRefreshListener* listener : listeners) next = std::min(next, listener->refresh(time));
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inRound = false;
    if (next != NO_ROUND) roundByLocked(next);
}

// Sleeps until the next round is due (without limit while none is asked for or the time stands),
// then runs it; a wake() that brings the round sooner, or a change of the clock's mode, makes it
// look again.
void ChipClock::threadMain() {
    for (;;) {
        int waitMs = -1;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_manual && m_nextRound != NO_ROUND) {
                uint64_t now = nowLocked();
                uint64_t ahead = m_nextRound > now ? m_nextRound - now : 0;
                // Ticks to whole milliseconds, rounded up so that the round is not early.
                waitMs = static_cast<int>(std::min<uint64_t>((ahead + 89) / 90, 3600000));
            }
        }
        if (waitMs != 0) {
            m_wake.wait(waitMs);
            continue;
        }
        runRound();
    }
}
