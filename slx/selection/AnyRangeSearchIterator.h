// AnyRangeSearchIterator: the multiplexes a range search visits, one address per call.
#ifndef SLX_ANYRANGESEARCHITERATOR_H
#define SLX_ANYRANGESEARCHITERATOR_H

class TransportStreamAddress;

class AnyRangeSearchIterator {
public:
    // The next address; false when the range is done.
    virtual bool nextTransportStream(TransportStreamAddress& address) = 0;
    // The same multiplex under the next network type to try; false when there is none.
    virtual bool nextNetworkType(TransportStreamAddress&) { return false; }
    virtual ~AnyRangeSearchIterator() {}
};

#endif
