// AnyChannelLookup: the two channel look-ups of the service list that the RCT hub needs to learn
// the original network id of the multiplex it locked on. The service list implements it.
#ifndef SLX_ANYCHANNELLOOKUP_H
#define SLX_ANYCHANNELLOOKUP_H

class TransportStreamAddress;

class AnyChannelLookup {
public:
    // The channel stored for the address; false when there is none.
    virtual bool lookupChannel(const TransportStreamAddress& address, int& channelHandle) const = 0;
    // The ids of the channel; false (outputs untouched) when there is no such channel.
    virtual bool lookupChannel(int channelHandle, unsigned& nid, unsigned& onid, unsigned& tsid) const = 0;
    virtual ~AnyChannelLookup() {}
};

#endif
