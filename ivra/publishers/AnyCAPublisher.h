// AnyCAPublisher: the face of CAPublisher that clients receive: registration of an
// AnyCAListener.
#ifndef IVRA_PUBLISHERS_ANYCAPUBLISHER_H
#define IVRA_PUBLISHERS_ANYCAPUBLISHER_H

class AnyCAListener;

class AnyCAPublisher {
public:
    virtual ~AnyCAPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyCAListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyCAListener* listener) = 0;
};

#endif
