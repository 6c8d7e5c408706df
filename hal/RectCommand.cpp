/*
 * Draws square-cornered rectangles directly and rounded ones from circle walks whose points are
 * mirrored to all four corners. The plain rasteriser emits whole rows and then one central band.
 * The bordered one moves an outer and an inner walk together, hands each pair of points to
 * plotRoundedRectanglePoints() for the ring, and fills the remaining interior last. Coordinates
 * are absolute here, and the four-number URect constructor takes top, left, bottom, right.
 */
#include "hal/RectCommand.h"

#include "hal/CirclePoint.h"

#include <algorithm>
#include <initializer_list>
#include <new>

namespace hal {

namespace {

// A radius of 15 in a rectangle 21 high becomes 10, so the top and bottom corners do not overlap.
// The width is not considered.
int limitedRadius(int radius, const URect& rect) { return std::min(std::max(radius, 0), rect.Height() / 2); }

// The rectangle is taken by value, so clipping it leaves the caller's copy unchanged.
void fillClipped(AnyDrawContext& context, URect rect, const URect& clip, const zaze::ColourData& colour, bool blend) {
    rect.IntersectWith(clip);
    if (!rect.IsEmpty()) context.fillRegion(rect, colour, blend);
}

// The same span on two rows.
void acrossTwice(AnyDrawContext& context, int y1, int y2, int x, int length, const zaze::ColourData& colour,
                 const URect& clip, bool blend) {
    context.plotAcross(x, y1, length, colour, clip, blend);
    context.plotAcross(x, y2, length, colour, clip, blend);
}

}  // namespace

bool RectCommand::drawRect(AnySurface& surface, const Pen& pen, const URect& rect) {
    return addCommandToSurface(surface, new (std::nothrow) RectCommand(pen, rect));
}

bool RectCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    URect rect = absolute(parent);
    URect area = rect;
    area.IntersectWith(clip);
    if (area.IsEmpty()) return true;
    if (m_pen.isFilled()) context.fillRegion(area, m_pen.fillColour(), false);
    int w = m_pen.getWidth();
    // With equal colours the fill has already painted the border's pixels.
    if ((m_pen.isFilled() && m_pen.lineColour() == m_pen.fillColour()) || w == 0) return true;
    const zaze::ColourData& line = m_pen.lineColour();
    // The strips are clipped to area, not just to clip, so a wide pen cannot paint outside the
    // rectangle. The top and bottom strips own the corners and the side strips fit between them:
    // at height 6 and width 2 they cover rows 0-1, 4-5 and 2-3.
    fillClipped(context, URect(rect.top, rect.left, rect.top + w, rect.right), area, line, false);
    fillClipped(context, URect(rect.bottom - w, rect.left, rect.bottom, rect.right), area, line, false);
    fillClipped(context, URect(rect.top + w, rect.left, rect.bottom - w, rect.left + w), area, line, false);
    fillClipped(context, URect(rect.top + w, rect.right - w, rect.bottom - w, rect.right), area, line, false);
    return true;
}

void RectCommand::bevelColours(const AnyColourAPI& api, const zaze::ColourData& line, bool raised, zaze::ColourData& a,
                               zaze::ColourData& b) {
    zaze::ColourData light = api.makeLighterColour(line, 13, 10);
    zaze::ColourData dark = api.makeDarkerColour(line, 7, 12);
    a = raised ? light : dark;
    b = raised ? dark : light;
}

void RectCommand::executePlainRoundedRect(AnyDrawContext& context, const zaze::ColourData& colour, int radius,
                                          const URect& rect, const URect& clip, bool blend) {
    int r = limitedRadius(radius, rect);
    int L = rect.left, T = rect.top, W = rect.Width(), H = rect.Height();
    CirclePoint walk(r, false);
    // The first step puts the walk on its starting point; the loop then looks one step ahead of
    // the point it draws.
    walk.Step();
    for (;;) {
        int x = walk.x(), y = walk.y();
        Direction step = walk.Step();
        if (step == DIRECTION_FINISHED) {
            if (x == y) acrossTwice(context, T + r - x, T + H - 1 - (r - x), L + r - x, W - 2 * (r - x), colour, clip, blend);
            break;
        }
        // A row is drawn only when the walk is about to leave it, when x is at its widest there.
        // For r = 10 at (6, 8) this draws the rows 2 from the top and bottom, inset by 4.
        if (isSouthwards(step))
            acrossTwice(context, T + r - y, T + H - 1 - (r - y), L + r - x, W - 2 * (r - x), colour, clip, blend);
        // The same point with x and y exchanged gives the flatter part of the corner: (6, 8) draws
        // the rows 4 from the top and bottom, inset by 2. The walk can therefore stop at the
        // diagonal.
        if (isEastwards(step))
            acrossTwice(context, T + r - x, T + H - 1 - (r - x), L + r - y, W - 2 * (r - y), colour, clip, blend);
        if (!(x < y)) break;
    }
    // The band leaves out rows T + r and T + H - 1 - r, which belong to the walk at x = 0, as
    // blending them again would change their colour. For height 20 and r = 5 it covers rows 6 to
    // 13.
    URect band(T + r + 1, L, T + H - r - 1, L + W);
    band.IntersectWith(clip);
    if (!band.IsEmpty()) context.fillRegion(band, colour, blend);
}

