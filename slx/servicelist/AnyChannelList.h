// AnyChannelList: the multiplexes that carry stored services, each under a channel handle
// (4096 to 32767). It gives out handles for addresses, turns a handle back into an address for
// tuning, and decides whether a newly seen address is a multiplex it already knows. The service
// list reaches its channel list only through this face, under the service list's mutex.
#ifndef SLX_ANYCHANNELLIST_H
#define SLX_ANYCHANNELLIST_H

class AnyStreamStorage;
class TransportStreamAddress;

class AnyChannelList {
public:
    // Stores the multiplex under the handle (an invalid address adds nothing); always true.
    virtual bool addChannel(int channelHandle, const TransportStreamAddress& address) = 0;
    // The handle of the stored multiplex the address names, else the next free handle (-1 when
    // none is left); also stored in handle. Changes nothing.
    virtual int generateChannelHandle(const TransportStreamAddress& address, int& handle) = 0;
    // Removes every channel; the changed flag stays as it was.
    virtual void clear() = 0;
    virtual bool lookupChannel(int channelHandle, TransportStreamAddress& address) const = 0;
    // False for an invalid address or one no stored multiplex matches.
    virtual bool lookupChannel(const TransportStreamAddress& address, int& channelHandle) const = 0;
    virtual int size() const = 0;
    // The record of the channel in the channel stream (ChannelListSerialiser); a handle the
    // list does not hold writes nothing and succeeds.
    virtual bool writeChannel(int channelHandle, AnyStreamStorage& storage) const = 0;
    // Reads one channel record and stores the channel; a record whose address is not valid is
    // read and skipped. False when the record is short.
    virtual bool readChannel(AnyStreamStorage& storage) = 0;
    virtual unsigned versionOfChannelList() const = 0;
    virtual bool changed() const = 0;
    virtual void clearChanged() = 0;
    // Whether the handle lies in the channel handle range.
    virtual bool validHandle(int channelHandle) const = 0;
    virtual ~AnyChannelList() {}
};

#endif
