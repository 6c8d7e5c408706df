// The operation flags of every blit (an unsigned bit set). The software blitters do exactly a
// copy (BLIT_COPY alone) or a palette conversion (BLIT_CONVERT_CLUT8 alone); any other set is
// left to the platform's OSD surface.
#ifndef HAL_ZAZE_BLITFLAGS_H
#define HAL_ZAZE_BLITFLAGS_H

namespace zaze {

enum BlitFlags : unsigned {
    BLIT_COPY = 1,           // a copy in the same colour model
    BLIT_CONVERT_CLUT8 = 2,  // colour conversion from a CLUT8 source
    BLIT_BLEND_ALPHA = 4,    // blend with a constant alpha value
    BLIT_SCALE = 8           // scale to a given destination size
};

}  // namespace zaze

#endif
