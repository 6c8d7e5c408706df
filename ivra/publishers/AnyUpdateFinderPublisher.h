// AnyUpdateFinderPublisher: the face of UpdateFinderPublisher that clients receive: registration
// of an AnyUpdateFinderListener.
#ifndef IVRA_PUBLISHERS_ANYUPDATEFINDERPUBLISHER_H
#define IVRA_PUBLISHERS_ANYUPDATEFINDERPUBLISHER_H

class AnyUpdateFinderListener;

class AnyUpdateFinderPublisher {
public:
    virtual ~AnyUpdateFinderPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyUpdateFinderListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyUpdateFinderListener* listener) = 0;
};

#endif
