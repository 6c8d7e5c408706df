// hal::RectCommand: a rectangle drawn with a pen: filled with the fill colour when the pen is
// filled, and a border of the pen width in the line colour inside the rectangle (none for width
// 0, or when a filled pen's line colour is its fill colour). It is also the base of the rounded,
// bevelled and shadow rectangles and holds the two rounded-rectangle rasterisers they share.
#ifndef HAL_RECTCOMMAND_H
#define HAL_RECTCOMMAND_H

#include "hal/AnyDrawContext.h"
#include "hal/AnySurface.h"
#include "hal/DrawCommand.h"
#include "hal/Pen.h"

namespace hal {

class RectCommand : public DrawCommand {
public:
    RectCommand(const Pen& pen, const URect& rect) : DrawCommand(rect), m_pen(pen) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;
    const Pen& pen() const { return m_pen; }

    static bool drawRect(AnySurface& surface, const Pen& pen, const URect& rect);

    // A filled rectangle of one colour with corners of the radius (limited to 0 to half the
    // height), walked with the midpoint circle walk; every span clipped.
    static void executePlainRoundedRect(AnyDrawContext& context, const zaze::ColourData& colour, int radius,
                                        const URect& rect, const URect& clip, bool blend);
    // A ring of the pen width around an interior in the pen's fill colour, with rounded corners,
    // plain in the line colour or bevelled (raised: light top and left, dark bottom and right;
    // sunken the other way round).
    static void executeBorderedRoundedRect(AnyDrawContext& context, const Pen& pen, int radius, const URect& rect,
                                           const URect& clip, bool bevelled, bool raised);
    // The light and dark colours of a bevel in the line colour: 13/10 lighter and 7/12 darker.
    static void bevelColours(const AnyColourAPI& api, const zaze::ColourData& line, bool raised, zaze::ColourData& a,
                             zaze::ColourData& b);

private:
    Pen m_pen;
};

// The ring spans of a bordered rounded rectangle for one point of the outer corner walk
// (ox, oy) and the matching point of the inner walk (ix, iy); a and b are the bevel colours.
void plotRoundedRectanglePoints(AnyDrawContext& context, const Pen& pen, const URect& rect, int radius, int ox, int oy,
                                int ix, int iy, const URect& clip, bool bevelled, const zaze::ColourData& a,
                                const zaze::ColourData& b);

}  // namespace hal

#endif
