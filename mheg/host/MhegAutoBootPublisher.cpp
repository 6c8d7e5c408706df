#include "mheg/host/MhegAutoBootPublisher.h"

#include <algorithm>

void MhegAutoBootPublisher::addListener(AnyMhegAutoBootListener* listener) {
    if (listener != nullptr) m_listeners.push_back(listener);
}

bool MhegAutoBootPublisher::removeListener(AnyMhegAutoBootListener* listener) {
    auto found = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (found == m_listeners.end()) return false;
    m_listeners.erase(found);
    return true;
}

void MhegAutoBootPublisher::onAutoBoot() {
    std::vector<AnyMhegAutoBootListener*> listeners = m_listeners;
    for (AnyMhegAutoBootListener* listener : listeners) listener->onAutoBoot();
}

void MhegAutoBootPublisher::onGotDataService() {
    std::vector<AnyMhegAutoBootListener*> listeners = m_listeners;
    for (AnyMhegAutoBootListener* listener : listeners) listener->onGotDataService();
}
