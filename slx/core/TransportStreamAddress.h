// TransportStreamAddress: the one value by which the receiver names a multiplex on any delivery
// system: a DVB-T/T2 channel with its cell, hierarchy priority and PLP; a DVB-C frequency; a
// DVB-S/S2 transponder behind a configured LNB; an analogue channel; an IP stream. Tuners tune to
// one, the SI hubs key their tables by one, the service list stores one per channel.
//
// Two addresses are the same multiplex when their network types share a bit and the fields of
// that kind of address agree (see operator==). Cell, fine-tune offset, TV system, code rate and
// bandwidth never take part. A default address has network type 0: invalid, equal to nothing.
#ifndef SLX_TRANSPORTSTREAMADDRESS_H
#define SLX_TRANSPORTSTREAMADDRESS_H

#include "porting/tuners/zaz_tuner.h"
#include "slx/core/TunerTypes.h"
#include "utilities/QuoltString.h"
#include "utilities/TypedArray.h"

class TransportStreamAddress {
public:
    enum : int { NO_CHANNEL = -1 };
    enum : unsigned { NO_CELL = 0x1FFFF, NO_PLP = 256 };

    // An invalid address of network type 0.
    TransportStreamAddress();
    // A terrestrial channel of either generation (network type 17).
    explicit TransportStreamAddress(int channelNumber);
    // A channel of the given network type; TV system 1.
    TransportStreamAddress(int channelNumber, ZAZ_Network networkType);
    TransportStreamAddress(int channelNumber, unsigned cellIdentifier, ZAZ_Network networkType);
    // A satellite transponder from porting-layer values (code rate and constellation translated).
    TransportStreamAddress(unsigned frequency, bool polarisationHorizontal, unsigned symbolRate, int lnbConfigId,
                           ZAZ_CodeRate codeRate, ZAZ_Constellation constellation, ZAZ_Network networkType);
    // The same from middleware values, stored as given.
    TransportStreamAddress(unsigned frequency, bool polarisationHorizontal, unsigned symbolRate, int lnbConfigId,
                           CodeRate codeRate, ModulationType modulation, ZAZ_Network networkType);
    // An analogue channel (network type 8).
    TransportStreamAddress(int channelNumber, AnalogTVSystem tvSystem);
    // A cable multiplex (network type 4).
    TransportStreamAddress(unsigned frequency, unsigned symbolRate, unsigned bandwidth, ModulationType modulation);
    // An IP stream (network type 64).
    TransportStreamAddress(const quolt::String& ipAddress, unsigned short port);

    int channelNumber() const { return m_channelNumber; }
    void setChannelNumber(int channel) { m_channelNumber = channel; }
    unsigned cellIdentifier() const { return m_cellIdentifier; }
    void setCellIdentifier(unsigned cell) { m_cellIdentifier = cell; }
    unsigned getFrequency() const { return m_frequency; }
    void setFrequency(unsigned frequency) { m_frequency = frequency; }
    unsigned getBandwidth() const { return m_bandwidth; }
    void setBandwidth(unsigned bandwidth) { m_bandwidth = bandwidth; }
    unsigned getSymbolRate() const { return m_symbolRate; }
    void setSymbolRate(unsigned symbolRate) { m_symbolRate = symbolRate; }
    bool polarisationIsHorizontal() const { return m_polarisationHorizontal; }
    int getLNBConfigID() const { return m_lnbConfigId; }
    void setLNBConfigID(int id) { m_lnbConfigId = id; }
    ModulationType getModulationType() const { return m_modulation; }
    CodeRate getCodeRate() const { return m_codeRate; }
    void setNetworkType(NetworkType type) { m_networkType = type; }
    bool isHierarchical() const { return m_hierarchical; }
    void setHierarchy(bool hierarchical) { m_hierarchical = hierarchical; }
    bool isLowPriority() const { return m_lowPriority; }
    void setLowPriority(bool lowPriority) { m_lowPriority = lowPriority; }
    int getFineTuneOffset() const { return m_fineTuneOffset; }
    void setFineTuneOffset(int offset) { m_fineTuneOffset = offset; }
    AnalogTVSystem getTVSystem() const { return m_tvSystem; }
    void setTvSystem(AnalogTVSystem system) { m_tvSystem = system; }
    unsigned getPlpId() const { return m_plpId; }
    void setPlpId(unsigned plpId) { m_plpId = plpId; }
    quolt::String getIP() const { return m_ipAddress; }
    void setIP(const quolt::String& address) { m_ipAddress = address; }
    unsigned short getPortNumber() const { return m_port; }
    void setPortNumber(unsigned short port) { m_port = port; }

    // One of the nine defined network types, else 0.
    NetworkType getNetworkType() const;
    // Channel-addressed types (1, 8, 16, 17) need a channel number; satellite and cable are
    // always valid; IP needs an address text; any other type is invalid.
    bool isValid() const;
    bool operator==(const TransportStreamAddress& other) const;
    bool operator!=(const TransportStreamAddress& other) const { return !(*this == other); }
    // The next channel: only for a valid address whose channel number is above 0.
    TransportStreamAddress& operator++();

private:
    int m_channelNumber;
    unsigned m_cellIdentifier;
    unsigned m_frequency;
    unsigned m_bandwidth;
    unsigned m_symbolRate;
    bool m_polarisationHorizontal;
    int m_lnbConfigId;
    ModulationType m_modulation;
    unsigned m_networkType;  // ZAZ_Network bits, kept as given
    CodeRate m_codeRate;
    bool m_hierarchical;
    bool m_lowPriority;
    int m_fineTuneOffset;
    AnalogTVSystem m_tvSystem;
    unsigned m_plpId;
    quolt::String m_ipAddress;
    unsigned short m_port;
};

QUOLT_DECLARE_ARRAY(ArrayOfTransportStreamAddress, TransportStreamAddress);

#endif
