/*
 * Routes network helper calls to the helper registered for a delivery system. Calls about one
 * network take a type from their argument, pick a helper through helperFor and return its answer,
 * or false when none matches. The two configuration setters go to each registered helper instead.
 * The service list is consulted only to resolve a channel handle.
 */
#include "slx/scan/MultiNetworkHelper.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/servicelist/RFChannelDetails.h"
#include "slx/selection/RFScanParameters.h"
#include "slx/servicelist/ServiceList.h"

// Registration order decides between overlapping masks. With masks 3 and 64 registered, type 64
// skips the first (3 & 64 is 0) and gets the second; type 0 matches no mask and gives null.
AnyNetworkHelper* MultiNetworkHelper::helperFor(unsigned type) const {
    for (const NetworkHelperEntry& e : m_helpers) {
        if ((static_cast<unsigned>(e.mask) & type) != 0) return e.helper;
    }
    return nullptr;
}

bool MultiNetworkHelper::createRangeSearchIterator(const RFScanParameters& scan, AnyRangeSearchIterator*& iterator) {
    AnyNetworkHelper* h = helperFor(scan.networkType);
    // The null test must come first; without a helper the iterator pointer is left untouched, so
    // callers must check the result before using it.
    return h != nullptr && h->createRangeSearchIterator(scan, iterator);
}

bool MultiNetworkHelper::constructRFChannelDetails(const TransportStreamAddress& address, RFChannelDetails& details) const {
    AnyNetworkHelper* h = helperFor(address.getNetworkType());
    return h != nullptr && h->constructRFChannelDetails(address, details);
}

bool MultiNetworkHelper::constructAddress(const RFChannelDetails& details, TransportStreamAddress& address) const {
    AnyNetworkHelper* h = helperFor(static_cast<unsigned>(details.networkType()));
    return h != nullptr && h->constructAddress(details, address);
}

bool MultiNetworkHelper::getFirstTunerFrequency(RFChannelDetails& details) const {
    AnyNetworkHelper* h = helperFor(static_cast<unsigned>(details.networkType()));
    return h != nullptr && h->getFirstTunerFrequency(details);
}

bool MultiNetworkHelper::getLastTunerFrequency(RFChannelDetails& details) const {
    AnyNetworkHelper* h = helperFor(static_cast<unsigned>(details.networkType()));
    return h != nullptr && h->getLastTunerFrequency(details);
}

bool MultiNetworkHelper::getRFChannelDetails(int channel, RFChannelDetails& details) const {
    unsigned type = NETWORK_TERRESTRIAL;
    TransportStreamAddress address;
    // An unknown handle is passed on unchanged as a terrestrial channel number. For a known handle
    // of another network type, the handle itself goes to the helper.
    if (m_list.channelValid(channel) && m_list.lookupChannel(channel, address)) {
        type = address.getNetworkType();
        if ((type & NETWORK_TERRESTRIAL) != 0) channel = address.channelNumber();
    }
    AnyNetworkHelper* h = helperFor(type);
    return h != nullptr && h->getRFChannelDetails(channel, details);
}

bool MultiNetworkHelper::getSymbolRateList(ArrayOfSymbolRate& rates, NetworkType type) const {
    AnyNetworkHelper* h = helperFor(type);
    return h != nullptr && h->getSymbolRateList(rates, type);
}

void MultiNetworkHelper::setConfiguration(CountryCode country, bool option1, bool option2, bool fullBand) {
    // Reaches only helpers already added; one registered later does not receive this
    // configuration.
    for (const NetworkHelperEntry& e : m_helpers) e.helper->setConfiguration(country, option1, option2, fullBand);
}

void MultiNetworkHelper::setTvSystem(AnalogTVSystem system) {
    for (const NetworkHelperEntry& e : m_helpers) e.helper->setTvSystem(system);
}
