// The row loops of the software fillers: one value written over a rectangle of pixels (one run
// when the rows follow each other without a gap), and one colour blended over a rectangle. Width
// and height are in pixels, the pitch in bytes.
#ifndef HAL_ZAZE_PIXELROWS_H
#define HAL_ZAZE_PIXELROWS_H

#include "hal/zaze/ChannelBlend.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zaze {

// Sets count pixels from first to the value: a first stretch pixel by pixel, then copied onward in
// doubling blocks, which runs at the speed of a memory copy.
template <typename Pixel>
void fillPixels(Pixel* first, size_t count, Pixel value) {
    size_t done = count < 64 ? count : 64;
    std::fill_n(first, done, value);
    while (done < count) {
        size_t n = std::min(done, count - done);
        std::memcpy(first + done, first, n * sizeof(Pixel));
        done += n;
    }
}

// Sets every pixel of a rectangle of 1, 2 or 4 bytes a pixel to the value (its low bytes) by
// pixman's fill where that is the faster: rows that follow each other without a gap, 65,536
// pixels or more, on 4-byte boundaries; false, nothing written, otherwise.
bool fillWithPixman(void* address, unsigned width, unsigned height, unsigned pitch, unsigned pixelBytes, uint32_t value);

// Sets every pixel of the rectangle to the value: by pixman where that is the faster, else one
// run when the rows follow each other without a gap, otherwise the first row filled and copied
// into the others. False when a row is longer than the pitch.
template <typename Pixel>
bool fillRows(void* address, unsigned width, unsigned height, unsigned pitch, Pixel value) {
    size_t rowBytes = size_t(width) * sizeof(Pixel);
    if (rowBytes > pitch) return false;
    if (width == 0 || height == 0) return true;
    if (fillWithPixman(address, width, height, pitch, sizeof(Pixel), value)) return true;
    unsigned char* row = static_cast<unsigned char*>(address);
    if (rowBytes == pitch) {
        fillPixels(reinterpret_cast<Pixel*>(row), size_t(width) * height, value);
        return true;
    }
    fillPixels(reinterpret_cast<Pixel*>(row), width, value);
    for (unsigned y = 1; y < height; ++y) std::memcpy(row + size_t(y) * pitch, row, rowBytes);
    return true;
}

// Blends the colour over every pixel; a pixel equal to the one before it takes the same result.
template <unsigned Bits, typename Pixel>
void blendRows(void* address, unsigned width, unsigned height, unsigned pitch, uint32_t colour) {
    unsigned char* row = static_cast<unsigned char*>(address);
    for (unsigned y = 0; y < height; ++y, row += pitch) {
        Pixel* pixel = reinterpret_cast<Pixel*>(row);
        Pixel last = 0;
        Pixel lastResult = static_cast<Pixel>(ChannelBlend<Bits>::blend(colour, 0));
        for (unsigned x = 0; x < width; ++x) {
            if (pixel[x] != last) {
                last = pixel[x];
                lastResult = static_cast<Pixel>(ChannelBlend<Bits>::blend(colour, last));
            }
            pixel[x] = lastResult;
        }
    }
}

// Writes, for every CLUT8 source pixel, the table entry of its index.
template <typename Pixel>
void convertClut8Rows(const Pixel (&table)[256], void* destination, unsigned destinationPitch, const void* source,
                      unsigned sourcePitch, unsigned width, unsigned height) {
    unsigned char* out = static_cast<unsigned char*>(destination);
    const unsigned char* in = static_cast<const unsigned char*>(source);
    for (unsigned y = 0; y < height; ++y, out += destinationPitch, in += sourcePitch) {
        Pixel* pixel = reinterpret_cast<Pixel*>(out);
        for (unsigned x = 0; x < width; ++x) pixel[x] = table[in[x]];
    }
}

}  // namespace zaze

#endif