void RectCommand::executeBorderedRoundedRect(AnyDrawContext& context, const Pen& pen, int radius, const URect& rect,
                                             const URect& clip, bool bevelled, bool raised) {
    int r = limitedRadius(radius, rect);
    int w = pen.getWidth();
    // These get their values only for a bevel, and plotRoundedRectanglePoints() reads them only
    // then.
    zaze::ColourData a, b;
    if (bevelled) bevelColours(context.getColourAPI(), pen.lineColour(), raised, a, b);
    CirclePoint outer(r, true);
    // A pen wider than the radius gives an inner radius of 0.
    CirclePoint inner(std::max(r - w, 0), true);
    outer.Step();
    for (;;) {
        while (outer.isNextStepEast()) outer.Step();
        // The inner walk waits until the outer one has come down to its row, then follows it. Rows
        // above it belong wholly to the ring.
        while (outer.y() < inner.y()) {
            if (inner.Step() == DIRECTION_FINISHED) break;
        }
        if (!(inner.x() < outer.x())) break;
        plotRoundedRectanglePoints(context, pen, rect, r, outer.x(), outer.y(), inner.x(), inner.y(), clip, bevelled, a, b);
        if (outer.Step() == DIRECTION_FINISHED) break;
    }
    int L = rect.left, T = rect.top, W = rect.Width(), H = rect.Height();
    int ox = outer.x(), oy = outer.y();
    // The point where the outer walk stopped sets the inset, r - ox at the sides and r - oy at top
    // and bottom: for r = 10 and a stop at (7, 7), 3 pixels all round.
    URect interior(UPoint(L + r - ox, T + r - oy), UPoint(L + ox + W - r, T + oy + H - r));
    fillClipped(context, interior, clip, pen.fillColour(), false);
}

void plotRoundedRectanglePoints(AnyDrawContext& context, const Pen& pen, const URect& rect, int radius, int ox, int oy,
                                int ix, int iy, const URect& clip, bool bevelled, const zaze::ColourData& a,
                                const zaze::ColourData& b) {
    int r = radius;
    int L = rect.left, T = rect.top, W = rect.Width(), H = rect.Height();
    // Two ring runs and the middle add up to the full span, W - 2 * (r - ox). With W = 100, r =
    // 10, ox = 6 and ix = 2, t is 5 and mh is 82, together 92.
    int t = ox - ix + 1;
    int mh = W + 2 * (ix - r) - 2;
    int mv = H + 2 * (ix - r) - 2;
    int yt = T + r - oy, yb = T + H - 1 - (r - oy);
    int xl = L + r - oy, xr = L + W - 1 - (r - oy);
    int xs = L + r - ox, ys = T + r - ox;
    // Equal rows mean that the inner walk has reached this one, so its middle is interior;
    // otherwise the middle is still border.
    bool inside = oy == iy;
    const zaze::ColourData& line = pen.lineColour();
    const zaze::ColourData& fill = pen.fillColour();
    if (!bevelled) {
        const zaze::ColourData& middle = inside ? fill : line;
        for (int y : {yt, yb}) {
            context.plotAcross(xs, y, t, line, clip, false);
            context.plotAcross(xs + t, y, mh, middle, clip, false);
            context.plotAcross(xs + t + mh, y, t, line, clip, false);
        }
        for (int x : {xl, xr}) {
            // The vertical runs omit the outermost pixel at both ends: with t = 5 they are 4 long,
            // and the middle still starts at ys + t.
            context.plotDown(x, ys + 1, ox - ix, line, clip, false);
            context.plotDown(x, ys + t, mv, middle, clip, false);
            context.plotDown(x, ys + t + mv, ox - ix, line, clip, false);
        }
        return;
    }
    // Top and left in a, bottom and right in b; the middles in the fill colour within the
    // interior's rows.
    context.plotAcross(xs, yt, t, a, clip, false);
    context.plotAcross(xs + t, yt, mh, inside ? fill : a, clip, false);
    context.plotAcross(xs + t + mh, yt, t, a, clip, false);
    context.plotAcross(xs, yb, t, b, clip, false);
    context.plotAcross(xs + t, yb, mh, inside ? fill : b, clip, false);
    context.plotAcross(xs + t + mh, yb, t, b, clip, false);
    // The vertical runs come last, so where they share a pixel with a horizontal one, the left
    // side keeps a at the bottom and the right side keeps b at the top.
    context.plotDown(xl, ys, t, a, clip, false);
    context.plotDown(xl, ys + t, mv, inside ? fill : a, clip, false);
    context.plotDown(xl, ys + t + mv, t, a, clip, false);
    context.plotDown(xr, ys, t, b, clip, false);
    context.plotDown(xr, ys + t, mv, inside ? fill : b, clip, false);
    context.plotDown(xr, ys + t + mv, t, b, clip, false);
}

}  // namespace hal
