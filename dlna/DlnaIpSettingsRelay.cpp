#include "dlna/DlnaIpSettingsRelay.h"

#include "dlna/DlnaEventManager.h"

#include <algorithm>

bool DlnaIpSettingsRelay::registerListener(AnyIPSettingsListener* listener) {
    if (listener == nullptr) return false;
    IPParams last{};
    bool known = false;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return false;
        m_listeners.push_back(listener);
        last = m_last;
        known = m_known;
    }
    if (known) listener->ipSettingsUpdated(last);
    return true;
}

bool DlnaIpSettingsRelay::deregisterListener(AnyIPSettingsListener* listener) {
    std::lock_guard<std::mutex> hold(m_lock);
    auto at = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (at == m_listeners.end()) return false;
    m_listeners.erase(at);
    return true;
}

// The managers come and go under the progress lock: held here, every one copied is still there.
void DlnaIpSettingsRelay::ipSettingsUpdated(const IPParams& params) {
    if (m_progress != nullptr) m_progress->progress_lock();
    std::vector<AnyIPSettingsListener*> listeners;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_last = params;
        m_known = true;
        listeners = m_listeners;
    }
    for (AnyIPSettingsListener* listener : listeners) listener->ipSettingsUpdated(params);
    if (m_progress != nullptr) m_progress->progress_unlock();
}
