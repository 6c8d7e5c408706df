// ServiceListUpdatePublisher: background updates of the service list. The control task owns it
// and raises the updates while it handles background network scan results; the UI framework's
// control interface listens.
#ifndef IVRA_PUBLISHERS_SERVICELISTUPDATEPUBLISHER_H
#define IVRA_PUBLISHERS_SERVICELISTUPDATEPUBLISHER_H

#include "ivra/publishers/AnyServiceListUpdateListener.h"
#include "ivra/publishers/AnyServiceListUpdatePublisher.h"
#include "ivra/publishers/PublisherOf.h"

class ServiceListUpdatePublisher : public PublisherOf<AnyServiceListUpdatePublisher, AnyServiceListUpdateListener> {
public:
    // Calls the listeners' operation of the same name, in registration order.
    void backgroundServiceListUpdate(BackgroundServiceListUpdateType type, NetworkType networkType);
};

#endif
