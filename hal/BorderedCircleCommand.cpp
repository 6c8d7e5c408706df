/*
 * Paints a filled ring by walking an outer and an inner circle together and mirroring each row of
 * the walk onto two rows and two columns. The central rectangle left when the walk ends is filled
 * in one call.
 */
#include "hal/BorderedCircleCommand.h"

#include "hal/CirclePoint.h"

#include <algorithm>
#include <initializer_list>

namespace hal {

bool BorderedCircleCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    int radius = rx();
    int w = pen().getWidth();
    bool evenWidth = w >= 2 && w % 2 == 0;
    // An even width has no middle pixel, so e takes one pixel off the right and bottom sides.
    // Radius 10 gives outer 12 and inner 9 for width 4, outer 11 and inner 9 for width 3.
    int e = evenWidth ? 1 : 0;
    int outerRadius = radius + w / 2;
    int innerRadius = w == 1 ? radius - 1 : radius - w / 2 + e;
    if (outerRadius <= 0) return true;
    UPoint c = centre(parent);
    const zaze::ColourData& line = pen().lineColour();
    const zaze::ColourData& fill = pen().fillColour();
    CirclePoint outer(outerRadius, true);
    CirclePoint inner(std::max(innerRadius, 0), true);
    for (;;) {
        if (outer.Step() == DIRECTION_FINISHED) break;
        while (outer.isNextStepEast()) outer.Step();
        // Brings the inner circle to the outer one's row. While the outer circle is still beyond
        // the inner one's first row, iy differs from oy and the whole run is ring.
        while (outer.y() < inner.y()) {
            if (inner.Step() == DIRECTION_FINISHED) break;
        }
        if (!(inner.x() < outer.x())) break;
        int ox = outer.x(), oy = outer.y(), ix = inner.x(), iy = inner.y();
        int rows[2] = {c.y + oy - e, c.y - oy};
        int columns[2] = {c.x + oy - e, c.x - oy};
        // The three runs meet without gap or overlap: ox = 5, ix = 3, e = 0 give 3 + 5 + 3 = 11 =
        // 2 x 5 + 1 pixels.
        if (iy == oy && ix > 0) {
            int s = ox - ix + 1;
            int n = 2 * ix - e - 1;
            for (int y : rows) {
                context.plotAcross(c.x - ox, y, s, line, clip, false);
                context.plotAcross(c.x - ix + 1, y, n, fill, clip, false);
                context.plotAcross(c.x + ix - e, y, s, line, clip, false);
            }
            for (int x : columns) {
                context.plotDown(x, c.y - ox, s, line, clip, false);
                context.plotDown(x, c.y - ix + 1, n, fill, clip, false);
                context.plotDown(x, c.y + ix - e, s, line, clip, false);
            }
        } else {
            int length = 2 * ox + 1 - e;
            for (int y : rows) context.plotAcross(c.x - ox, y, length, line, clip, false);
            for (int x : columns) context.plotDown(x, c.y - ox, length, line, clip, false);
        }
    }
    int ox = outer.x(), oy = outer.y();
    URect interior(UPoint(c.x - ox, c.y - oy), UPoint(c.x + ox + 1 - e, c.y + oy + 1 - e));
    interior.IntersectWith(clip);
    if (!interior.IsEmpty()) context.fillRegion(interior, fill, false);
    return true;
}

}  // namespace hal
