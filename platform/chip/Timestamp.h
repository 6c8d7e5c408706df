// Arithmetic on the 33-bit timestamps of MPEG systems (PTS, DTS, the 90 kHz part of the PCR and
// the system time clock), which wrap after 2^33 ticks of 90 kHz (about 26.5 hours).
#ifndef PLATFORM_CHIP_TIMESTAMP_H
#define PLATFORM_CHIP_TIMESTAMP_H

#include <cstdint>

namespace timestamp {

const uint64_t WRAP = 1ull << 33;
const uint64_t MASK = WRAP - 1;
const uint64_t TICKS_PER_SECOND = 90000;

// a - b across the wrap: the signed distance of two timestamps less than half a wrap apart.
inline int64_t difference(uint64_t a, uint64_t b) {
    int64_t d = static_cast<int64_t>((a - b) & MASK);
    return d >= static_cast<int64_t>(WRAP / 2) ? d - static_cast<int64_t>(WRAP) : d;
}

inline uint64_t add(uint64_t a, uint64_t ticks) { return (a + ticks) & MASK; }

}  // namespace timestamp

#endif
