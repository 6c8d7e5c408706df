/*
 * Resizes pictures by mixing, for each target pixel, the four source pixels around its position.
 * One template serves both pixel sizes; convert checks the two images, picks the instance by pixel
 * size and turns a false result into the memory error. Column positions are worked out once per
 * call and reused for every row, while each row's position is found as the row begins. All
 * arithmetic is in unsigned integers whose ranges are chosen to fit 32 bits.
 */
#include "hal/BilinearImageScaler.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace hal {

namespace {

// One entry of the column (or row) table: the two source indexes and their weights of 256.
struct Tap {
    uint32_t first;
    uint32_t second;
    uint32_t firstWeight;
    uint32_t secondWeight;
};

// The position is index x 256 x (source length - 1) / (target length - 1), worked out in 64 bits:
// in 32 the product wraps for pictures a few thousand pixels long and would point past the source.
Tap tapAt(uint32_t index, uint32_t sourceLength, uint32_t targetLength) {
    // Going from 3 pixels to 5, index 1 gives p = 1 x 256 x 2 / 4 = 128: source pixels 0 and 1 at
    // weight 128 each. A target of one pixel takes source pixel 0, which also avoids dividing by
    // 0.
    uint32_t p = targetLength <= 1 ? 0 : uint32_t(uint64_t(index) * 256u * (sourceLength - 1) / (targetLength - 1));
    uint32_t at = p / 256, fraction = p % 256;
    // On the last source pixel there is no right-hand neighbour, so the same index is repeated
    // with weight 0. In the 3 to 5 case index 4 gives p = 512, at = 2, and ends here.
    if (at + 1 >= sourceLength) return Tap{at, at, 256, 0};
    return Tap{at, at + 1, 256 - fraction, fraction};
}

// Pixels of Bits-bit channels, alpha the top one.
template <typename Pixel, unsigned Bits>
bool resample(const Pixel* source, uint32_t sourceWidth, uint32_t sourceHeight, uint32_t sourceRowlen, Pixel* target,
              uint32_t targetWidth, uint32_t targetHeight, uint32_t targetRowlen) {
    // An empty source counts as success and leaves the target untouched. Past this point both
    // source lengths are at least 1, so the length - 1 in tapAt cannot wrap.
    if (source == nullptr || target == nullptr || sourceWidth == 0 || sourceHeight == 0) return true;
    constexpr uint32_t mask = (1u << Bits) - 1;
    std::unique_ptr<Tap[]> columns(new (std::nothrow) Tap[targetWidth == 0 ? 1 : targetWidth]);
    if (!columns) return false;
    for (uint32_t i = 0; i < targetWidth; ++i) columns[i] = tapAt(i, sourceWidth, targetWidth);
    const unsigned char* sourceBytes = reinterpret_cast<const unsigned char*>(source);
    unsigned char* targetBytes = reinterpret_cast<unsigned char*>(target);
    for (uint32_t j = 0; j < targetHeight; ++j) {
        Tap row = tapAt(j, sourceHeight, targetHeight);
        const Pixel* top = reinterpret_cast<const Pixel*>(sourceBytes + size_t(row.first) * sourceRowlen);
        const Pixel* bottom = reinterpret_cast<const Pixel*>(sourceBytes + size_t(row.second) * sourceRowlen);
        Pixel* out = reinterpret_cast<Pixel*>(targetBytes + size_t(j) * targetRowlen);
        for (uint32_t i = 0; i < targetWidth; ++i) {
            const Tap& column = columns[i];
            const uint32_t pixels[4] = {top[column.first], top[column.second], bottom[column.first], bottom[column.second]};
            // Each pair of weights adds up to 256, so these four add up to 65536.
            const uint32_t weights[4] = {column.firstWeight * row.firstWeight, column.secondWeight * row.firstWeight,
                                         column.firstWeight * row.secondWeight, column.secondWeight * row.secondWeight};
            uint32_t w[4];
            uint32_t sum = 0;
            for (int k = 0; k < 4; ++k) {
                // Alpha is the top channel, so the shift alone isolates it. The sum is the mixed
                // alpha x 65536, at most 255 x 65536.
                w[k] = weights[k] * (pixels[k] >> (3 * Bits));
                sum += w[k];
            }
            // The mixed alpha is below 1 here. Leaving early also keeps a sum of 0 from becoming
            // the divisor below.
            if (sum < 65536) {
                out[i] = 0;
                continue;
            }
            uint32_t value = (sum / 65536) << (3 * Bits);
            for (unsigned channel = 0; channel < 3; ++channel) {
                unsigned shift = channel * Bits;
                uint32_t total = 0;
                // The total is at most 65536 x 255 x 255 = 4261478400, which just fits 32 bits;
                // channels wider than 8 bits would not. Opaque red 255 beside a transparent pixel,
                // half and half, gives alpha 127 but still red 255, because the transparent one
                // has w = 0.
                for (int k = 0; k < 4; ++k) total += w[k] * ((pixels[k] >> shift) & mask);
                value |= (total / sum) << shift;
            }
            out[i] = static_cast<Pixel>(value);
        }
    }
    return true;
}

}  // namespace

bool resample_bilinear_32(const unsigned int* source, unsigned int sourceWidth, unsigned int sourceHeight,
                          unsigned int sourceRowlen, unsigned int* target, unsigned int targetWidth,
                          unsigned int targetHeight, unsigned int targetRowlen) {
    return resample<unsigned int, 8>(source, sourceWidth, sourceHeight, sourceRowlen, target, targetWidth, targetHeight,
                                     targetRowlen);
}

bool resample_bilinear_16(const unsigned short* source, unsigned int sourceWidth, unsigned int sourceHeight,
                          unsigned int sourceRowlen, unsigned short* target, unsigned int targetWidth,
                          unsigned int targetHeight, unsigned int targetRowlen) {
    // An odd source row length is rounded down, 101 to 100, so that rows of 2-byte pixels start an
    // even number of bytes apart.
    return resample<unsigned short, 4>(source, sourceWidth, sourceHeight, sourceRowlen & ~1u, target, targetWidth,
                                       targetHeight, targetRowlen);
}

int BilinearImageScaler::convert(AnyMutableImage&) { return error(NotSupported); }

int BilinearImageScaler::convert(const AnyImage& source, AnyMutableImage& target) {
    if (!source.isValid()) return error(InvalidSource);
    // The models must be equal because a single pixel layout is used for both reading and writing.
    if (!target.isValid() || target.colourModel() != source.colourModel()) return error(TargetNotCreated);
    unsigned pixelSize = source.colourModel().pixelSize();
    bool made = false;
    if (pixelSize == 4) {
        made = resample_bilinear_32(reinterpret_cast<const unsigned int*>(source.getPixels(0, 0)), unsigned(source.width()),
                                    unsigned(source.height()), unsigned(source.rowlen()),
                                    reinterpret_cast<unsigned int*>(target.writePixels(0, 0)), unsigned(target.width()),
                                    unsigned(target.height()), unsigned(target.rowlen()));
    } else if (pixelSize == 2) {
        made = resample_bilinear_16(reinterpret_cast<const unsigned short*>(source.getPixels(0, 0)),
                                    unsigned(source.width()), unsigned(source.height()), unsigned(source.rowlen()),
                                    reinterpret_cast<unsigned short*>(target.writePixels(0, 0)), unsigned(target.width()),
                                    unsigned(target.height()), unsigned(target.rowlen()));
    } else {
        return error(NotSupported);
    }
    return made ? Done : error(NoMemory);
}

}  // namespace hal
