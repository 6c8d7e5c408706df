// SatelliteChannelEntryTraits: what the channel list counts as the same multiplex for DVB-S and
// DVB-S2 transponders (network types 2, 32, 34): an address is this entry's transponder when both
// types are satellite ones (a DVB-S address finds a DVB-S2 entry), the LNB and polarisation agree
// and the frequencies lie at most 2000 apart; two entries match only at the exact frequency and
// symbol rate.
#ifndef SLX_SATELLITECHANNELENTRYTRAITS_H
#define SLX_SATELLITECHANNELENTRYTRAITS_H

#include "slx/servicelist/AnyChannelEntryTraits.h"

class SatelliteChannelEntryTraits : public AnyChannelEntryTraits {
public:
    bool constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const override;
    bool matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const override;
    bool matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const override;

    static const SatelliteChannelEntryTraits& instance();
};

#endif
