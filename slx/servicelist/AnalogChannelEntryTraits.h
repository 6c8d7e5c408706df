// AnalogChannelEntryTraits: what the channel list counts as the same multiplex for analogue
// channels (network type 8): the same channel number.
#ifndef SLX_ANALOGCHANNELENTRYTRAITS_H
#define SLX_ANALOGCHANNELENTRYTRAITS_H

#include "slx/servicelist/AnyChannelEntryTraits.h"

class AnalogChannelEntryTraits : public AnyChannelEntryTraits {
public:
    bool constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const override;
    bool matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const override;
    bool matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const override;

    static const AnalogChannelEntryTraits& instance();
};

#endif
