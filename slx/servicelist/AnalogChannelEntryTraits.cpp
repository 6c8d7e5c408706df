#include "slx/servicelist/AnalogChannelEntryTraits.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/CommonChannelListEntry.h"

bool AnalogChannelEntryTraits::constructAddress(const CommonChannelListEntry& entry, TransportStreamAddress& address) const {
    address = TransportStreamAddress(entry.channelNumber(), static_cast<ZAZ_Network>(NETWORK_ANALOGUE));
    return true;
}

bool AnalogChannelEntryTraits::matchAddress(const CommonChannelListEntry& entry, const TransportStreamAddress& address) const {
    return entry.networkType() == NETWORK_ANALOGUE && address.getNetworkType() == NETWORK_ANALOGUE &&
           entry.channelNumber() == address.channelNumber();
}

bool AnalogChannelEntryTraits::matchEntries(const CommonChannelListEntry& stored, const CommonChannelListEntry& other) const {
    return stored.networkType() == NETWORK_ANALOGUE && other.networkType() == NETWORK_ANALOGUE &&
           stored.channelNumber() == other.channelNumber();
}

const AnalogChannelEntryTraits& AnalogChannelEntryTraits::instance() {
    static const AnalogChannelEntryTraits traits;
    return traits;
}
