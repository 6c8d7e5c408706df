// AnyServiceStatusPublisher: the face of ServiceStatusPublisher that clients receive:
// registration of an AnyServiceStatusListener.
#ifndef IVRA_PUBLISHERS_ANYSERVICESTATUSPUBLISHER_H
#define IVRA_PUBLISHERS_ANYSERVICESTATUSPUBLISHER_H

class AnyServiceStatusListener;

class AnyServiceStatusPublisher {
public:
    virtual ~AnyServiceStatusPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyServiceStatusListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyServiceStatusListener* listener) = 0;
};

#endif
