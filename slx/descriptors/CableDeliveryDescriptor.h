// The cable delivery system descriptor (tag 0x44): the frequency (8 BCD digits, XXXX.XXXX MHz),
// the modulation and the symbol rate (7 BCD digits, XXX.XXXX Msymbol/s) of a DVB-C multiplex.
#ifndef SLX_CABLEDELIVERYDESCRIPTOR_H
#define SLX_CABLEDELIVERYDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class CableDeliveryDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x44 };
    // The receiver's modulation numbering (ModulationType) of the cable modulations.
    enum : unsigned {
        MODULATION_NOT_DEFINED = 0,
        MODULATION_QAM16 = 5,
        MODULATION_QAM32 = 6,
        MODULATION_QAM64 = 7,
        MODULATION_QAM128 = 8,
        MODULATION_QAM256 = 9,
        MODULATION_RESERVED = 10
    };

    explicit CableDeliveryDescriptor(const Descriptor& d) : Descriptor(d) {}

    // The frequency in kHz.
    unsigned frequency() const;
    // The modulation of the low four bits of byte 8 as a ModulationType.
    unsigned modulation() const;
    // The symbol rate in ksymbol/s.
    unsigned symbolRate() const;
    // FEC_inner, the low nibble of byte 12.
    unsigned fecInner() const { return byteAt(12) & 0x0Fu; }
};

#endif
