// hal::CursorStyle: how the text cursor is drawn: its kind, its size in pixels, the corner of the
// glyph box it hangs from with an offset, its colour, and for a bitmap cursor the bits (one a
// pixel, rows packed without padding; not owned). The default style is no cursor.
#ifndef HAL_CURSORSTYLE_H
#define HAL_CURSORSTYLE_H

#include "hal/TextEnumerations.h"
#include "hal/zaze/ColourData.h"
#include "utilities/UPoint.h"

namespace hal {

class CursorStyle {
public:
    CursorStyle()
        : type(cursor_none), width(0), height(0), corner(corner_bottom_left), offset(0, 0), colour(0), bitmap(nullptr) {}
    CursorStyle(CursorType type_, unsigned char width_, unsigned char height_, Corner corner_, const UPoint& offset_,
                const zaze::ColourData& colour_, unsigned char* bitmap_)
        : type(type_), width(width_), height(height_), corner(corner_), offset(offset_), colour(colour_),
          bitmap(bitmap_) {}

    CursorType type;
    unsigned char width;
    unsigned char height;
    Corner corner;
    UPoint offset;
    zaze::ColourData colour;
    unsigned char* bitmap;
};

}  // namespace hal

#endif
