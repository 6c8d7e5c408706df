// RFChannelDetails: one RF channel as the frequency plans, the scan code, the service lists and
// the control API exchange it: channel number, network type, the channel's name, its frequency and bandwidth
// (kHz), and the satellite, cable and IP particulars where they apply.
//
// The name is a code of up to four characters packed into a 32-bit word, right-aligned: the last
// character in the least significant byte, leading bytes zero ("UK21", "9A", "D").
#ifndef SLX_RFCHANNELDETAILS_H
#define SLX_RFCHANNELDETAILS_H

#include "utilities/QuoltString.h"
#include "utilities/TypedArray.h"

#include <cstdint>
#include <string>

class RFChannelDetails {
public:
    enum : int { NO_CHANNEL = -1 };

    // No channel: number -1, network type 0, every number 0, flags false, no IP address.
    RFChannelDetails();
    // A terrestrial channel (network type 17) of the given number.
    explicit RFChannelDetails(int channel);

    int channelNumber() const { return m_channel; }
    void setChannelNumber(int channel) { m_channel = channel; }
    int networkType() const { return m_networkType; }
    void setNetworkType(int type) { m_networkType = type; }
    uint32_t channelName() const { return m_name; }
    void setChannelName(uint32_t name) { m_name = name; }
    int frequency() const { return m_frequency; }
    void setFrequency(int kHz) { m_frequency = kHz; }
    int bandwidth() const { return m_bandwidth; }
    void setBandwidth(int kHz) { m_bandwidth = kHz; }
    int symbolRate() const { return m_symbolRate; }
    void setSymbolRate(int ksps) { m_symbolRate = ksps; }
    // Satellite: 1 for linear horizontal, 0 otherwise.
    unsigned char polarisation() const { return m_polarisation; }
    void setPolarisation(unsigned char polarisation) { m_polarisation = polarisation; }
    // Cable: a porting-layer constellation.
    int modulation() const { return m_modulation; }
    void setModulation(int modulation) { m_modulation = modulation; }
    bool isHierarchical() const { return m_hierarchical; }
    void setHierarchical(bool hierarchical) { m_hierarchical = hierarchical; }
    bool isLowPriority() const { return m_lowPriority; }
    void setLowPriority(bool lowPriority) { m_lowPriority = lowPriority; }
    // Satellite: a porting-layer code rate.
    int codeRate() const { return m_codeRate; }
    void setCodeRate(int codeRate) { m_codeRate = codeRate; }
    const quolt::String& ipAddress() const { return m_ipAddress; }
    void setIpAddress(const quolt::String& address) { m_ipAddress = address; }
    unsigned short ipPort() const { return m_ipPort; }
    void setIpPort(unsigned short port) { m_ipPort = port; }

    // The name as text, read from the most significant non-zero byte downwards.
    std::string channelNameText() const { return nameText(m_name); }
    static std::string nameText(uint32_t name);
    // The packed name of up to four characters (a longer text keeps its last four).
    static uint32_t packName(const char* text);
    // The packed decimal digits of a number of 1 to 4 digits.
    static uint32_t packNumber(unsigned number);

private:
    int m_channel;
    int m_networkType;
    uint32_t m_name;
    int m_frequency;
    int m_reserved1;
    int m_bandwidth;
    int m_symbolRate;
    unsigned char m_polarisation;
    int m_satelliteWord;  // -1 by default, 0 for a satellite channel; no plan reads it
    int m_modulation;
    int m_reserved2;
    bool m_hierarchical;
    bool m_lowPriority;
    int m_reserved3;
    int m_codeRate;
    quolt::String m_ipAddress;
    unsigned short m_ipPort;
    int m_reserved4;
};

QUOLT_DECLARE_ARRAY(ArrayOfRFChannelDetails, RFChannelDetails);

#endif
