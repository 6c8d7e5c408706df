// AnyMHEGInterruptionStatusPublisher: the face of MHEGInterruptionStatusPublisher that clients
// receive: registration of an AnyMHEGInterruptionStatusListener.
#ifndef IVRA_PUBLISHERS_ANYMHEGINTERRUPTIONSTATUSPUBLISHER_H
#define IVRA_PUBLISHERS_ANYMHEGINTERRUPTIONSTATUSPUBLISHER_H

class AnyMHEGInterruptionStatusListener;

class AnyMHEGInterruptionStatusPublisher {
public:
    virtual ~AnyMHEGInterruptionStatusPublisher() {}
    // Adds the listener at the end of the list; false, list unchanged, when it is there already.
    virtual bool registerListener(AnyMHEGInterruptionStatusListener* listener) = 0;
    // Removes the listener's entry; false when it is not registered.
    virtual bool deregisterListener(AnyMHEGInterruptionStatusListener* listener) = 0;
};

#endif
