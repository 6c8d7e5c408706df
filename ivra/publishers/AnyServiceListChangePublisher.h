// AnyServiceListChangePublisher: the face of ServiceListChangePublisher that clients receive:
// registration of an AnyServiceListChangeListener.
#ifndef IVRA_PUBLISHERS_ANYSERVICELISTCHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYSERVICELISTCHANGEPUBLISHER_H

class AnyServiceListChangeListener;

class AnyServiceListChangePublisher {
public:
    virtual ~AnyServiceListChangePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyServiceListChangeListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyServiceListChangeListener* listener) = 0;
};

#endif
