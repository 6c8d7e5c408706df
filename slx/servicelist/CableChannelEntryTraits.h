// CableChannelEntryTraits: what the channel list counts as the same multiplex for DVB-C multiplexes
// (network type 4): an address within 250 of the entry's frequency is the same multiplex; two
// entries match when channel number, frequency, symbol rate and modulation agree (the bandwidth
// takes no part).
#ifndef SLX_CABLECHANNELENTRYTRAITS_H
#define SLX_CABLECHANNELENTRYTRAITS_H

#include "slx/servicelist/AnyChannelEntryTraits.h"

class CableChannelEntryTraits : public AnyChannelEntryTraits {
public:
    bool constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const override;
    bool matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const override;
    bool matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const override;

    static const CableChannelEntryTraits& instance();
};

#endif
