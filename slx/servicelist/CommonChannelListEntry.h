// CommonChannelListEntry: one multiplex of the channel list under its channel handle, with the
// tuning parameters of its delivery system. Fields a network type does not use stay 0 (PLP 256,
// IP address empty). Comparison and turning back into an address go through the traits of the
// entry's network type.
#ifndef SLX_COMMONCHANNELLISTENTRY_H
#define SLX_COMMONCHANNELLISTENTRY_H

#include "porting/tuners/zaz_tuner.h"
#include "slx/core/TunerTypes.h"
#include "utilities/QuoltString.h"
#include "utilities/TypedArray.h"

class AnyChannelEntryTraits;
class TransportStreamAddress;

class CommonChannelListEntry {
public:
    // Fills the entry from the address as its network type asks and picks the traits.
    CommonChannelListEntry(int channelHandle, const TransportStreamAddress& address);

    bool operator==(const CommonChannelListEntry& other) const;
    bool operator!=(const CommonChannelListEntry& other) const { return !(*this == other); }
    bool matchAddress(const TransportStreamAddress& address) const;
    bool buildTransportStreamAddress(TransportStreamAddress& address) const;
    // How far the address's frequency lies from the entry's, in the address's unit.
    long long frequencyDistance(const TransportStreamAddress& address) const;

    int channelHandle() const { return m_channelHandle; }
    unsigned networkType() const { return m_networkType; }
    int channelNumber() const { return m_channelNumber; }
    unsigned frequency() const { return m_frequency; }
    unsigned symbolRate() const { return m_symbolRate; }
    unsigned bandwidth() const { return m_bandwidth; }
    ModulationType modulation() const { return m_modulation; }
    int lnbConfigId() const { return m_lnbConfigId; }
    ZAZ_CodeRate codeRate() const { return m_codeRate; }
    ZAZ_Constellation constellation() const { return m_constellation; }
    bool polarisationHorizontal() const { return m_polarisationHorizontal; }
    bool hierarchical() const { return m_hierarchical; }
    bool lowPriority() const { return m_lowPriority; }
    int plpId() const { return m_plpId; }
    const quolt::String& ipAddress() const { return m_ipAddress; }
    unsigned short port() const { return m_port; }
    const AnyChannelEntryTraits& traits() const { return *m_traits; }

    // The shared traits of a network type (the null traits for an unknown one).
    static const AnyChannelEntryTraits& traitsFor(unsigned networkType);

private:
    int m_channelHandle;
    unsigned m_networkType;
    int m_channelNumber;
    unsigned m_frequency;
    unsigned m_symbolRate;
    unsigned m_bandwidth;
    ModulationType m_modulation;
    int m_lnbConfigId;
    ZAZ_CodeRate m_codeRate;
    ZAZ_Constellation m_constellation;
    bool m_polarisationHorizontal;
    bool m_hierarchical;
    bool m_lowPriority;
    int m_plpId;
    quolt::String m_ipAddress;
    unsigned short m_port;
    const AnyChannelEntryTraits* m_traits;  // shared, not owned
};

QUOLT_DECLARE_ARRAY(ArrayOfCommonChannelListEntry, CommonChannelListEntry);

#endif
