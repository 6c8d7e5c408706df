// AnyVideoEventPublisher: the face of VideoEventPublisher that clients receive: registration of
// an AnyVideoEventListener.
#ifndef IVRA_PUBLISHERS_ANYVIDEOEVENTPUBLISHER_H
#define IVRA_PUBLISHERS_ANYVIDEOEVENTPUBLISHER_H

class AnyVideoEventListener;

class AnyVideoEventPublisher {
public:
    virtual ~AnyVideoEventPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyVideoEventListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyVideoEventListener* listener) = 0;
};

#endif
