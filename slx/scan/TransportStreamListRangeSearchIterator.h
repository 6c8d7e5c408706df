// TransportStreamListRangeSearchIterator: a range search over a fixed list of addresses, in list
// order. It refers to the caller's array, which must outlive it and stay unchanged meanwhile.
#ifndef SLX_SCAN_TRANSPORTSTREAMLISTRANGESEARCHITERATOR_H
#define SLX_SCAN_TRANSPORTSTREAMLISTRANGESEARCHITERATOR_H

#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/AnyRangeSearchIterator.h"

class TransportStreamListRangeSearchIterator : public AnyRangeSearchIterator {
public:
    explicit TransportStreamListRangeSearchIterator(const ArrayOfTransportStreamAddress& addresses);
    // The address at the position, advancing; false (address untouched) past the end.
    bool nextTransportStream(TransportStreamAddress& address) override;

private:
    const ArrayOfTransportStreamAddress& m_addresses;
    int m_position;
};

#endif
