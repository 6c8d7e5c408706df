// ServiceNetworkTypePublisher: tells its listeners (at most 16; the time keeper among them) the
// delivery system of the service a supervisor presents, 0 when none. Listeners are called under
// the publisher's lock and must not register or deregister from the call.
#ifndef SLX_SERVICENETWORKTYPEPUBLISHER_H
#define SLX_SERVICENETWORKTYPEPUBLISHER_H

#include "slx/acquisition/AnyServiceNetworkTypeListener.h"

#include <mutex>
#include <vector>

class ServiceNetworkTypePublisher {
public:
    void registerListener(AnyServiceNetworkTypeListener& listener);
    void deregisterListener(AnyServiceNetworkTypeListener& listener);
    void setNetworkType(NetworkType type);

private:
    std::mutex m_mutex;
    std::vector<AnyServiceNetworkTypeListener*> m_listeners;
};

#endif
