#include "slx/dsmcc/HousekeepingSchedule.h"

bool HousekeepingSchedule::messageHandled() {
    if (++m_messages < kMessages) return false;
    m_messages = 0;
    return true;
}

bool HousekeepingSchedule::idleWait() {
    if (++m_idleWaits < kIdleWaits) return false;
    m_idleWaits = 0;
    m_messages = 0;
    return true;
}
