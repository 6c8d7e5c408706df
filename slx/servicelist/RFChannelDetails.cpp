#include "slx/servicelist/RFChannelDetails.h"

#include <cstring>

RFChannelDetails::RFChannelDetails()
    : m_channel(NO_CHANNEL),
      m_networkType(0),
      m_name(0),
      m_frequency(0),
      m_reserved1(0),
      m_bandwidth(0),
      m_symbolRate(0),
      m_polarisation(0),
      m_satelliteWord(-1),
      m_modulation(0),
      m_reserved2(0),
      m_hierarchical(false),
      m_lowPriority(false),
      m_reserved3(0),
      m_codeRate(0),
      m_ipPort(0),
      m_reserved4(0) {}

RFChannelDetails::RFChannelDetails(int channel) : RFChannelDetails() {
    m_channel = channel;
    m_networkType = 0x11;
}

std::string RFChannelDetails::nameText(uint32_t name) {
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        char c = static_cast<char>((name >> shift) & 0xFF);
        if (c != 0 || !text.empty()) text += c;
    }
    return text;
}

uint32_t RFChannelDetails::packName(const char* text) {
    uint32_t name = 0;
    for (size_t i = 0, n = strlen(text); i < n; ++i) name = (name << 8) | static_cast<unsigned char>(text[i]);
    return name;
}

uint32_t RFChannelDetails::packNumber(unsigned number) {
    uint32_t name = 0;
    unsigned shift = 0;
    do {
        name |= static_cast<uint32_t>('0' + number % 10) << shift;
        number /= 10;
        shift += 8;
    } while (number != 0 && shift < 32);
    return name;
}
