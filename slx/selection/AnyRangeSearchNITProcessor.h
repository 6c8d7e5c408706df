// AnyRangeSearchNITProcessor: a delivery system's NIT rules during a range search: which NIT
// counts, and which further multiplexes a NIT announces.
#ifndef SLX_ANYRANGESEARCHNITPROCESSOR_H
#define SLX_ANYRANGESEARCHNITPROCESSOR_H

#include "slx/selection/AnyNITFilter.h"
#include "slx/selection/LinkedListOfTransportStreamAddress.h"

class AnyRangeSearchNITProcessor : public AnyNITFilter {
public:
    // Adds to the list the multiplexes the NIT announces that the search has still to visit
    // after the current one; the number added.
    virtual int addChannels(const NIT& nit, const TransportStreamAddress& current,
                            LinkedListOfTransportStreamAddress& list) const = 0;
    // The channel whose band holds the frequency (kHz).
    virtual bool getChannelIndexFromFrequency(unsigned frequency, int& channel) const = 0;
};

#endif
