/*
 * Paints the interior, four edge strips and two mitred corner squares, each limited to the part of
 * the rectangle inside the clip. The creator hands a new command to the surface; doExecute does
 * the painting.
 */
#include "hal/BevelledRectCommand.h"

#include <new>

namespace hal {

namespace {

void fillWithin(AnyDrawContext& context, URect rect, const URect& area, const zaze::ColourData& colour) {
    rect.IntersectWith(area);
    if (!rect.IsEmpty()) context.fillRegion(rect, colour, false);
}

}  // namespace

bool BevelledRectCommand::drawBevelledRect(AnySurface& surface, const Pen& pen, const URect& rect, int bevel,
                                           bool raised) {
    return addCommandToSurface(surface, new (std::nothrow) BevelledRectCommand(pen, rect, bevel, raised));
}

bool BevelledRectCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    URect R = absolute(parent);
    URect D = R;
    D.IntersectWith(clip);
    if (D.IsEmpty()) return true;
    int b = m_bevel;
    zaze::ColourData A, B;
    bevelColours(context.getColourAPI(), pen().lineColour(), m_raised, A, B);
    URect interior = R;
    interior.Grow(-b);
    fillWithin(context, interior, D, pen().fillColour());
    int L = R.left, T = R.top, right = R.right, bottom = R.bottom;
    // URect takes top, left, bottom, right. The top strip stops b short of the right edge and the
    // bottom one starts b in from the left, which leaves the two corner squares to the mitres.
    fillWithin(context, URect(T, L, T + b, right - b), D, A);
    fillWithin(context, URect(T + b, L, bottom - b, L + b), D, A);
    fillWithin(context, URect(bottom - b, L + b, bottom, right), D, B);
    fillWithin(context, URect(T + b, right - b, bottom - b, right), D, B);
    // The mitres: one-pixel columns split along the diagonal.
    for (int i = 0; i < b; ++i) {
        // With b = 3 the top-right columns hold 3, 2, 1 pixels of A above 0, 1, 2 of B, and the
        // bottom-left ones 2, 1, 0 of A above 1, 2, 3 of B.
        context.plotDown(right - b + i, T, b - i, A, D, false);
        context.plotDown(right - b + i, T + b - i, i, B, D, false);
        context.plotDown(L + i, bottom - b, b - 1 - i, A, D, false);
        context.plotDown(L + i, bottom - 1 - i, 1 + i, B, D, false);
    }
    return true;
}

}  // namespace hal
