// MultiRangeSearchNITProcessor: the one NIT processor a range search holds, in front of the
// processors registered per network-type mask; each call goes to the first processor whose mask
// shares a bit with the address's network type. Filled at start-up on one thread and read
// afterwards without a lock; owns none of the processors.
#ifndef SLX_MULTIRANGESEARCHNITPROCESSOR_H
#define SLX_MULTIRANGESEARCHNITPROCESSOR_H

#include "slx/selection/AnyRangeSearchNITProcessor.h"

#include <vector>

class MultiRangeSearchNITProcessor : public AnyRangeSearchNITProcessor {
public:
    void addProcessor(int mask, AnyRangeSearchNITProcessor& processor) { m_processors.push_back(NitProcessorEntry{mask, &processor}); }

    // With no processor for the type: true.
    bool isAllowedNIT(const NIT& nit, const TransportStreamAddress& address) const override;
    bool isSearchByNetworkIdForFastScan(const TransportStreamAddress& address) const override;
    // With no processor for the type: false (0 added).
    int addChannels(const NIT& nit, const TransportStreamAddress& current, LinkedListOfTransportStreamAddress& list) const override;
    // The terrestrial processor's answer; false without one.
    bool getChannelIndexFromFrequency(unsigned frequency, int& channel) const override;

private:
    struct NitProcessorEntry {
        int mask;
        AnyRangeSearchNITProcessor* processor;
    };
    AnyRangeSearchNITProcessor* processorFor(unsigned type) const;

    std::vector<NitProcessorEntry> m_processors;
};

#endif
