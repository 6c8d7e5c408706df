#include "slx/descriptors/CableDeliveryDescriptor.h"

#include "slx/core/BcdDigits.h"

unsigned CableDeliveryDescriptor::frequency() const {
    BitReader r = readerFrom(2);
    return BcdDigits::read(r, 8) / 10u;
}

unsigned CableDeliveryDescriptor::modulation() const {
    static const unsigned MAP[6] = {MODULATION_NOT_DEFINED, MODULATION_QAM16,  MODULATION_QAM32,
                                    MODULATION_QAM64,       MODULATION_QAM128, MODULATION_QAM256};
    unsigned code = byteAt(8) & 0x0Fu;
    return code < 6 ? MAP[code] : static_cast<unsigned>(MODULATION_RESERVED);
}

unsigned CableDeliveryDescriptor::symbolRate() const {
    BitReader r = readerFrom(9);
    return BcdDigits::read(r, 7) / 10u;
}
