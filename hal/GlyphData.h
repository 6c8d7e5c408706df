// hal::GlyphData: one glyph as a font hands it out for drawing: its box, the bitmap (coverage
// bytes or bits, see hal::AnyBitmapFont::isGreyScale) with its row pitch in bytes (0 for the
// packed rows of bitmap fonts), and the handle of the cache entry that keeps a FreeType glyph's
// bitmap alive until hal::AnyBitmapFont::releaseGlyphData.
#ifndef HAL_GLYPHDATA_H
#define HAL_GLYPHDATA_H

#include "hal/GlyphDimensions.h"

namespace hal {

struct GlyphData {
    GlyphDimensions dimensions;
    int pitch;
    const unsigned char* bitmap;
    void* handle;
};

}  // namespace hal

#endif
