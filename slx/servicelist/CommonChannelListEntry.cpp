#include "slx/servicelist/CommonChannelListEntry.h"

#include "slx/core/TransportStreamAddress.h"
#include "slx/core/TunerTypeMappers.h"
#include "slx/servicelist/AnalogChannelEntryTraits.h"
#include "slx/servicelist/CableChannelEntryTraits.h"
#include "slx/servicelist/IPChannelEntryTraits.h"
#include "slx/servicelist/NullChannelEntryTraits.h"
#include "slx/servicelist/SatelliteChannelEntryTraits.h"
#include "slx/servicelist/TerrestrialChannelEntryTraits.h"

CommonChannelListEntry::CommonChannelListEntry(int channelHandle, const TransportStreamAddress& address)
    : m_channelHandle(channelHandle),
      m_networkType(address.getNetworkType()),
      m_channelNumber(0),
      m_frequency(0),
      m_symbolRate(0),
      m_bandwidth(0),
      m_modulation(MODULATION_UNKNOWN),
      m_lnbConfigId(0),
      m_codeRate(0),
      m_constellation(0),
      m_polarisationHorizontal(false),
      m_hierarchical(false),
      m_lowPriority(false),
      m_plpId(TransportStreamAddress::NO_PLP),
      m_port(0),
      m_traits(&traitsFor(m_networkType)) {
    switch (m_networkType) {
        case NETWORK_DVB_T: case NETWORK_DVB_T2: case NETWORK_TERRESTRIAL:
            m_channelNumber = address.channelNumber();
            m_hierarchical = address.isHierarchical();
            m_lowPriority = address.isLowPriority();
            m_plpId = static_cast<int>(address.getPlpId());
            break;
        case NETWORK_ANALOGUE:
            m_channelNumber = address.channelNumber();
            break;
        case NETWORK_DVB_S: case NETWORK_DVB_S2: case NETWORK_SATELLITE:
            m_frequency = address.getFrequency();
            m_symbolRate = address.getSymbolRate();
            m_lnbConfigId = address.getLNBConfigID();
            m_codeRate = TunerTypeMappers::mapCodeRateToZAZ(address.getCodeRate());
            m_constellation = TunerTypeMappers::mapModulationToConstellation(address.getModulationType());
            m_polarisationHorizontal = address.polarisationIsHorizontal();
            break;
        case NETWORK_DVB_C:
            m_frequency = address.getFrequency();
            m_symbolRate = address.getSymbolRate();
            m_bandwidth = address.getBandwidth();
            m_modulation = address.getModulationType();
            break;
        case NETWORK_IP:
            m_ipAddress = address.getIP();
            m_port = address.getPortNumber();
            break;
        default:
            break;
    }
}

bool CommonChannelListEntry::operator==(const CommonChannelListEntry& other) const { return m_traits->matchEntries(*this, other); }

bool CommonChannelListEntry::matchAddress(const TransportStreamAddress& address) const {
    return m_traits->matchAddress(*this, address);
}

bool CommonChannelListEntry::buildTransportStreamAddress(TransportStreamAddress& address) const {
    return m_traits->constructAddress(*this, address);
}

long long CommonChannelListEntry::frequencyDistance(const TransportStreamAddress& address) const {
    long long difference = static_cast<long long>(m_frequency) - static_cast<long long>(address.getFrequency());
    return difference < 0 ? -difference : difference;
}

const AnyChannelEntryTraits& CommonChannelListEntry::traitsFor(unsigned networkType) {
    switch (networkType) {
        case NETWORK_DVB_T: case NETWORK_DVB_T2: case NETWORK_TERRESTRIAL:
            return TerrestrialChannelEntryTraits::instance();
        case NETWORK_DVB_S: case NETWORK_DVB_S2: case NETWORK_SATELLITE:
            return SatelliteChannelEntryTraits::instance();
        case NETWORK_DVB_C:
            return CableChannelEntryTraits::instance();
        case NETWORK_ANALOGUE:
            return AnalogChannelEntryTraits::instance();
        case NETWORK_IP:
            return IPChannelEntryTraits::instance();
        default:
            return NullChannelEntryTraits::instance();
    }
}
