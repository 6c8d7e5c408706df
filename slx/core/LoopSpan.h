// Loops led by a 16-bit loop-length field (4 reserved bits, 12 bits of length), as the SDT,
// BAT, NIT and RCT entries carry them: how many bytes such a loop occupies, field included,
// within the bytes that are really there.
#ifndef SLX_LOOPSPAN_H
#define SLX_LOOPSPAN_H

#include "slx/core/BitReader.h"

namespace LoopSpan {

// The loop at start with its length field: loop length + 2, cut to the bytes before end; all
// of those bytes when fewer than the two of the field are there.
inline unsigned withLengthField(const unsigned char* start, const unsigned char* end) {
    if (start == nullptr || end <= start) return 0;
    unsigned available = static_cast<unsigned>(end - start);
    if (available < 2) return available;
    BitReader r(start, 2);
    unsigned span = (r.getUInt16() & 0x0FFFu) + 2u;
    return span < available ? span : available;
}

// The length of a table entry at current within a loop ending at end: a fixed header of
// headerBytes and then a descriptor loop led by its length field, never more than the bytes
// left. A remainder shorter than the header is one last entry of that remainder.
inline unsigned entryLength(const unsigned char* current, const unsigned char* end, unsigned headerBytes) {
    if (current == nullptr || end <= current) return 0;
    unsigned left = static_cast<unsigned>(end - current);
    if (left <= headerBytes) return left;
    unsigned n = headerBytes + withLengthField(current + headerBytes, end);
    return n < left ? n : left;
}

}  // namespace LoopSpan

#endif
