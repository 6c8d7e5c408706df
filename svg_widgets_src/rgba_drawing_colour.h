// rgba_drawing_colour: the colour of layouts and SVG drawing: red, green, blue, alpha (255
// opaque, 0 fully transparent). A colour that is "none" is (0, 0, 0, 0).
#ifndef SVG_WIDGETS_SRC_RGBA_DRAWING_COLOUR_H
#define SVG_WIDGETS_SRC_RGBA_DRAWING_COLOUR_H

#include <cstdint>

struct rgba_drawing_colour {
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t alpha = 0;

    rgba_drawing_colour() = default;
    rgba_drawing_colour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : red(r), green(g), blue(b), alpha(a) {}
    bool operator==(const rgba_drawing_colour& o) const {
        return red == o.red && green == o.green && blue == o.blue && alpha == o.alpha;
    }
    bool operator!=(const rgba_drawing_colour& o) const { return !(*this == o); }
};

#endif
