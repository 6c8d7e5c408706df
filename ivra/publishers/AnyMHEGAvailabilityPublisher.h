// AnyMHEGAvailabilityPublisher: the face of MHEGAvailabilityPublisher that clients receive:
// registration of an AnyMHEGAvailabilityListener.
#ifndef IVRA_PUBLISHERS_ANYMHEGAVAILABILITYPUBLISHER_H
#define IVRA_PUBLISHERS_ANYMHEGAVAILABILITYPUBLISHER_H

class AnyMHEGAvailabilityListener;

class AnyMHEGAvailabilityPublisher {
public:
    virtual ~AnyMHEGAvailabilityPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyMHEGAvailabilityListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyMHEGAvailabilityListener* listener) = 0;
};

#endif
