#include "ivra/publishers/TransportStreamMessagePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/TransportStreamMessagePublisher", false);

}  // namespace

void TransportStreamMessagePublisher::transportStreamLocked(const TransportStreamAddress& address) {
    notify(&AnyTransportStreamMessageListener::transportStreamLocked, address);
}

void TransportStreamMessagePublisher::transportStreamLockFailed(const TransportStreamAddress& address) {
    notify(&AnyTransportStreamMessageListener::transportStreamLockFailed, address);
}

void TransportStreamMessagePublisher::transportStreamLostLock(const TransportStreamAddress& address) {
    notify(&AnyTransportStreamMessageListener::transportStreamLostLock, address);
}
