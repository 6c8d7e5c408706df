#include "slx/core/TransportStreamAddress.h"

#include "slx/core/TunerTypeMappers.h"

TransportStreamAddress::TransportStreamAddress()
    : m_channelNumber(NO_CHANNEL),
      m_cellIdentifier(NO_CELL),
      m_frequency(0),
      m_bandwidth(0),
      m_symbolRate(0),
      m_polarisationHorizontal(false),
      m_lnbConfigId(0),
      m_modulation(MODULATION_UNKNOWN),
      m_networkType(NETWORK_NONE),
      m_codeRate(CODE_RATE_UNKNOWN),
      m_hierarchical(false),
      m_lowPriority(false),
      m_fineTuneOffset(0),
      m_tvSystem(ANALOG_TV_SYSTEM_DEFAULT),
      m_plpId(NO_PLP),
      m_port(0) {}

TransportStreamAddress::TransportStreamAddress(int channelNumber) : TransportStreamAddress() {
    m_channelNumber = channelNumber;
    m_networkType = NETWORK_TERRESTRIAL;
}

TransportStreamAddress::TransportStreamAddress(int channelNumber, ZAZ_Network networkType) : TransportStreamAddress() {
    m_channelNumber = channelNumber;
    m_networkType = networkType;
    m_tvSystem = ANALOG_TV_SYSTEM_1;
}

TransportStreamAddress::TransportStreamAddress(int channelNumber, unsigned cellIdentifier, ZAZ_Network networkType)
    : TransportStreamAddress() {
    m_channelNumber = channelNumber;
    m_cellIdentifier = cellIdentifier;
    m_networkType = networkType;
}

TransportStreamAddress::TransportStreamAddress(unsigned frequency, bool polarisationHorizontal, unsigned symbolRate,
                                               int lnbConfigId, ZAZ_CodeRate codeRate, ZAZ_Constellation constellation,
                                               ZAZ_Network networkType)
    : TransportStreamAddress(frequency, polarisationHorizontal, symbolRate, lnbConfigId,
                             TunerTypeMappers::mapCodeRateToSolvane(codeRate),
                             TunerTypeMappers::mapConstellationToModulation(constellation), networkType) {}

TransportStreamAddress::TransportStreamAddress(unsigned frequency, bool polarisationHorizontal, unsigned symbolRate,
                                               int lnbConfigId, CodeRate codeRate, ModulationType modulation,
                                               ZAZ_Network networkType)
    : TransportStreamAddress() {
    m_frequency = frequency;
    m_polarisationHorizontal = polarisationHorizontal;
    m_symbolRate = symbolRate;
    m_lnbConfigId = lnbConfigId;
    m_codeRate = codeRate;
    m_modulation = modulation;
    m_networkType = networkType;
}

TransportStreamAddress::TransportStreamAddress(int channelNumber, AnalogTVSystem tvSystem) : TransportStreamAddress() {
    m_channelNumber = channelNumber;
    m_tvSystem = tvSystem;
    m_networkType = NETWORK_ANALOGUE;
}

TransportStreamAddress::TransportStreamAddress(unsigned frequency, unsigned symbolRate, unsigned bandwidth,
                                               ModulationType modulation)
    : TransportStreamAddress() {
    m_frequency = frequency;
    m_symbolRate = symbolRate;
    m_bandwidth = bandwidth;
    m_modulation = modulation;
    m_networkType = NETWORK_DVB_C;
}

TransportStreamAddress::TransportStreamAddress(const quolt::String& ipAddress, unsigned short port) : TransportStreamAddress() {
    m_ipAddress = ipAddress;
    m_port = port;
    m_networkType = NETWORK_IP;
}

NetworkType TransportStreamAddress::getNetworkType() const {
    switch (m_networkType) {
        case NETWORK_DVB_T: case NETWORK_DVB_S: case NETWORK_DVB_C: case NETWORK_ANALOGUE: case NETWORK_DVB_T2:
        case NETWORK_TERRESTRIAL: case NETWORK_DVB_S2: case NETWORK_SATELLITE: case NETWORK_IP:
            return static_cast<NetworkType>(m_networkType);
        default:
            return NETWORK_NONE;
    }
}

bool TransportStreamAddress::isValid() const {
    switch (getNetworkType()) {
        case NETWORK_DVB_T: case NETWORK_ANALOGUE: case NETWORK_DVB_T2: case NETWORK_TERRESTRIAL:
            return m_channelNumber != NO_CHANNEL;
        case NETWORK_DVB_S: case NETWORK_DVB_C: case NETWORK_DVB_S2: case NETWORK_SATELLITE:
            return true;
        case NETWORK_IP:
            return !m_ipAddress.empty();
        default:
            return false;
    }
}

bool TransportStreamAddress::operator==(const TransportStreamAddress& other) const {
    if ((m_networkType & other.m_networkType) == 0) return false;
    switch (m_networkType) {
        case NETWORK_DVB_T: case NETWORK_ANALOGUE: case NETWORK_DVB_T2: case NETWORK_TERRESTRIAL:
            return m_channelNumber == other.m_channelNumber && m_hierarchical == other.m_hierarchical &&
                   m_lowPriority == other.m_lowPriority && m_plpId == other.m_plpId;
        case NETWORK_DVB_S: case NETWORK_DVB_S2: case NETWORK_SATELLITE:
            return m_frequency == other.m_frequency && m_symbolRate == other.m_symbolRate &&
                   m_polarisationHorizontal == other.m_polarisationHorizontal && m_lnbConfigId == other.m_lnbConfigId;
        case NETWORK_DVB_C:
            return m_frequency == other.m_frequency && m_symbolRate == other.m_symbolRate && m_modulation == other.m_modulation;
        case NETWORK_IP:
            return m_ipAddress == other.m_ipAddress && m_port == other.m_port;
        default:
            return false;
    }
}

TransportStreamAddress& TransportStreamAddress::operator++() {
    if (isValid() && m_channelNumber > 0) ++m_channelNumber;
    return *this;
}
