#include "ivra/publishers/InternetMonitorEventsPublisher.h"

bool InternetMonitorEventsPublisher::registerListener(AnyInternetMonitorEventsListener* listener) {
    if (listener == nullptr || !m_listeners.add(listener)) return false;
    // Told under the mutex, after any report that came between the two holds: the listener's
    // last report is always the newest.
    ZidadMutexLock lock(m_listeners.mutex());
    if (m_listeners.containsHeld(listener)) listener->internetStatusUpdatedEvent(m_last);
    return true;
}

bool InternetMonitorEventsPublisher::deregisterListener(AnyInternetMonitorEventsListener* listener) {
    return m_listeners.remove(listener);
}

void InternetMonitorEventsPublisher::internetStatusUpdatedEvent(const InternetParams& params) {
    ZidadMutexLock lock(m_listeners.mutex());
    m_last = params;
    m_listeners.notifyHeld(&AnyInternetMonitorEventsListener::internetStatusUpdatedEvent, params);
}
