/*
 * Translates between channel numbers, frequencies and addresses with a channel plan built afresh
 * from the stored configuration, so a new configuration takes effect at the next request. Searches
 * by frequency go through nearestChannel; its callers decide whether the frequency must also lie
 * inside the channel found. Channel numbers from FREQUENCY_SEARCH_START_INDEX up belong to a
 * separate frequency search plan, which does not use the configured country.
 */
#include "slx/selection/TerrestrialHelper.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/selection/RFScanParameters.h"
#include "slx/selection/TerrestrialRangeSearchIterator.h"

RadioFrequencyPlans TerrestrialHelper::plan() const {
    return RadioFrequencyPlans(m_country, m_option1, m_option2, m_fullBand, CABLE_CHANNEL_BANDWIDTH_DEFAULT);
}

void TerrestrialHelper::setConfiguration(CountryCode country, bool option1, bool option2, bool fullBand) {
    m_country = country;
    m_option1 = option1;
    m_option2 = option2;
    m_fullBand = fullBand;
}

// Scans the whole plan for the smallest distance that is not negative, multiplying by direction so
// that channels on the wrong side turn negative. For frequency 500 and centres 498 and 506,
// direction 1 gives -2 and 6 and picks 506, while -1 gives 2 and -6 and picks 498. With no match,
// channel and inside keep the caller's values.
bool TerrestrialHelper::nearestChannel(int frequency, int direction, int& channel, bool& inside) const {
    RadioFrequencyPlans plans = plan();
    VhfUhfRange range = plans.getVhfUhfRange();
    long long best = -1;
    for (int c = range.firstValidChannel(); c != -1; c = range.nextChannel(c)) {
        RFChannelDetails details;
        if (!plans.getRFChannelDetails(c, details)) continue;
        long long distance = static_cast<long long>(details.frequency()) - frequency;
        distance = direction != 0 ? distance * direction : (distance < 0 ? -distance : distance);
        if (distance < 0 || (best >= 0 && distance >= best)) continue;
        best = distance;
        channel = c;
        int half = details.bandwidth() / 2;
        inside = frequency >= details.frequency() - half && frequency < details.frequency() + half;
    }
    return best >= 0;
}

bool TerrestrialHelper::findChannelFromFrequency(int frequency, int direction, int& channel) const {
    bool inside = false;
    return nearestChannel(frequency, direction, channel, inside) && inside;
}

bool TerrestrialHelper::createRangeSearchIterator(const RFScanParameters& scan, AnyRangeSearchIterator*& iterator) {
    bool inside = false;
    int first = -1, last = -1;
    if (!nearestChannel(scan.startFrequency, 1, first, inside)) first = -1;
    if (!nearestChannel(scan.endFrequency, -1, last, inside)) last = -1;
    // Added as long long because two large frequencies can overflow int: 1100000000 twice is above
    // 2147483647.
    int middle = static_cast<int>((static_cast<long long>(scan.startFrequency) + scan.endFrequency) / 2);

    if (scan.frequencySearch) {
        int step = -1;
        RadioFrequencyPlans(RadioFrequencyPlans::FREQUENCY_SEARCH, true, false, false, CABLE_CHANNEL_BANDWIDTH_DEFAULT)
            .getFrequencySearchChannelIndex(middle, step);
        iterator = new TerrestrialRangeSearchIterator(RadioFrequencyPlans::FREQUENCY_SEARCH, true, false, false, step, step,
                                                      scan.networkType);
        return true;
    }
    // The ends have crossed, as when no centre lies between them, so the channel at or above the
    // middle decides. With channel 21 at 474 and 22 at 482, a range of 475 to 481 gives first 22
    // and last 21; the middle 478 leads to 22, and both ends become 22.
    if (last < first) {
        int around = -1;
        if (!nearestChannel(middle, 1, around, inside)) around = -1;
        if (around == first) {
            last = first;
        } else if (around == last) {
            first = last;
        } else {
            return false;
        }
    }
    iterator = new TerrestrialRangeSearchIterator(m_country, m_option1, m_option2, m_fullBand, first, last, scan.networkType);
    return true;
}

bool TerrestrialHelper::getRFChannelDetails(int channel, RFChannelDetails& details) const {
    if (channel < RadioFrequencyPlans::FREQUENCY_SEARCH_START_INDEX) return plan().getRFChannelDetails(channel, details);
    if (!RadioFrequencyPlans(RadioFrequencyPlans::FREQUENCY_SEARCH, false).getFrequencySearchRFChannelDetails(channel, details)) {
        return false;
    }
    details.setNetworkType(NETWORK_TERRESTRIAL);
    return true;
}

bool TerrestrialHelper::constructRFChannelDetails(const TransportStreamAddress& address, RFChannelDetails& details) const {
    getRFChannelDetails(address.channelNumber(), details);
    // Set after the lookup, which is given only the channel number and not the address's flags.
    details.setNetworkType(NETWORK_TERRESTRIAL);
    details.setHierarchical(address.isHierarchical());
    details.setLowPriority(address.isLowPriority());
    return true;
}

bool TerrestrialHelper::constructAddress(const RFChannelDetails& details, TransportStreamAddress& address) const {
    if (details.channelNumber() < 1) {
        int channel = -1;
        // Direction 0 takes the nearest centre on either side; a frequency outside that channel
        // fails and leaves address unchanged.
        if (!findChannelFromFrequency(details.frequency(), 0, channel)) return false;
        address = TransportStreamAddress(channel, ZAZ_NETWORK_TERRESTRIAL);
    } else {
        address = TransportStreamAddress(details.channelNumber(), static_cast<ZAZ_Network>(details.networkType()));
    }
    // The assignments above replace the whole address, so the flags must follow them.
    address.setHierarchy(details.isHierarchical());
    address.setLowPriority(details.isLowPriority());
    return true;
}

bool TerrestrialHelper::getFirstTunerFrequency(RFChannelDetails& details) const {
    RadioFrequencyPlans plans = plan();
    return plans.getRFChannelDetails(plans.getVhfUhfRange().firstValidChannel(), details);
}

bool TerrestrialHelper::getLastTunerFrequency(RFChannelDetails& details) const {
    RadioFrequencyPlans plans = plan();
    return plans.getRFChannelDetails(plans.getVhfUhfRange().lastValidChannel(), details);
}
