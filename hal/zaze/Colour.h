// zaze::Colour: a colour as four 8-bit components in the order alpha, red, green, blue (the byte
// order of the palettes the OSD takes). Alpha 255 is opaque, 0 fully transparent; the default
// colour is transparent black.
#ifndef HAL_ZAZE_COLOUR_H
#define HAL_ZAZE_COLOUR_H

#include <cstdint>

namespace zaze {

class Colour {
public:
    Colour() : alpha(0), red(0), green(0), blue(0) {}
    Colour(uint8_t a, uint8_t r, uint8_t g, uint8_t b) : alpha(a), red(r), green(g), blue(b) {}

    bool operator==(const Colour& other) const {
        return alpha == other.alpha && red == other.red && green == other.green && blue == other.blue;
    }
    bool operator!=(const Colour& other) const { return !(*this == other); }

    // Alpha is not 255.
    bool isTranslucent() const { return alpha != 255; }
    // Alpha is 0.
    bool isTransparent() const { return alpha == 0; }

    uint8_t alpha;
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

}  // namespace zaze

#endif
