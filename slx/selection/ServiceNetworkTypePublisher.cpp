/*
 * Passes a network type to the registered listeners in order of registration, holding one mutex
 * during delivery and list changes alike.
 */
#include "slx/selection/ServiceNetworkTypePublisher.h"

#include <algorithm>

void ServiceNetworkTypePublisher::registerListener(AnyServiceNetworkTypeListener& listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Registering twice has no effect, so one removal is enough.
    if (m_listeners.size() >= 16 || std::find(m_listeners.begin(), m_listeners.end(), &listener) != m_listeners.end()) return;
    m_listeners.push_back(&listener);
}

void ServiceNetworkTypePublisher::deregisterListener(AnyServiceNetworkTypeListener& listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A listener that is not in the list changes nothing.
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), &listener), m_listeners.end());
}

void ServiceNetworkTypePublisher::setNetworkType(NetworkType type) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (AnyServiceNetworkTypeListener* listener : m_listeners) listener->setNetworkType(type);
}
