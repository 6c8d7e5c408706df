// Text fields inside descriptors: raw bytes or DVB text, always cut at the descriptor's end,
// so a length field that runs past the descriptor yields the bytes up to that end.
#ifndef SLX_DESCRIPTORTEXT_H
#define SLX_DESCRIPTORTEXT_H

#include "slx/descriptors/Descriptor.h"
#include "utilities/QuoltString.h"
#include "utilities/UString.h"

namespace DescriptorText {

// The count of the n bytes at offset that lie within the descriptor.
inline unsigned available(const Descriptor& d, unsigned offset, unsigned n) {
    unsigned size = d.length();
    if (offset >= size) return 0;
    return n < size - offset ? n : size - offset;
}

// The raw bytes (n at offset, cut at the descriptor's end).
inline quolt::String raw(const Descriptor& d, unsigned offset, unsigned n) {
    unsigned count = available(d, offset, n);
    return count > 0 ? quolt::String(d.body() + offset, count) : quolt::String();
}

// The same bytes decoded as DVB text (long form).
UString decoded(const Descriptor& d, unsigned offset, unsigned n);

}  // namespace DescriptorText

#endif
