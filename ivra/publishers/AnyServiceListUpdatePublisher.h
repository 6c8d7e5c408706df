// AnyServiceListUpdatePublisher: the face of ServiceListUpdatePublisher that clients receive:
// registration of an AnyServiceListUpdateListener.
#ifndef IVRA_PUBLISHERS_ANYSERVICELISTUPDATEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYSERVICELISTUPDATEPUBLISHER_H

class AnyServiceListUpdateListener;

class AnyServiceListUpdatePublisher {
public:
    virtual ~AnyServiceListUpdatePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyServiceListUpdateListener* listener) = 0;
    // Removes the listener's entry, the others keeping their order; false when it is not
    // registered.
    virtual bool deregisterListener(AnyServiceListUpdateListener* listener) = 0;
};

#endif
