// AnyNetworkChangePublisher: the face of NetworkChangePublisher that clients receive:
// registration of an AnyNetworkChangeListener.
#ifndef IVRA_PUBLISHERS_ANYNETWORKCHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYNETWORKCHANGEPUBLISHER_H

class AnyNetworkChangeListener;

class AnyNetworkChangePublisher {
public:
    virtual ~AnyNetworkChangePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyNetworkChangeListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyNetworkChangeListener* listener) = 0;
};

#endif
