// AnyTransportStreamMessagePublisher: the face of TransportStreamMessagePublisher that clients
// receive: registration of an AnyTransportStreamMessageListener.
#ifndef IVRA_PUBLISHERS_ANYTRANSPORTSTREAMMESSAGEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYTRANSPORTSTREAMMESSAGEPUBLISHER_H

class AnyTransportStreamMessageListener;

class AnyTransportStreamMessagePublisher {
public:
    virtual ~AnyTransportStreamMessagePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyTransportStreamMessageListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyTransportStreamMessageListener* listener) = 0;
};

#endif
