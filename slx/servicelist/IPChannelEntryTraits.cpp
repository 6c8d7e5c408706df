/*
 * Rebuilds and compares the addresses of IP channels from their address text and port. Both match
 * methods also require the IP network type on each side, so a channel of another type never
 * matches.
 */
#include "slx/servicelist/IPChannelEntryTraits.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonChannelListEntry.h"

// Does not check the entry's network type, so the caller has to pass an IP entry.
bool IPChannelEntryTraits::constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const {
    address = TransportStreamAddress(entry.ipAddress(), entry.port());
    return true;
}

bool IPChannelEntryTraits::matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const {
    return entry.networkType() == NETWORK_IP && address.getNetworkType() == NETWORK_IP && entry.ipAddress() == address.getIP() &&
           entry.port() == address.getPortNumber();
}

bool IPChannelEntryTraits::matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const {
    return stored.networkType() == NETWORK_IP && other.networkType() == NETWORK_IP && stored.ipAddress() == other.ipAddress() &&
           stored.port() == other.port();
}

const IPChannelEntryTraits& IPChannelEntryTraits::instance() {
    static const IPChannelEntryTraits traits;
    return traits;
}
