// InternetMonitorEventsPublisher: the internet monitor's reports, passed to every registered
// listener on the monitor's thread under the publisher's mutex. A new listener is told the last
// known report at once, so that it need not wait for the next change to know where it stands.
#ifndef IVRA_PUBLISHERS_INTERNETMONITOREVENTSPUBLISHER_H
#define IVRA_PUBLISHERS_INTERNETMONITOREVENTSPUBLISHER_H

#include "ivra/InternetParams.h"
#include "ivra/publishers/AnyInternetMonitorEventsListener.h"
#include "ivra/publishers/ListenerList.h"

class InternetMonitorEventsPublisher {
public:
    // false for a listener registered already; otherwise adds it and sends it the last report
    // (all zero before the first) on the caller's thread, under the publisher's mutex.
    bool registerListener(AnyInternetMonitorEventsListener* listener);
    // false when the listener is not registered.
    bool deregisterListener(AnyInternetMonitorEventsListener* listener);
    // Keeps the report and tells every listener, in registration order.
    void internetStatusUpdatedEvent(const InternetParams& params);

    unsigned listenerCount() const { return m_listeners.size(); }

private:
    ListenerList<AnyInternetMonitorEventsListener> m_listeners;
    // The last report; guarded by the list's mutex.
    InternetParams m_last;
};

#endif
