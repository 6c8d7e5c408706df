/*
 * Keeps a list of listener pointers and the last published settings, both guarded by one mutex. A
 * publication and a registration therefore cannot interleave: a new listener gets either the
 * stored settings or the next publication, with no gap between. Before initialize has succeeded,
 * registering, deregistering and publishing do nothing.
 */
#include "network/IPSettingsPublisher.h"

#include <algorithm>

IPSettingsPublisher::IPSettingsPublisher() : m_initialised(false), m_settingsKnown(false) {}

bool IPSettingsPublisher::initialize() {
    if (m_initialised || !m_mutex.initialise()) return false;
    m_initialised = true;
    return true;
}

bool IPSettingsPublisher::registerListener(AnyIPSettingsListener* listener) {
    if (!m_initialised || listener == nullptr) return false;
    ZidadMutexLock hold(m_mutex);
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return false;
    m_listeners.push_back(listener);
    if (m_settingsKnown) listener->ipSettingsUpdated(m_last);
    return true;
}

// Waits for a publication in progress, so once this returns the listener is no longer called and
// its owner may destroy it.
bool IPSettingsPublisher::deregisterListener(AnyIPSettingsListener* listener) {
    if (!m_initialised) return false;
    ZidadMutexLock hold(m_mutex);
    auto at = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (at == m_listeners.end()) return false;
    m_listeners.erase(at);
    return true;
}

void IPSettingsPublisher::ipSettingsUpdated(const IPParams& params) {
    if (!m_initialised) return;
    ZidadMutexLock hold(m_mutex);
    m_settingsKnown = true;
    // Stored even when no listener is registered, for those that come later.
    m_last = params;
    for (AnyIPSettingsListener* listener : m_listeners) listener->ipSettingsUpdated(params);
}

bool IPSettingsPublisher::ipAddrValid(const quolt::String& text) {
    for (unsigned i = 0; i < text.length(); ++i) {
        if (text[i] >= '1' && text[i] <= '9') return true;
    }
    return false;
}
