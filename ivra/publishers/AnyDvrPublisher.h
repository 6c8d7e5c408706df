// AnyDvrPublisher: the face of DvrPublisher that clients receive: registration of an
// AnyDvrListener.
#ifndef IVRA_PUBLISHERS_ANYDVRPUBLISHER_H
#define IVRA_PUBLISHERS_ANYDVRPUBLISHER_H

class AnyDvrListener;

class AnyDvrPublisher {
public:
    virtual ~AnyDvrPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyDvrListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyDvrListener* listener) = 0;
};

#endif
