// ServiceNetworkTypePublisher: tells its listeners (at most 16; the time keeper among them) the
// delivery system of the service a supervisor presents, 0 when none. Listeners are called under
// the publisher's lock and must not register or deregister from the call.
#ifndef SLX_SERVICENETWORKTYPEPUBLISHER_H
#define SLX_SERVICENETWORKTYPEPUBLISHER_H

#include "slx/acquisition/AnyServiceNetworkTypeListener.h"
#include "slx/selection/BoundedListenerList.h"

class ServiceNetworkTypePublisher {
public:
    void registerListener(AnyServiceNetworkTypeListener& listener) { m_listeners.add(listener); }
    void deregisterListener(AnyServiceNetworkTypeListener& listener) { m_listeners.remove(listener); }
    void setNetworkType(NetworkType type) {
        m_listeners.forEach([type](AnyServiceNetworkTypeListener& l) { l.setNetworkType(type); });
    }

private:
    BoundedListenerList<AnyServiceNetworkTypeListener> m_listeners;
};

#endif
