// The satellite delivery system descriptor (tag 0x43): the frequency (8 BCD digits,
// XXX.XXXXX GHz), orbital position (4 BCD digits, XXX.X degrees, east or west), polarisation,
// DVB-S or DVB-S2 modulation with its roll-off, symbol rate (7 BCD digits, XXX.XXXX Msymbol/s)
// and inner FEC of a satellite transponder, with the maps to the porting layer's tuning values.
#ifndef SLX_SATELLITEDELIVERYDESCRIPTOR_H
#define SLX_SATELLITEDELIVERYDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class SatelliteDeliveryDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x43 };
    // The porting layer's delivery system bits (ZAZ_Network) of the two modulation systems.
    enum : unsigned { NETWORK_DVBS2 = 0x20, NETWORK_DVBS_OR_S2 = 0x22 };
    // Polarisation codes.
    enum : unsigned { LINEAR_HORIZONTAL = 0, LINEAR_VERTICAL = 1, CIRCULAR_LEFT = 2, CIRCULAR_RIGHT = 3 };
    // rollOffFactor() of a DVB-S transponder.
    enum : unsigned { NO_ROLL_OFF = 4 };
    // The porting layer's constellations (ZAZ_Constellation) the modulation types map to.
    enum : unsigned { CONSTELLATION_UNKNOWN = 0, CONSTELLATION_QPSK = 1, CONSTELLATION_8PSK = 2, CONSTELLATION_QAM16 = 3,
                      CONSTELLATION_AUTO = 10 };
    // The porting layer's code rates (ZAZ_CodeRate), one bit per rate.
    enum : unsigned {
        CODE_RATE_NOT_DEFINED = 0,
        CODE_RATE_1_2 = 8,
        CODE_RATE_3_5 = 16,
        CODE_RATE_2_3 = 32,
        CODE_RATE_3_4 = 64,
        CODE_RATE_4_5 = 128,
        CODE_RATE_5_6 = 256,
        CODE_RATE_7_8 = 512,
        CODE_RATE_8_9 = 1024,
        CODE_RATE_9_10 = 2048,
        CODE_RATE_NONE = 4096,     // no convolutional coding
        CODE_RATE_RESERVED = 8192
    };

    explicit SatelliteDeliveryDescriptor(const Descriptor& d) : Descriptor(d) {}

    // The frequency in kHz.
    unsigned frequency() const;
    // The orbital position in tenths of a degree.
    unsigned orbitalPosition() const;
    // 1 east, 0 west.
    unsigned orbitalPositionEast() const { return byteAt(8) >> 7; }
    unsigned polarisation() const { return (byteAt(8) >> 5) & 0x03u; }
    // The roll-off code of a DVB-S2 transponder (0 0.35, 1 0.25, 2 0.20, 3 reserved); 4 for DVB-S.
    unsigned rollOffFactor() const;
    unsigned isDVBS2Modulation() const { return (byteAt(8) >> 2) & 0x01u; }
    // 0x20 (DVB-S2) when the modulation system bit is set, else 0x22 (DVB-S or DVB-S2).
    unsigned modulationSystem() const { return isDVBS2Modulation() != 0 ? NETWORK_DVBS2 : NETWORK_DVBS_OR_S2; }
    // The modulation type as a ZAZ_Constellation.
    unsigned modulationType() const;
    // The symbol rate in ksymbol/s.
    unsigned symbolRate() const;
    // FEC_inner as a ZAZ_CodeRate.
    unsigned FEC() const;
};

#endif
