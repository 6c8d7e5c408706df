/*
 * Ties channel list entries to tuner addresses by five values: network type, channel number,
 * hierarchy, priority and PLP. constructAddress sets the values that matchAddress compares, and
 * matchEntries applies the same test to two entries, so a value added to one belongs in all three.
 */
#include "slx/servicelist/TerrestrialChannelEntryTraits.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonChannelListEntry.h"

namespace {

// The masked bits must be equal, not merely overlap: under a mask of 17, type 1 differs from 17 as
// well as from 16. Bits outside the mask are ignored.
bool sameGeneration(unsigned a, unsigned b) { return (a & NETWORK_TERRESTRIAL) == (b & NETWORK_TERRESTRIAL); }

}  // namespace

bool TerrestrialChannelEntryTraits::constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const {
    address = TransportStreamAddress(entry.channelNumber(), entry.networkType());
    address.setHierarchy(entry.hierarchical());
    address.setLowPriority(entry.lowPriority());
    address.setPlpId(static_cast<unsigned>(entry.plpId()));
    return true;
}

bool TerrestrialChannelEntryTraits::matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const {
    // The PLP id is cast as in constructAddress, so both sides have undergone the same conversion.
    return sameGeneration(entry.networkType(), address.getNetworkType()) && entry.channelNumber() == address.channelNumber() &&
           entry.hierarchical() == address.isHierarchical() && entry.lowPriority() == address.isLowPriority() &&
           static_cast<unsigned>(entry.plpId()) == address.getPlpId();
}

bool TerrestrialChannelEntryTraits::matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const {
    return sameGeneration(stored.networkType(), other.networkType()) && stored.channelNumber() == other.channelNumber() &&
           stored.hierarchical() == other.hierarchical() && stored.lowPriority() == other.lowPriority() &&
           stored.plpId() == other.plpId();
}

const TerrestrialChannelEntryTraits& TerrestrialChannelEntryTraits::instance() {
    // Built on the first call and shared by all callers, who must not delete it.
    static const TerrestrialChannelEntryTraits traits;
    return traits;
}
