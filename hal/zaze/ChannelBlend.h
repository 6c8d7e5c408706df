// The source-over blend of the blend fillers, for four channels of Bits bits each packed as
// alpha, red, green, blue from the top (BlenderARGB8888: 8 bits; BlenderARGB4444: 4 bits).
// Integer arithmetic with a rounding term and the divide-by-maximum approximated by
// (m + (m >> Bits)) >> Bits.
#ifndef HAL_ZAZE_CHANNELBLEND_H
#define HAL_ZAZE_CHANNELBLEND_H

#include <cstdint>

namespace zaze {

template <unsigned Bits>
struct ChannelBlend {
    static constexpr uint32_t M = (1u << Bits) - 1;
    static constexpr uint32_t R = 1u << (Bits - 1);

    static uint32_t channel(uint32_t pixel, unsigned index) { return (pixel >> (index * Bits)) & M; }

    static uint32_t blend(uint32_t source, uint32_t destination) {
        uint32_t as = channel(source, 3);
        if (as == 0) return destination;
        uint32_t ad = channel(destination, 3);
        if (ad == 0) return source;
        uint32_t k = (M - as) * ad + R;
        uint32_t ao = as + ((k + (k >> Bits)) >> Bits);
        uint32_t w = (as * M + ao / 2) / ao;
        uint32_t result = (ao & M) << (3 * Bits);
        for (unsigned index = 0; index < 3; ++index) {
            uint32_t m = w * channel(source, index) + (M - w) * channel(destination, index) + R;
            result |= (((m + (m >> Bits)) >> Bits) & M) << (index * Bits);
        }
        return result;
    }
};

}  // namespace zaze

#endif
