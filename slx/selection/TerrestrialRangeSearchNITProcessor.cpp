/*
 * Feeds a running range search with further channels taken from the delivery descriptors of a NIT.
 * setConfiguration decides which plan numbers the frequencies; until it is called the
 * constructor's values apply. addChannels passes over a multiplex without a terrestrial
 * descriptor, outside the plan or not above the current channel, which keeps the search moving
 * upwards.
 */
#include "slx/selection/TerrestrialRangeSearchNITProcessor.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "slx/tables/NIT.h"

void TerrestrialRangeSearchNITProcessor::setConfiguration(CountryCode country, bool option1, bool option2, bool fullBand) {
    m_country = country;
    m_option1 = option1;
    m_option2 = option2;
    m_fullBand = fullBand;
}

bool TerrestrialRangeSearchNITProcessor::isAllowedNIT(const NIT& nit, const TransportStreamAddress&) const {
    return nit.address().tid() == NIT::ACTUAL_TABLE_ID;
}

int TerrestrialRangeSearchNITProcessor::addChannels(const NIT& nit, const TransportStreamAddress& current,
                                                    LinkedListOfTransportStreamAddress& list) const {
    int added = 0;
    for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) {
        Descriptor found = it.terrestrialDeliveryDescriptor();
        if (found.isNull()) continue;
        TerrestrialDeliveryDescriptor delivery(found);
        int channel = -1;
        // The descriptor counts in steps of 10 Hz and the plan in kHz, so 47400000 becomes 474000.
        // The lookup runs first because channel means nothing until it succeeds.
        if (!getChannelIndexFromFrequency(delivery.centreFrequency() / 100, channel) || channel <= current.channelNumber()) {
            continue;
        }
        // With 21 and 30 in the list, channel 25 stops at 30 and goes in front of it; a channel
        // above both is appended.
        auto position = list.begin();
        while (position != list.end() && position->channelNumber() < channel) ++position;
        list.insert(position, TransportStreamAddress(channel, ZAZ_NETWORK_TERRESTRIAL));
        ++added;
    }
    return added;
}

bool TerrestrialRangeSearchNITProcessor::getChannelIndexFromFrequency(unsigned frequency, int& channel) const {
    return RadioFrequencyPlans(m_country, m_option1, m_option2, m_fullBand, CABLE_CHANNEL_BANDWIDTH_DEFAULT)
        .channelHoldingFrequency(frequency, channel);
}

bool TerrestrialRangeSearchNITProcessor::validFrequency(unsigned frequency, const RFChannelDetails& details) const {
    return RadioFrequencyPlans::holdsStrictly(details, frequency);
}
