// AnySocketPublisher: the face of SocketPublisher that clients receive: registration of an
// AnySocketListener.
#ifndef IVRA_PUBLISHERS_ANYSOCKETPUBLISHER_H
#define IVRA_PUBLISHERS_ANYSOCKETPUBLISHER_H

class AnySocketListener;

class AnySocketPublisher {
public:
    virtual ~AnySocketPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnySocketListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnySocketListener* listener) = 0;
};

#endif
