#include "slx/servicelist/NullChannelEntryTraits.h"

#include "slx/core/TransportStreamAddress.h"

bool NullChannelEntryTraits::constructAddress(const CommonChannelListEntry&, TransportStreamAddress& address) const {
    address = TransportStreamAddress();
    return false;
}

bool NullChannelEntryTraits::matchAddress(const CommonChannelListEntry&, const TransportStreamAddress&) const { return false; }

bool NullChannelEntryTraits::matchEntries(const CommonChannelListEntry&, const CommonChannelListEntry&) const { return false; }

const NullChannelEntryTraits& NullChannelEntryTraits::instance() {
    static const NullChannelEntryTraits traits;
    return traits;
}
