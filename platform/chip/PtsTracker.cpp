#include "platform/chip/PtsTracker.h"

void PtsTracker::add(uint64_t position, uint64_t pts) {
    if (m_pending.size() == MAX_PENDING) m_pending.pop_front();
    m_pending.push_back(Entry{position, pts});
}

bool PtsTracker::take(uint64_t position, uint64_t* pts) {
    bool found = false;
    while (!m_pending.empty() && m_pending.front().position <= position) {
        *pts = m_pending.front().pts;
        found = true;
        m_pending.pop_front();
    }
    return found;
}
