// AnyTransportStreamMessageListener: what a listener of TransportStreamMessagePublisher receives.
// Lock results of a multiplex, raised on the control task's thread from transport stream
// messages, after the tuner status publisher has told them on the tuner's thread.
#ifndef IVRA_PUBLISHERS_ANYTRANSPORTSTREAMMESSAGELISTENER_H
#define IVRA_PUBLISHERS_ANYTRANSPORTSTREAMMESSAGELISTENER_H

#include "slx/core/TransportStreamAddress.h"

class AnyTransportStreamMessageListener {
public:
    virtual ~AnyTransportStreamMessageListener() {}
    virtual void transportStreamLocked(const TransportStreamAddress& address) = 0;
    virtual void transportStreamLockFailed(const TransportStreamAddress& address) = 0;
    virtual void transportStreamLostLock(const TransportStreamAddress& address) = 0;
};

#endif
