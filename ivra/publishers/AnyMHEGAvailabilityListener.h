// AnyMHEGAvailabilityListener: what a listener of MHEGAvailabilityPublisher receives. Whether an
// MHEG application is available on a service.
#ifndef IVRA_PUBLISHERS_ANYMHEGAVAILABILITYLISTENER_H
#define IVRA_PUBLISHERS_ANYMHEGAVAILABILITYLISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyMHEGAvailabilityListener {
public:
    virtual ~AnyMHEGAvailabilityListener() {}
    virtual void mhegAvailability(int serviceHandle, int tuner, DecoderSet decoderSet, bool available) = 0;
};

#endif
