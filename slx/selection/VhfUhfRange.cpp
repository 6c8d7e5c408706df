#include "slx/selection/VhfUhfRange.h"

#include "slx/selection/RadioFrequencyPlans.h"

VhfUhfRange::VhfUhfRange(int vhfFirst, int vhfLast, int vhfCount, int uhfFirst, int uhfLast, int uhfCount)
    : m_vhfFirst(vhfFirst),
      m_vhfLast(vhfLast),
      m_vhfCount(vhfCount),
      m_uhfFirst(uhfFirst),
      m_uhfLast(uhfLast),
      m_uhfCount(uhfCount),
      m_fullFirst(0),
      m_fullLast(0),
      m_fullCount(0) {}

VhfUhfRange::VhfUhfRange(int fullFirst, int fullLast, int fullCount)
    : m_vhfFirst(0),
      m_vhfLast(0),
      m_vhfCount(0),
      m_uhfFirst(0),
      m_uhfLast(0),
      m_uhfCount(0),
      m_fullFirst(fullFirst),
      m_fullLast(fullLast),
      m_fullCount(fullCount) {}

int VhfUhfRange::firstValidChannel() const {
    if (m_vhfCount > 0) return m_vhfFirst;
    if (m_uhfCount > 0) return m_uhfFirst;
    if (m_fullCount > 0) return m_fullFirst;
    return -1;
}

int VhfUhfRange::lastValidChannel() const {
    if (m_uhfCount > 0) return m_uhfLast;
    if (m_vhfCount > 0) return m_vhfLast;
    if (m_fullCount > 0) return m_fullLast;
    return -1;
}

bool VhfUhfRange::isValid(int channel, FrequencyBand band) const {
    if (channel >= RadioFrequencyPlans::FREQUENCY_SEARCH_START_INDEX) return RadioFrequencyPlans::isFrequencySearchStep(channel);
    switch (band) {
        case BAND_VHF: return within(channel, m_vhfFirst, m_vhfLast, m_vhfCount);
        case BAND_UHF: return within(channel, m_uhfFirst, m_uhfLast, m_uhfCount);
        case BAND_VHF_OR_UHF:
            return within(channel, m_vhfFirst, m_vhfLast, m_vhfCount) || within(channel, m_uhfFirst, m_uhfLast, m_uhfCount);
        case BAND_FULL: return within(channel, m_fullFirst, m_fullLast, m_fullCount);
    }
    return false;
}

int VhfUhfRange::nextChannel(int channel) const {
    if (within(channel, m_vhfFirst, m_vhfLast, m_vhfCount)) {
        if (channel + 1 <= m_vhfLast) return channel + 1;
        return m_uhfCount > 0 ? m_uhfFirst : -1;
    }
    if (within(channel, m_uhfFirst, m_uhfLast, m_uhfCount)) return channel + 1 <= m_uhfLast ? channel + 1 : -1;
    if (within(channel, m_fullFirst, m_fullLast, m_fullCount)) return channel + 1 <= m_fullLast ? channel + 1 : -1;
    return -1;
}
