#include "slx/core/TransportStreamAddress.h"

#include <cstring>

namespace {

bool isChannelAddressed(unsigned type) {
    return type == TransportStreamAddress::DVB_T || type == TransportStreamAddress::ANALOGUE || type == TransportStreamAddress::DVB_T2 ||
           type == TransportStreamAddress::TERRESTRIAL;
}

bool isSatellite(unsigned type) {
    return type == TransportStreamAddress::DVB_S || type == TransportStreamAddress::DVB_S2 || type == TransportStreamAddress::SATELLITE;
}

}  // namespace

TransportStreamAddress::TransportStreamAddress()
    : m_networkType(NONE), m_frequencyKHz(0), m_symbolRate(0), m_polarisation(0), m_orbitalPosition(0) {}

TransportStreamAddress TransportStreamAddress::channel(unsigned networkType, unsigned frequencyKHz) {
    TransportStreamAddress a;
    a.m_networkType = networkType;
    a.m_frequencyKHz = frequencyKHz;
    return a;
}

TransportStreamAddress TransportStreamAddress::cable(unsigned frequencyKHz, unsigned symbolRate) {
    TransportStreamAddress a;
    a.m_networkType = DVB_C;
    a.m_frequencyKHz = frequencyKHz;
    a.m_symbolRate = symbolRate;
    return a;
}

TransportStreamAddress TransportStreamAddress::satellite(unsigned networkType, unsigned frequencyKHz, unsigned symbolRate,
                                                         unsigned polarisation, int orbitalPosition) {
    TransportStreamAddress a;
    a.m_networkType = networkType;
    a.m_frequencyKHz = frequencyKHz;
    a.m_symbolRate = symbolRate;
    a.m_polarisation = polarisation;
    a.m_orbitalPosition = orbitalPosition;
    return a;
}

TransportStreamAddress TransportStreamAddress::ip(const char* url) {
    TransportStreamAddress a;
    a.m_networkType = IP;
    if (url != nullptr) a.m_url = quolt::String(url, static_cast<unsigned>(std::strlen(url)));
    return a;
}

unsigned TransportStreamAddress::getNetworkType() const {
    switch (m_networkType) {
        case DVB_T: case DVB_S: case DVB_C: case ANALOGUE: case DVB_T2: case DVB_S2: case IP: case TERRESTRIAL: case SATELLITE:
            return m_networkType;
        default:
            return NONE;
    }
}

bool TransportStreamAddress::isValid() const {
    unsigned type = getNetworkType();
    if (isChannelAddressed(type)) return m_frequencyKHz != 0;
    if (isSatellite(type) || type == DVB_C) return true;
    if (type == IP) return !m_url.empty();
    return false;
}

bool TransportStreamAddress::operator==(const TransportStreamAddress& other) const {
    unsigned common = getNetworkType() & other.getNetworkType();
    if (common == 0) return false;
    if ((common & TERRESTRIAL) != 0 || (common & ANALOGUE) != 0) return m_frequencyKHz == other.m_frequencyKHz;
    if ((common & DVB_C) != 0) return m_frequencyKHz == other.m_frequencyKHz && m_symbolRate == other.m_symbolRate;
    if ((common & SATELLITE) != 0) {
        return m_frequencyKHz == other.m_frequencyKHz && m_polarisation == other.m_polarisation &&
               m_orbitalPosition == other.m_orbitalPosition;
    }
    if (m_url.length() != other.m_url.length()) return false;
    return m_url.empty() || std::memcmp(m_url.charArray(), other.m_url.charArray(), m_url.length()) == 0;
}
