/*
 * Blends a shadow as one moved rectangle or as two edge strips. The constructor settles the
 * position through the base class's bounds, and doExecute() replaces the base drawing, taking only
 * the line colour from the pen.
 */
#include "hal/RectDropShadowCommand.h"

#include <new>

namespace hal {

namespace {

// Only an outside shadow is moved; an inner one keeps the rectangle's own bounds.
URect shadowBounds(const URect& rect, int offset, bool outside) {
    URect bounds = rect;
    if (outside) bounds.Offset(UPoint(offset, offset));
    return bounds;
}

void blendWithin(AnyDrawContext& context, URect rect, const URect& clip, const zaze::ColourData& colour) {
    rect.IntersectWith(clip);
    if (!rect.IsEmpty()) context.fillRegion(rect, colour, true);
}

}  // namespace

RectDropShadowCommand::RectDropShadowCommand(const URect& rect, int offset, bool outside, const zaze::ColourData& colour)
    : RectCommand(shadowPen(colour), shadowBounds(rect, offset, outside)), m_offset(offset), m_outside(outside) {}

bool RectDropShadowCommand::drawRectDropShadow(AnySurface& surface, const URect& rect, int offset, bool outside,
                                               const zaze::ColourData& colour) {
    return addCommandToSurface(surface, new (std::nothrow) RectDropShadowCommand(rect, offset, outside, colour));
}

bool RectDropShadowCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    const zaze::ColourData& colour = pen().lineColour();
    // For an outside shadow this already includes the offset, so it must not be added again.
    URect drawn = absolute(parent);
    if (m_outside) {
        blendWithin(context, drawn, clip, colour);
        return true;
    }
    int o = m_offset;
    // The top strip starts o pixels in because the left strip covers the corner; blending it twice
    // would darken it. At 100 by 50 with offset 4, the strips are 96 by 4 and 4 by 50.
    blendWithin(context, URect(drawn.top, drawn.left + o, drawn.top + o, drawn.right), clip, colour);
    blendWithin(context, URect(drawn.top, drawn.left, drawn.bottom, drawn.left + o), clip, colour);
    return true;
}

}  // namespace hal
