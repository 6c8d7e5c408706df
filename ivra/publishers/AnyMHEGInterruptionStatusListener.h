// AnyMHEGInterruptionStatusListener: what a listener of MHEGInterruptionStatusPublisher receives.
// Whether the running MHEG application may be interrupted.
#ifndef IVRA_PUBLISHERS_ANYMHEGINTERRUPTIONSTATUSLISTENER_H
#define IVRA_PUBLISHERS_ANYMHEGINTERRUPTIONSTATUSLISTENER_H

class AnyMHEGInterruptionStatusListener {
public:
    virtual ~AnyMHEGInterruptionStatusListener() {}
    virtual void mhegIsInterruptible(bool interruptible) = 0;
};

#endif
