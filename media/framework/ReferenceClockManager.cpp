/*
 * Turns a running clock into reference time: the clock's own time at speed 1000, a fixed value at
 * speed 0, and a base plus scaled elapsed time at other speeds. A change of clock or speed first
 * reads the reference under the old settings and, once started, restarts the clock from it, so
 * that time goes on without a jump. The public methods here take m_lock; the Unlocked ones expect
 * it to be held.
 */
#include "media/framework/ReferenceClockManager.h"

#include "utilities/QuoltTracer.h"

namespace Media {
namespace {
QuoltTracer s_tracer("ReferenceClockManager", false);
}

void ReferenceClockManager::startUnlocked(uint32_t ms) {
    m_current->start(ms);
    // The default clock runs beside an external one so that it can stand in when the external
    // getTime fails.
    if (m_current != &m_default) m_default.start(ms);
    m_started = true;
}

void ReferenceClockManager::start(uint32_t ms) {
    ZidadMutexLock hold(m_lock);
    startUnlocked(ms);
}

void ReferenceClockManager::stop() {
    ZidadMutexLock hold(m_lock);
    m_default.stop();
    m_current = &m_default;
    m_external = nullptr;
    m_started = false;
}

uint32_t ReferenceClockManager::referenceTimeUnlocked() {
    if (m_speed == 0) return m_pausedTime;
    if (m_current == nullptr || !m_started) return 0;
    uint32_t time = 0;
    if (!m_current->getTime(time)) m_default.getTime(time);
    if (m_speed == 1000) return time;
    uint32_t elapsed = time - m_baseTime;
    // With a base of 10000 and 500 ms elapsed, factor 4 gives 12000 and factor -4 gives 8000;
    // after 3000 ms at -4, back is 12000 and the result stops at 0.
    if (m_factor >= 0) return m_baseTime + static_cast<uint32_t>(m_factor) * elapsed;
    uint64_t back = static_cast<uint64_t>(-static_cast<int64_t>(m_factor)) * elapsed;
    return back > m_baseTime ? 0 : static_cast<uint32_t>(m_baseTime - back);
}

uint32_t ReferenceClockManager::getReferenceTime() {
    ZidadMutexLock hold(m_lock);
    return referenceTimeUnlocked();
}

int32_t ReferenceClockManager::calculateDiff(uint32_t ms) {
    ZidadMutexLock hold(m_lock);
    if (m_speed == 0) return 0;
    int32_t diff = static_cast<int32_t>(ms - referenceTimeUnlocked());
    if (m_speed != 1000) {
        if (m_factor == 0) return 0;
        // Turns a distance in stream time into real time: at factor 4, a packet 2000 ms ahead is
        // due in 500 ms; at -4, one 2000 ms earlier gives 500 too.
        diff /= m_factor;
    }
    return diff;
}

int ReferenceClockManager::getSpeed() {
    ZidadMutexLock hold(m_lock);
    return m_factor * 1000;
}

void ReferenceClockManager::setCurrentClockUnlocked(AnyClock* clock, bool force) {
    if (clock == nullptr) clock = &m_default;
    if (clock == m_current && !force) return;
    uint32_t reference = referenceTimeUnlocked();
    m_current = clock;
    if (m_started) startUnlocked(reference);
}

void ReferenceClockManager::setExternalClock(AnyClock* clock) {
    ZidadMutexLock hold(m_lock);
    if (clock != m_external) {
        if (m_external != nullptr) m_external->stop();
        m_external = clock;
    }
    // At a trick speed the clock is just remembered; setSpeed(1000) takes it up.
    if (m_speed == 0 || m_speed == 1000) setCurrentClockUnlocked(m_external, false);
}

void ReferenceClockManager::setSpeed(int speed) {
    ZidadMutexLock hold(m_lock);
    if (speed == m_speed) return;
    if (speed == 1000) {
        // The restart takes the reference time at the old speed: the paused value after a pause,
        // the scaled time after a trick speed.
        bool fromPause = m_speed == 0;
        setCurrentClockUnlocked(m_external, true);
        if (fromPause && m_started) {
            uint32_t time = 0;
            if (m_external == nullptr || !m_external->getTime(time)) time = m_pausedTime;
            m_default.start(time);
        }
        m_speed = 1000;
        m_factor = 1;
    } else if (speed == 0) {
        // Read before m_speed becomes 0, after which the previous paused value would come back.
        m_pausedTime = referenceTimeUnlocked();
        m_speed = 0;
        m_factor = 0;
    } else {
        uint32_t reference = referenceTimeUnlocked();
        m_current = &m_default;
        if (m_started) startUnlocked(reference);
        m_speed = speed;
        m_factor = speed / 1000;
        m_default.getTime(m_baseTime);
    }
}

}  // namespace Media
