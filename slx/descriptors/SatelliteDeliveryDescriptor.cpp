#include "slx/descriptors/SatelliteDeliveryDescriptor.h"

#include "slx/core/BcdDigits.h"

unsigned SatelliteDeliveryDescriptor::frequency() const {
    BitReader r = readerFrom(2);
    return BcdDigits::read(r, 8) * 10u;
}

unsigned SatelliteDeliveryDescriptor::orbitalPosition() const {
    BitReader r = readerFrom(6);
    return BcdDigits::read(r, 4);
}

unsigned SatelliteDeliveryDescriptor::rollOffFactor() const {
    if (isDVBS2Modulation() == 0) return NO_ROLL_OFF;
    return (byteAt(8) >> 3) & 0x03u;
}

unsigned SatelliteDeliveryDescriptor::modulationType() const {
    switch (byteAt(8) & 0x03u) {
        case 0:
            return CONSTELLATION_AUTO;
        case 1:
            return CONSTELLATION_QPSK;
        case 2:
            return CONSTELLATION_8PSK;
        default:
            return isDVBS2Modulation() != 0 ? CONSTELLATION_UNKNOWN : CONSTELLATION_QAM16;
    }
}

unsigned SatelliteDeliveryDescriptor::symbolRate() const {
    BitReader r = readerFrom(9);
    return BcdDigits::read(r, 7) / 10u;
}

unsigned SatelliteDeliveryDescriptor::FEC() const {
    static const unsigned MAP[16] = {CODE_RATE_NOT_DEFINED, CODE_RATE_1_2,      CODE_RATE_2_3,      CODE_RATE_3_4,
                                     CODE_RATE_5_6,         CODE_RATE_7_8,      CODE_RATE_8_9,      CODE_RATE_3_5,
                                     CODE_RATE_4_5,         CODE_RATE_9_10,     CODE_RATE_RESERVED, CODE_RATE_RESERVED,
                                     CODE_RATE_RESERVED,    CODE_RATE_RESERVED, CODE_RATE_RESERVED, CODE_RATE_NONE};
    return MAP[byteAt(12) & 0x0Fu];
}
