// NullChannelEntryTraits: what the channel list counts as the same multiplex for any other network
// type: never the same multiplex, and no address.
#ifndef SLX_NULLCHANNELENTRYTRAITS_H
#define SLX_NULLCHANNELENTRYTRAITS_H

#include "slx/servicelist/AnyChannelEntryTraits.h"

class NullChannelEntryTraits : public AnyChannelEntryTraits {
public:
    bool constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const override;
    bool matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const override;
    bool matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const override;

    static const NullChannelEntryTraits& instance();
};

#endif
