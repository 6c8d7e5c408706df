// hal::RectDropShadowCommand: the shadow of a rectangle in a shadow colour, always blended: with
// the outside flag the rectangle moved right and down by the offset, filled; without it an inner
// shadow along the top and left edges, offset pixels wide. The command's bounds are what it
// draws: an outside shadow's are the moved rectangle, so that its whole area is redrawn when it
// is added and whenever a redraw reaches any part of it.
#ifndef HAL_RECTDROPSHADOWCOMMAND_H
#define HAL_RECTDROPSHADOWCOMMAND_H

#include "hal/RectCommand.h"

namespace hal {

class RectDropShadowCommand : public RectCommand {
public:
    RectDropShadowCommand(const URect& rect, int offset, bool outside, const zaze::ColourData& colour);

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    static bool drawRectDropShadow(AnySurface& surface, const URect& rect, int offset, bool outside,
                                   const zaze::ColourData& colour);

    // The pen of both shadow commands: line colour the shadow colour, fill colour 0, width 1,
    // filled, line style 1.
    static Pen shadowPen(const zaze::ColourData& colour) { return Pen(colour, zaze::ColourData(0), 1, true, 1); }

private:
    int m_offset;
    bool m_outside;
};

}  // namespace hal

#endif
