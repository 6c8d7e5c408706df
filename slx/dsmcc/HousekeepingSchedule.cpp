/*
 * Two independent counters, messages and idle milliseconds, each answer true on the call that
 * reaches their limit.
 */
#include "slx/dsmcc/HousekeepingSchedule.h"

bool HousekeepingSchedule::messageHandled() {
    if (++m_messages < kMessages) return false;
    m_messages = 0;
    return true;
}

bool HousekeepingSchedule::idled(unsigned ms) {
    // Capping ms at 1010 keeps the sum at 2019 or less, so a huge wait cannot wrap it.
    m_idleMs += ms < unsigned(kIdleMs) ? ms : unsigned(kIdleMs);
    if (m_idleMs < unsigned(kIdleMs)) return false;
    m_idleMs = 0;
    m_messages = 0;
    return true;
}
