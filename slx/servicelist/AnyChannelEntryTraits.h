// AnyChannelEntryTraits: what "the same multiplex" means for one family of delivery systems. A
// channel list entry delegates to the traits of its network type: turning the entry back into an
// address, deciding whether an address is this entry's multiplex, and whether a new entry for
// the same handle differs from the stored one. One shared instance per family, made at start-up.
#ifndef SLX_ANYCHANNELENTRYTRAITS_H
#define SLX_ANYCHANNELENTRYTRAITS_H

class CommonChannelListEntry;
class TransportStreamAddress;

class AnyChannelEntryTraits {
public:
    virtual bool constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const = 0;
    virtual bool matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const = 0;
    virtual bool matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const = 0;
    virtual ~AnyChannelEntryTraits() {}
};

#endif
