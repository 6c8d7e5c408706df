#include "platform/chip/ScaleFilter.h"

#include <algorithm>

namespace {

inline uint32_t mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Alpha, and the colour channels times alpha, of a non-premultiplied pixel.
inline void premultiplied(uint32_t pixel, uint32_t channels[4]) {
    uint32_t a = pixel >> 24;
    channels[0] = a;
    channels[1] = mul255((pixel >> 16) & 0xFF, a);
    channels[2] = mul255((pixel >> 8) & 0xFF, a);
    channels[3] = mul255(pixel & 0xFF, a);
}

}  // namespace

std::vector<ScaleFilter::Tap> ScaleFilter::taps(unsigned outputLength, unsigned sourceLength, unsigned filter) {
    std::vector<Tap> result(outputLength);
    for (unsigned o = 0; o < outputLength; ++o) {
        if (filter != 2) {
            unsigned i = static_cast<unsigned>((2ull * o + 1) * sourceLength / (2ull * outputLength));
            result[o] = Tap{i, i, 0};
            continue;
        }
        // The output pixel's centre in source pixels, in 1/256: (o + 1/2) * m / n - 1/2.
        int64_t centre = static_cast<int64_t>(((2ull * o + 1) * sourceLength * 256) / (2ull * outputLength)) - 128;
        if (centre <= 0) {
            result[o] = Tap{0, 0, 0};
        } else {
            unsigned first = static_cast<unsigned>(centre >> 8);
            if (first >= sourceLength - 1) {
                result[o] = Tap{sourceLength - 1, sourceLength - 1, 0};
            } else {
                result[o] = Tap{first, first + 1, static_cast<unsigned>(centre & 0xFF)};
            }
        }
    }
    return result;
}

uint32_t ScaleFilter::samplePremultiplied(const uint32_t* row0, const uint32_t* row1, const Tap& x, unsigned yWeight) {
    uint32_t p00[4], p01[4], p10[4], p11[4];
    premultiplied(row0[x.first], p00);
    premultiplied(row0[x.second], p01);
    premultiplied(row1[x.first], p10);
    premultiplied(row1[x.second], p11);
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c) {
        uint32_t top = p00[c] * (256 - x.weight) + p01[c] * x.weight;
        uint32_t bottom = p10[c] * (256 - x.weight) + p11[c] * x.weight;
        uint32_t value = (top * (256 - yWeight) + bottom * yWeight + 32768) >> 16;
        out |= std::min(value, 255u) << (24 - 8 * c);
    }
    return out;
}

uint32_t ScaleFilter::unpremultiply(uint32_t premultiplied) {
    uint32_t a = premultiplied >> 24;
    if (a == 0) return 0;
    uint32_t out = a << 24;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t c = (premultiplied >> shift) & 0xFF;
        out |= std::min(255u, (c * 255 + a / 2) / a) << shift;
    }
    return out;
}
