// ScaleFilter: the sampling of a picture scaled through a scaler's filters (the 2D engine's filtered
// copy, with which the OSD reaches the SD display as that display's filters say), one axis at a
// time: filter 1 takes the nearest
// source pixel at the output pixel's centre, filter 2 weighs the two source pixels around it
// (bilinear), on premultiplied colour so that transparent pixels lend no colour to their
// neighbours. Weights are in 1/256; results round to nearest.
#ifndef PLATFORM_CHIP_SCALEFILTER_H
#define PLATFORM_CHIP_SCALEFILTER_H

#include <cstdint>
#include <vector>

class ScaleFilter {
public:
    // The source pixels an output coordinate reads and the weight of the second (0 to 256).
    struct Tap {
        unsigned first;
        unsigned second;
        unsigned weight;
    };

    // The taps of `outputLength` output coordinates over `sourceLength` source ones (both > 0).
    static std::vector<Tap> taps(unsigned outputLength, unsigned sourceLength, unsigned filter);

    // The premultiplied A8R8G8B8 colour at taps x (of the rows) and y (rows row0 and row1 are its
    // first and second source rows) of non-premultiplied A8R8G8B8 rows.
    static uint32_t samplePremultiplied(const uint32_t* row0, const uint32_t* row1, const Tap& x, unsigned yWeight);
    // A premultiplied colour back to a non-premultiplied one.
    static uint32_t unpremultiply(uint32_t premultiplied);
};

#endif
