// MHEGInterruptionStatusPublisher: whether the running MHEG application may be interrupted.
#ifndef IVRA_PUBLISHERS_MHEGINTERRUPTIONSTATUSPUBLISHER_H
#define IVRA_PUBLISHERS_MHEGINTERRUPTIONSTATUSPUBLISHER_H

#include "ivra/publishers/AnyMHEGInterruptionStatusPublisher.h"
#include "ivra/publishers/AnyMHEGInterruptionStatusListener.h"
#include "ivra/publishers/PublisherOf.h"

class MHEGInterruptionStatusPublisher : public PublisherOf<AnyMHEGInterruptionStatusPublisher, AnyMHEGInterruptionStatusListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void mhegIsInterruptible(bool interruptible);
};

#endif
