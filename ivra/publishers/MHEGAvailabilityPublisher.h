// MHEGAvailabilityPublisher: whether an MHEG application is available on a service.
#ifndef IVRA_PUBLISHERS_MHEGAVAILABILITYPUBLISHER_H
#define IVRA_PUBLISHERS_MHEGAVAILABILITYPUBLISHER_H

#include "ivra/publishers/AnyMHEGAvailabilityPublisher.h"
#include "ivra/publishers/AnyMHEGAvailabilityListener.h"
#include "ivra/publishers/PublisherOf.h"

class MHEGAvailabilityPublisher : public PublisherOf<AnyMHEGAvailabilityPublisher, AnyMHEGAvailabilityListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void mhegAvailability(int serviceHandle, int tuner, DecoderSet decoderSet, bool available);
};

#endif
