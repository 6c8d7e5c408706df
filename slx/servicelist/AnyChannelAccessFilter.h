// AnyChannelAccessFilter: whether, while on one multiplex, another may be reached (the EIT cache
// and its tune strategy ask before they tune away).
#ifndef SLX_ANYCHANNELACCESSFILTER_H
#define SLX_ANYCHANNELACCESSFILTER_H

class TransportStreamAddress;

class AnyChannelAccessFilter {
public:
    virtual ~AnyChannelAccessFilter() {}
    virtual bool isChannelAccessible(const TransportStreamAddress& from, const TransportStreamAddress& to) const = 0;
};

#endif
