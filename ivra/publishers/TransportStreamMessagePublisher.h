// TransportStreamMessagePublisher: lock results of a multiplex, raised on the control task's
// thread from transport stream messages, after the tuner status publisher has told them on the
// tuner's thread.
#ifndef IVRA_PUBLISHERS_TRANSPORTSTREAMMESSAGEPUBLISHER_H
#define IVRA_PUBLISHERS_TRANSPORTSTREAMMESSAGEPUBLISHER_H

#include "ivra/publishers/AnyTransportStreamMessagePublisher.h"
#include "ivra/publishers/AnyTransportStreamMessageListener.h"
#include "ivra/publishers/PublisherOf.h"

class TransportStreamMessagePublisher : public PublisherOf<AnyTransportStreamMessagePublisher, AnyTransportStreamMessageListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void transportStreamLocked(const TransportStreamAddress& address);
    void transportStreamLockFailed(const TransportStreamAddress& address);
    void transportStreamLostLock(const TransportStreamAddress& address);
};

#endif
