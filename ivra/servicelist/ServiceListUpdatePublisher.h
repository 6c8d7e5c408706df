// ServiceListUpdatePublisher: tells its listeners of background service-list updates. The
// control task owns it and raises the updates; the UI framework's control interface listens.
// Listeners are called in registration order with the publisher's mutex held: a listener must
// not register or deregister from within the call.
#ifndef IVRA_SERVICELISTUPDATEPUBLISHER_H
#define IVRA_SERVICELISTUPDATEPUBLISHER_H

#include "ivra/servicelist/AnyServiceListUpdateListener.h"
#include "ivra/servicelist/AnyServiceListUpdatePublisher.h"
#include "utilities/ZidadMutex.h"

#include <vector>

class ServiceListUpdatePublisher : public AnyServiceListUpdatePublisher {
public:
    // Prepares the mutex; false when it cannot be made.
    bool initialise() { return m_mutex.initialise(); }

    bool registerListener(AnyServiceListUpdateListener* listener) override;
    bool deregisterListener(AnyServiceListUpdateListener* listener) override;
    void backgroundServiceListUpdate(BackgroundServiceListUpdateType type, NetworkType networkType);

private:
    std::vector<AnyServiceListUpdateListener*> m_listeners;
    ZidadMutex m_mutex;  // guards m_listeners and is held while they are called
};

#endif
