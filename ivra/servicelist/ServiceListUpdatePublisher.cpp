/*
 * Delivers each background update to the registered listeners while holding the mutex that also
 * guards registration, so a listener is not called once its removal has returned. The mutex is
 * made by initialise rather than by a constructor, so initialise has to come before the other
 * calls.
 */
#include "ivra/servicelist/ServiceListUpdatePublisher.h"

#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {

QuoltTracer s_tracer("ivra/ServiceListUpdatePublisher", false);

}  // namespace

bool ServiceListUpdatePublisher::registerListener(AnyServiceListUpdateListener* listener) {
    ZidadMutexLock lock(m_mutex);
    if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) return false;
    m_listeners.push_back(listener);
    return true;
}

bool ServiceListUpdatePublisher::deregisterListener(AnyServiceListUpdateListener* listener) {
    ZidadMutexLock lock(m_mutex);
    auto at = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (at == m_listeners.end()) return false;
    m_listeners.erase(at);
    return true;
}

void ServiceListUpdatePublisher::backgroundServiceListUpdate(BackgroundServiceListUpdateType type, NetworkType networkType) {
    ZidadMutexLock lock(m_mutex);
    for (AnyServiceListUpdateListener* listener : m_listeners) listener->backgroundServiceListUpdate(type, networkType);
}
