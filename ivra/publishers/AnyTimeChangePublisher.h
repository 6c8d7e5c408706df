// AnyTimeChangePublisher: the face of TimeChangePublisher that clients receive: registration of
// an AnyTimeChangeListener.
#ifndef IVRA_PUBLISHERS_ANYTIMECHANGEPUBLISHER_H
#define IVRA_PUBLISHERS_ANYTIMECHANGEPUBLISHER_H

class AnyTimeChangeListener;

class AnyTimeChangePublisher {
public:
    virtual ~AnyTimeChangePublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyTimeChangeListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyTimeChangeListener* listener) = 0;
};

#endif
