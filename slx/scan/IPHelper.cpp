/*
 * Converts between an IP transport-stream address and RF channel details by carrying over the IP
 * text and port.
 */
#include "slx/scan/IPHelper.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/RFChannelDetails.h"

bool IPHelper::constructRFChannelDetails(const TransportStreamAddress& address, RFChannelDetails& details) const {
    details.setNetworkType(ZAZ_NETWORK_IP);
    details.setIpAddress(address.getIP());
    details.setIpPort(address.getPortNumber());
    return true;
}

bool IPHelper::constructAddress(const RFChannelDetails& details, TransportStreamAddress& address) const {
    // Tested before the assignment, so a failed call leaves the caller's address as it was.
    if (details.ipAddress().isEmpty()) return false;
    address = TransportStreamAddress(details.ipAddress(), details.ipPort());
    return true;
}
