// NowNextUpdatePublisher: a change of the present or following event of a service, raised on the
// control task's thread from event update messages.
#ifndef IVRA_PUBLISHERS_NOWNEXTUPDATEPUBLISHER_H
#define IVRA_PUBLISHERS_NOWNEXTUPDATEPUBLISHER_H

#include "ivra/publishers/AnyNowNextUpdatePublisher.h"
#include "ivra/publishers/AnyNowNextUpdateListener.h"
#include "ivra/publishers/PublisherOf.h"

class NowNextUpdatePublisher : public PublisherOf<AnyNowNextUpdatePublisher, AnyNowNextUpdateListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void nowNextUpdated(int service, IVRAEventType type);
};

#endif
