// BCD numbers of the delivery system descriptors: digits read nibble by nibble, high nibble
// first, each nibble counted with its numeric value (a nibble above 9 counts as 10 to 15).
#ifndef SLX_BCDDIGITS_H
#define SLX_BCDDIGITS_H

#include "slx/core/BitReader.h"

namespace BcdDigits {

// The decimal value of count digits at the reader's position, in unsigned 32-bit arithmetic.
inline unsigned read(BitReader& r, unsigned count) {
    unsigned value = 0;
    for (unsigned i = 0; i < count; ++i) value = value * 10u + r.getBits(4);
    return value;
}

}  // namespace BcdDigits

#endif
