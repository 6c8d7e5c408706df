// TerrestrialRangeSearchNITProcessor: the NIT rules of terrestrial range searches: only the NIT of
// the actual network counts, and the terrestrial multiplexes it announces above the channel
// being scanned join the channels still to visit, in ascending order.
#ifndef SLX_TERRESTRIALRANGESEARCHNITPROCESSOR_H
#define SLX_TERRESTRIALRANGESEARCHNITPROCESSOR_H

#include "slx/selection/AnyRangeSearchNITProcessor.h"
#include "slx/selection/RadioFrequencyPlans.h"

class TerrestrialRangeSearchNITProcessor : public AnyRangeSearchNITProcessor {
public:
    TerrestrialRangeSearchNITProcessor() : m_country(CountryIF::OTHER), m_option1(true), m_option2(false), m_fullBand(false) {}

    void setConfiguration(CountryCode country, bool option1, bool option2, bool fullBand);

    // A NIT of table id 0x40.
    bool isAllowedNIT(const NIT& nit, const TransportStreamAddress& address) const override;
    bool isSearchByNetworkIdForFastScan(const TransportStreamAddress&) const override { return false; }
    // For each transport stream with a terrestrial delivery descriptor whose centre frequency lies
    // in a channel above the current one, that channel (network type 17) goes into the list
    // before the first entry of an equal or higher channel.
    int addChannels(const NIT& nit, const TransportStreamAddress& current, LinkedListOfTransportStreamAddress& list) const override;
    // The first channel of the plan that holds the frequency strictly.
    bool getChannelIndexFromFrequency(unsigned frequency, int& channel) const override;
    // Whether the frequency lies strictly inside the channel.
    bool validFrequency(unsigned frequency, const RFChannelDetails& details) const;

private:
    CountryCode m_country;
    bool m_option1;
    bool m_option2;
    bool m_fullBand;
};

#endif
