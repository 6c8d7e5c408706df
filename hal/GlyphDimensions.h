// hal::GlyphDimensions: one glyph's box relative to the pen point (also a whole font's extremes):
// the first row and column, the row and column just past the last, the horizontal advance, and
// for bitmap fonts the offset of the glyph's bitmap in the font's glyph data.
#ifndef HAL_GLYPHDIMENSIONS_H
#define HAL_GLYPHDIMENSIONS_H

#include <cstdint>

namespace hal {

struct GlyphDimensions {
    int8_t top;
    int8_t left;
    int8_t bottom;
    int8_t right;
    int8_t advance;
    uint32_t dataOffset;
};

}  // namespace hal

#endif
