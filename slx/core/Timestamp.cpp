#include "slx/core/Timestamp.h"

#include "utilities/os/zidad_os.h"

void Timestamp::setToNow() {
    unsigned t = ZIDAD_Time();
    m_time = t != 0 ? t : 1u;
}

void Timestamp::setToRecentNow() {
    unsigned t = ZIDAD_TimeRecent();
    m_time = t != 0 ? t : 1u;
}

Timestamp Timestamp::now() {
    Timestamp t;
    t.setToNow();
    return t;
}

bool Timestamp::maintain(unsigned maxAge, unsigned now) {
    if (m_time == 0) return false;
    unsigned d = ZIDAD_TimeSubtract(now, m_time);
    if (d < IGNORED_FROM && d > maxAge) {
        m_time = 0;
        return false;
    }
    return true;
}

bool Timestamp::isOlderThan(unsigned maxAge, unsigned now) {
    if (m_time == 0) return true;
    unsigned d = ZIDAD_TimeSubtract(now, m_time);
    if (d >= CLEAR_FROM && d < IGNORED_FROM) {
        m_time = 0;
        return true;
    }
    if (d >= IGNORED_FROM) return false;
    return d > maxAge;
}
