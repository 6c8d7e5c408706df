/*
 * Walks the channels of an RF plan one address per call, keeping only the current channel between
 * calls. The constructor takes the first channel once both ends pass the range check;
 * nextTransportStream hands out the stored channel, then looks ahead for the next one with
 * details. A rejected range and a finished walk both leave -1, so callers see the same false. The
 * plan is rebuilt from the stored country and flags at each use.
 */
#include "slx/selection/TerrestrialRangeSearchIterator.h"

#include "slx/core/TransportStreamAddress.h"

namespace {

RadioFrequencyPlans planOf(CountryCode country, bool option1, bool option2, bool fullBand) {
    return RadioFrequencyPlans(country, option1, option2, fullBand, CABLE_CHANNEL_BANDWIDTH_DEFAULT);
}

}  // namespace

TerrestrialRangeSearchIterator::TerrestrialRangeSearchIterator(CountryCode country, bool option1, bool option2, bool fullBand,
                                                               int first, int last, NetworkType networkType)
    : m_current(-1),
      m_last(last),
      m_country(country),
      m_option1(option1),
      m_option2(option2),
      m_fullBand(fullBand),
      m_networkType(networkType) {
    // The plan is built with the full-band flag the start check looks in: a plan without its
    // full band has no channel in band 3.
    VhfUhfRange range = planOf(country, option1, option2, fullBand).getVhfUhfRange();
    FrequencyBand band = fullBand ? BAND_FULL : BAND_VHF_OR_UHF;
    if (range.isValid(first, band) && range.isValid(last, band)) m_current = first;
}

bool TerrestrialRangeSearchIterator::hasDetails(int channel) const {
    RadioFrequencyPlans plan = planOf(m_country, m_option1, m_option2, m_fullBand);
    RFChannelDetails details;
    return channel >= RadioFrequencyPlans::FREQUENCY_SEARCH_START_INDEX
               ? RadioFrequencyPlans(RadioFrequencyPlans::FREQUENCY_SEARCH, false).getFrequencySearchRFChannelDetails(channel, details)
               : plan.getRFChannelDetails(channel, details);
}

bool TerrestrialRangeSearchIterator::nextTransportStream(TransportStreamAddress& address) {
    if (m_current == -1) return false;
    address = TransportStreamAddress(m_current, static_cast<ZAZ_Network>(m_networkType));
    // Ends before any look-ahead, so a range whose two ends are equal yields one address.
    if (m_current == m_last) {
        m_current = -1;
        return true;
    }
    VhfUhfRange range = planOf(m_country, m_option1, m_option2, m_fullBand).getVhfUhfRange();
    // The loop below turns m_last into -1 when that channel has no details, so skipping the end
    // channel does not carry the walk past it.
    int next = range.nextChannel(m_current);
    while (next != -1 && !hasDetails(next)) next = next == m_last ? -1 : range.nextChannel(next);
    m_current = next;
    return true;
}
