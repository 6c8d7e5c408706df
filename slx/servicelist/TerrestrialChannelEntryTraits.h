// TerrestrialChannelEntryTraits: what the channel list counts as the same multiplex for DVB-T and
// DVB-T2 channels (network types 1, 16, 17): the same channel number, hierarchy priority and PLP,
// with the network types agreeing in the DVB-T and DVB-T2 bits; so a DVB-T channel never matches a
// DVB-T2 one.
#ifndef SLX_TERRESTRIALCHANNELENTRYTRAITS_H
#define SLX_TERRESTRIALCHANNELENTRYTRAITS_H

#include "slx/servicelist/AnyChannelEntryTraits.h"

class TerrestrialChannelEntryTraits : public AnyChannelEntryTraits {
public:
    bool constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const override;
    bool matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const override;
    bool matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const override;

    static const TerrestrialChannelEntryTraits& instance();
};

#endif
