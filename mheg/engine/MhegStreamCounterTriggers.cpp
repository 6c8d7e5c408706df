#include "mheg/engine/MhegStreamCounterTriggers.h"

#include <algorithm>

bool MhegStreamCounterTriggers::setTrigger(int32_t id, int32_t position) {
    auto found = std::find_if(m_triggers.begin(), m_triggers.end(), [id](const std::pair<int32_t, int32_t>& pair) { return pair.first == id; });
    if (found != m_triggers.end()) found->second = position;
    else m_triggers.emplace_back(id, position);
    return m_monitor != nullptr ? m_monitor->setTrigger(id, position) : true;
}

bool MhegStreamCounterTriggers::clearTrigger(int32_t id) {
    auto found = std::find_if(m_triggers.begin(), m_triggers.end(), [id](const std::pair<int32_t, int32_t>& pair) { return pair.first == id; });
    if (found == m_triggers.end()) return true;
    m_triggers.erase(found);
    return m_monitor != nullptr ? m_monitor->clearTrigger(id) : true;
}

bool MhegStreamCounterTriggers::clearAllTriggers() {
    m_triggers.clear();
    return m_monitor != nullptr ? m_monitor->clearAllTriggers() : true;
}

void MhegStreamCounterTriggers::activate(AnyMhegCounterTriggerMonitor* monitor) {
    m_monitor = monitor;
    if (monitor == nullptr) return;
    monitor->clearAllTriggers();
    for (const std::pair<int32_t, int32_t>& pair : m_triggers) monitor->setTrigger(pair.first, pair.second);
}
