// SocketPublisher: texts and protocol changes received by the network remote socket manager, with
// the port they came on.
#ifndef IVRA_PUBLISHERS_SOCKETPUBLISHER_H
#define IVRA_PUBLISHERS_SOCKETPUBLISHER_H

#include "ivra/publishers/AnySocketPublisher.h"
#include "ivra/publishers/AnySocketListener.h"
#include "ivra/publishers/PublisherOf.h"

class SocketPublisher : public PublisherOf<AnySocketPublisher, AnySocketListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void socketMessage(unsigned int port, const UString& text);
};

#endif
