// InternetMonitorEventsNotifier: the internet monitor's observers, told in attachment order.
#ifndef NETWORK_INTERNETMONITOREVENTSNOTIFIER_H
#define NETWORK_INTERNETMONITOREVENTSNOTIFIER_H

#include "network/AnyInternetMonitorEventsObserver.h"

#include <algorithm>
#include <vector>

class InternetMonitorEventsNotifier {
public:
    // False when the observer is attached already.
    bool attach(AnyInternetMonitorEventsObserver& observer) {
        if (std::find(m_observers.begin(), m_observers.end(), &observer) != m_observers.end()) return false;
        m_observers.push_back(&observer);
        return true;
    }
    // False when it is not attached.
    bool detach(AnyInternetMonitorEventsObserver& observer) {
        auto at = std::find(m_observers.begin(), m_observers.end(), &observer);
        if (at == m_observers.end()) return false;
        m_observers.erase(at);
        return true;
    }
    void notifyInternetStatusUpdatedEvent(const InternetParams& status) {
        for (AnyInternetMonitorEventsObserver* observer : m_observers) observer->internetStatusUpdatedEvent(status);
    }

private:
    std::vector<AnyInternetMonitorEventsObserver*> m_observers;
};

#endif
