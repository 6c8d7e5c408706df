/*
 * Decides whether channel entries and addresses belong to the same cable multiplex, and rebuilds
 * an address from an entry. An address may be a little off the entry's frequency, while two
 * entries are compared exactly, so a slightly shifted multiplex is still found but counts as
 * changed data.
 */
#include "slx/servicelist/CableChannelEntryTraits.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonChannelListEntry.h"

namespace {

const long long MAXIMUM_DISTANCE = 250;

bool bothCable(unsigned a, unsigned b) { return a == NETWORK_DVB_C && b == NETWORK_DVB_C; }

}  // namespace

bool CableChannelEntryTraits::constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const {
    address = TransportStreamAddress(entry.frequency(), entry.symbolRate(), entry.bandwidth(), entry.modulation());
    return true;
}

bool CableChannelEntryTraits::matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const {
    // The limit is inclusive: a distance of 250 matches, 251 does not.
    return bothCable(entry.networkType(), address.getNetworkType()) &&
           entry.frequencyDistance(address) <= MAXIMUM_DISTANCE;
}

bool CableChannelEntryTraits::matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const {
    return bothCable(stored.networkType(), other.networkType()) && stored.channelNumber() == other.channelNumber() &&
           stored.frequency() == other.frequency() && stored.symbolRate() == other.symbolRate() &&
           stored.modulation() == other.modulation();
}

const CableChannelEntryTraits& CableChannelEntryTraits::instance() {
    // Made on the first call; later calls return the same object.
    static const CableChannelEntryTraits traits;
    return traits;
}
