// IPChannelEntryTraits: what the channel list counts as the same multiplex for IP streams (network
// type 64): the same address text and port.
#ifndef SLX_IPCHANNELENTRYTRAITS_H
#define SLX_IPCHANNELENTRYTRAITS_H

#include "slx/servicelist/AnyChannelEntryTraits.h"

class IPChannelEntryTraits : public AnyChannelEntryTraits {
public:
    bool constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const override;
    bool matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const override;
    bool matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const override;

    static const IPChannelEntryTraits& instance();
};

#endif
