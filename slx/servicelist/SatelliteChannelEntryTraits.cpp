#include "slx/servicelist/SatelliteChannelEntryTraits.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonChannelListEntry.h"

namespace {

const long long MAXIMUM_DISTANCE = 2000;

// Both are satellite multiplexes of either generation: a DVB-S address finds a DVB-S2 entry.
bool bothSatellite(unsigned a, unsigned b) { return (a & NETWORK_SATELLITE) != 0 && (b & NETWORK_SATELLITE) != 0; }

}  // namespace

bool SatelliteChannelEntryTraits::constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const {
    address = TransportStreamAddress(entry.frequency(), entry.polarisationHorizontal(), entry.symbolRate(), entry.lnbConfigId(),
                                     entry.codeRate(), entry.constellation(), entry.networkType());
    return true;
}

bool SatelliteChannelEntryTraits::matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const {
    return bothSatellite(entry.networkType(), address.getNetworkType()) && entry.lnbConfigId() == address.getLNBConfigID() &&
           entry.polarisationHorizontal() == address.polarisationIsHorizontal() &&
           entry.frequencyDistance(address) <= MAXIMUM_DISTANCE;
}

bool SatelliteChannelEntryTraits::matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const {
    return bothSatellite(stored.networkType(), other.networkType()) && stored.lnbConfigId() == other.lnbConfigId() &&
           stored.frequency() == other.frequency() && stored.symbolRate() == other.symbolRate() &&
           stored.polarisationHorizontal() == other.polarisationHorizontal();
}

const SatelliteChannelEntryTraits& SatelliteChannelEntryTraits::instance() {
    static const SatelliteChannelEntryTraits traits;
    return traits;
}
