/*
 * Clips the hole to the redrawn area, so pixels outside that area stay untouched.
 */
#include "hal/VideoSurface.h"

#include "hal/AnyDrawContext.h"

namespace hal {

void VideoSurface::execute(AnyDrawContext& context, const URect& area) {
    if (area.IsEmpty() || !isSurfaceVisibleInRect(*this, area)) return;
    URect hole = getBounds();
    hole.IntersectWith(area);
    // Blending a transparent colour would leave the old pixels in place, so the fill has to
    // overwrite them.
    context.fillRegionNoBlending(hole, context.getColourAPI().getTransparentColour());
}

}  // namespace hal
