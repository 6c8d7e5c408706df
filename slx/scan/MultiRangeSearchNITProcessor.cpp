/*
 * Routes a range search's NIT questions to the processor registered for the network type.
 * processorFor returns the first match or null, and each method supplies its own answer for null.
 */
#include "slx/scan/MultiRangeSearchNITProcessor.h"

#include "slx/core/TransportStreamAddress.h"

AnyRangeSearchNITProcessor* MultiRangeSearchNITProcessor::processorFor(unsigned type) const {
    for (const NitProcessorEntry& e : m_processors) {
        if ((static_cast<unsigned>(e.mask) & type) != 0) return e.processor;
    }
    return nullptr;
}

bool MultiRangeSearchNITProcessor::isAllowedNIT(const NIT& nit, const TransportStreamAddress& address) const {
    AnyRangeSearchNITProcessor* p = processorFor(address.getNetworkType());
    // A missing processor accepts the NIT, so an unregistered network type filters nothing out;
    // the short circuit also guards the call through the pointer.
    return p == nullptr || p->isAllowedNIT(nit, address);
}

bool MultiRangeSearchNITProcessor::isSearchByNetworkIdForFastScan(const TransportStreamAddress& address) const {
    AnyRangeSearchNITProcessor* p = processorFor(address.getNetworkType());
    return p == nullptr || p->isSearchByNetworkIdForFastScan(address);
}

int MultiRangeSearchNITProcessor::addChannels(const NIT& nit, const TransportStreamAddress& current,
                                              LinkedListOfTransportStreamAddress& list) const {
    AnyRangeSearchNITProcessor* p = processorFor(current.getNetworkType());
    return p != nullptr ? p->addChannels(nit, current, list) : 0;
}

bool MultiRangeSearchNITProcessor::getChannelIndexFromFrequency(unsigned frequency, int& channel) const {
    // A bare frequency carries no network type, so the terrestrial one is fixed here; on false
    // without a processor, channel is left unset.
    AnyRangeSearchNITProcessor* p = processorFor(NETWORK_TERRESTRIAL);
    return p != nullptr && p->getChannelIndexFromFrequency(frequency, channel);
}
