#include "utilities/StepClock.h"

#include <algorithm>
#include <chrono>

namespace {

// Whether the time has reached the moment (the times wrap after 2^32 ms).
bool reached(ZIDAD_Time_t now, ZIDAD_Time_t moment) { return static_cast<int32_t>(now - moment) >= 0; }

// Whether the thread has waited on the clock before.
thread_local bool t_participant = false;

const std::chrono::seconds kQuietBound(60);

}  // namespace

StepClock& StepClock::instance() {
    static StepClock* clock = new StepClock();
    return *clock;
}

ZIDAD_Time_t StepClock::nowLocked() const { return m_manual ? m_manualNow : ZIDAD_Time() + m_offset; }

ZIDAD_Time_t StepClock::now() const {
    std::lock_guard<std::mutex> hold(m_mutex);
    return nowLocked();
}

void StepClock::enterWait(bool onSignal) {
    if (!t_participant) {
        // A thread becomes a participant at its first wait on a signal: an announced one was
        // counted busy already, any other is counted from here. A thread that only sleeps is none.
        if (!onSignal) return;
        t_participant = true;
        if (m_unclaimed > 0) {
            --m_unclaimed;
        } else {
            ++m_busy;
        }
    }
    --m_busy;
    m_changed.notify_all();
}

void StepClock::leaveWait() {
    if (!t_participant) return;
    ++m_busy;
    m_changed.notify_all();
}

void StepClock::sleepUntil(ZIDAD_Time_t moment) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (reached(nowLocked(), moment)) return;
    Sleeper me{moment, m_nextOrder++, false};
    m_sleepers.push_back(&me);
    enterWait(false);
    for (;;) {
        if (me.released) break;
        if (m_manual) {
            m_changed.wait(lock);
            continue;
        }
        ZIDAD_Time_t now = nowLocked();
        if (reached(now, moment)) break;
        m_changed.wait_for(lock, std::chrono::milliseconds(moment - now));
    }
    m_sleepers.erase(std::find(m_sleepers.begin(), m_sleepers.end(), &me));
    leaveWait();
    // A woken sleeper that is no participant has left: advance() may go on.
    m_changed.notify_all();
}

bool StepClock::hasSleeperUntil(ZIDAD_Time_t moment) const {
    std::lock_guard<std::mutex> hold(m_mutex);
    return std::any_of(m_sleepers.begin(), m_sleepers.end(), [moment](const Sleeper* sleeper) { return sleeper->moment == moment && !sleeper->released; });
}

void StepClock::wait(Signal& signal) {
    std::unique_lock<std::mutex> lock(m_mutex);
    enterWait(true);
    if (signal.m_waiters++ == 0) m_waitedSignals.push_back(&signal);
    m_changed.wait(lock, [&] { return signal.m_count > 0; });
    --signal.m_count;
    if (--signal.m_waiters == 0) {
        m_waitedSignals.erase(std::find(m_waitedSignals.begin(), m_waitedSignals.end(), &signal));
    }
    leaveWait();
}

void StepClock::give(Signal& signal) {
    std::lock_guard<std::mutex> hold(m_mutex);
    ++signal.m_count;
    m_changed.notify_all();
}

void StepClock::threadStarting() {
    std::lock_guard<std::mutex> hold(m_mutex);
    ++m_busy;
    ++m_unclaimed;
}

void StepClock::threadNotStarted() {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (m_unclaimed == 0) return;
    --m_unclaimed;
    --m_busy;
    m_changed.notify_all();
}

void StepClock::threadEnding() {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (!t_participant) return;
    t_participant = false;
    --m_busy;
    m_changed.notify_all();
}

void StepClock::setManual(bool manual) {
    std::lock_guard<std::mutex> hold(m_mutex);
    if (manual == m_manual) return;
    if (manual) {
        m_manualNow = nowLocked();
    } else {
        // The time runs on from where the test left it.
        m_offset = m_manualNow - ZIDAD_Time();
    }
    m_manual = manual;
    m_changed.notify_all();
}

bool StepClock::isManual() const {
    std::lock_guard<std::mutex> hold(m_mutex);
    return m_manual;
}

// Quiet: no participant busy, no woken sleeper still to run, no signal with a count that a
// waiting thread is still to take.
bool StepClock::quietLocked() const {
    if (m_busy != 0) return false;
    for (const Sleeper* sleeper : m_sleepers) {
        if (sleeper->released) return false;
    }
    for (const Signal* signal : m_waitedSignals) {
        if (signal->m_count > 0) return false;
    }
    return true;
}

bool StepClock::waitUntilQuiet(std::unique_lock<std::mutex>& lock) {
    return m_changed.wait_for(lock, kQuietBound, [this] { return quietLocked(); });
}

bool StepClock::advance(unsigned ms) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_manual) return false;
    ZIDAD_Time_t target = m_manualNow + ms;
    for (;;) {
        if (!waitUntilQuiet(lock)) return false;
        if (!m_manual) return false;
        // The sleeper due first (the earliest moment, then the first to sleep) up to the target.
        Sleeper* next = nullptr;
        for (Sleeper* sleeper : m_sleepers) {
            if (!reached(target, sleeper->moment)) continue;
            if (next == nullptr || static_cast<int32_t>(sleeper->moment - next->moment) < 0 ||
                (sleeper->moment == next->moment && sleeper->order < next->order)) {
                next = sleeper;
            }
        }
        if (next == nullptr) {
            m_manualNow = target;
            return true;
        }
        if (!reached(m_manualNow, next->moment)) m_manualNow = next->moment;
        next->released = true;
        m_changed.notify_all();
    }
}
