// DecodedJPEG: a picture of 32-bit ARGB words (rows back to back) in a buffer it does not own,
// with a region (upper-left and lower-right corners) that the zoom works on.
#ifndef MEDIA_DECODEDJPEG_H
#define MEDIA_DECODEDJPEG_H

#include <cstdint>

struct DecodedJPEG {
    unsigned width = 0;
    unsigned height = 0;
    unsigned regionLeft = 0;
    unsigned regionTop = 0;
    unsigned regionRight = 0;
    unsigned regionBottom = 0;
    uint32_t* pixels = nullptr;
    unsigned capacity = 0;  // bytes

    // False for a null buffer or no capacity.
    bool initialise(uint32_t* buffer, unsigned bytes) {
        if (buffer == nullptr || bytes == 0) return false;
        pixels = buffer;
        capacity = bytes;
        width = height = 0;
        return true;
    }
    // Pixels the buffer holds.
    uint64_t capacityPixels() const { return capacity / 4; }
    bool fits(uint64_t w, uint64_t h) const { return w * h <= capacityPixels(); }
};

#endif
