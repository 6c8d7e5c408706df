// TransportStreamAddress: the address of one multiplex on any delivery system, as service
// selection tunes it and the SI hubs key their caches on it. The network type is made of the
// ZAZ_Network bits: 1 DVB-T, 16 DVB-T2, 17 either, 4 DVB-C, 2 DVB-S, 32 DVB-S2, 34 either,
// 8 analogue, 64 IP. A default address has network type 0 and is invalid.
#ifndef SLX_TRANSPORTSTREAMADDRESS_H
#define SLX_TRANSPORTSTREAMADDRESS_H

#include "utilities/QuoltString.h"

class TransportStreamAddress {
public:
    enum NetworkType : unsigned {
        NONE = 0,
        DVB_T = 0x01,
        DVB_S = 0x02,
        DVB_C = 0x04,
        ANALOGUE = 0x08,
        DVB_T2 = 0x10,
        DVB_S2 = 0x20,
        IP = 0x40,
        TERRESTRIAL = 0x11,
        SATELLITE = 0x22
    };
    enum Polarisation : unsigned { HORIZONTAL = 0, VERTICAL = 1, CIRCULAR_LEFT = 2, CIRCULAR_RIGHT = 3 };

    TransportStreamAddress();

    // A terrestrial (1, 16 or 17) or analogue (8) multiplex on its centre frequency.
    static TransportStreamAddress channel(unsigned networkType, unsigned frequencyKHz);
    static TransportStreamAddress cable(unsigned frequencyKHz, unsigned symbolRate);
    // A satellite transponder (2, 32 or 34); orbital position in tenths of a degree east.
    static TransportStreamAddress satellite(unsigned networkType, unsigned frequencyKHz, unsigned symbolRate,
                                            unsigned polarisation, int orbitalPosition);
    static TransportStreamAddress ip(const char* url);

    // The network type bits, 0 for a type this receiver does not know.
    unsigned getNetworkType() const;
    // True for a channel-addressed type once its frequency is filled in, always for satellite and
    // cable, for IP when the URL is not empty.
    bool isValid() const;
    // False when the network types share no bit; otherwise the fields of that kind of address.
    bool operator==(const TransportStreamAddress& other) const;
    bool operator!=(const TransportStreamAddress& other) const { return !(*this == other); }

    unsigned frequencyKHz() const { return m_frequencyKHz; }
    unsigned symbolRate() const { return m_symbolRate; }
    unsigned polarisation() const { return m_polarisation; }
    int orbitalPosition() const { return m_orbitalPosition; }
    const quolt::String& url() const { return m_url; }

private:
    unsigned m_networkType;
    unsigned m_frequencyKHz;
    unsigned m_symbolRate;
    unsigned m_polarisation;
    int m_orbitalPosition;
    quolt::String m_url;
};

#endif
