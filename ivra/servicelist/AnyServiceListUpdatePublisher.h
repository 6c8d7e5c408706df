// AnyServiceListUpdatePublisher: the registration face of the background service-list update
// publisher.
#ifndef IVRA_ANYSERVICELISTUPDATEPUBLISHER_H
#define IVRA_ANYSERVICELISTUPDATEPUBLISHER_H

class AnyServiceListUpdateListener;

class AnyServiceListUpdatePublisher {
public:
    virtual ~AnyServiceListUpdatePublisher() {}
    // Appends the listener; false, list unchanged, when it is registered already.
    virtual bool registerListener(AnyServiceListUpdateListener* listener) = 0;
    // Removes it, the others keeping their order; false when it is not registered.
    virtual bool deregisterListener(AnyServiceListUpdateListener* listener) = 0;
};

#endif
