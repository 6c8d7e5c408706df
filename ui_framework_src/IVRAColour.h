// IVRAColour: a direct colour of the UI's drawing calls: alpha, red, green and blue, the order of
// zaze::Colour.
#ifndef UI_FRAMEWORK_SRC_IVRACOLOUR_H
#define UI_FRAMEWORK_SRC_IVRACOLOUR_H

#include <cstdint>

struct IVRAColour {
    IVRAColour() : alpha(0), red(0), green(0), blue(0) {}
    IVRAColour(uint8_t a, uint8_t r, uint8_t g, uint8_t b) : alpha(a), red(r), green(g), blue(b) {}

    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

#endif
