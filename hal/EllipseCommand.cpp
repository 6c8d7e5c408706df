/*
 * Paints an ellipse from the steps of a single quadrant walk, mirroring each point left to right
 * and top to bottom. Steps with an east part add outline columns; steps with a south part add
 * outline rows and the fill between them.
 */
#include "hal/EllipseCommand.h"

#include "hal/EllipsePoint.h"

#include <initializer_list>

namespace hal {

bool EllipseCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    int w = pen().getWidth();
    int h = w / 2;
    int k = w > 0 ? 1 : 0;
    int e = w % 2 == 0 ? 1 : 0;
    const zaze::ColourData& outline = w == 0 ? pen().fillColour() : pen().lineColour();
    const zaze::ColourData& fill = pen().fillColour();
    UPoint c = centre(parent);
    EllipsePoint walk(rx(), ry());
    for (Direction step = walk.Step(); step != DIRECTION_FINISHED; step = walk.Step()) {
        int x = walk.x(), y = walk.y();
        if (step == DIRECTION_START) {
            for (int i = 0; i < w; ++i) {
                context.plotAcross(c.x - h - k, c.y - y - h + i, w + 2 * k, outline, clip, false);
                context.plotAcross(c.x - h - k, c.y + y - h + i, w + 2 * k, outline, clip, false);
            }
            continue;
        }
        // The columns plotted at y = h already reach the centre row: with w 5 the upper one runs
        // from c.y - 4 to c.y and the lower one from c.y to c.y + 4.
        if (y < h) continue;
        if (step == DIRECTION_EAST || step == DIRECTION_SOUTH_EAST) {
            for (int column : {c.x + x + h + k - e, c.x - x - h - k}) {
                context.plotDown(column, c.y - y - h, w, outline, clip, false);
                context.plotDown(column, c.y + y - h, w, outline, clip, false);
            }
        }
        if (step == DIRECTION_SOUTH_EAST || step == DIRECTION_SOUTH) {
            for (int row : {c.y - y + h - e, c.y + y - h}) {
                context.plotAcross(c.x + x - h + k, row, w, outline, clip, false);
                context.plotAcross(c.x - x - h - k, row, w, outline, clip, false);
                // Fills exactly the gap between the two outline runs. With w 1 and x 10 they lie
                // at c.x - 11 and c.x + 11, and the fill is 21 pixels from c.x - 10.
                context.plotAcross(c.x - x + 1 + h - k - e, row, 2 * (x - h + k) - 1 + e, fill, clip, false);
            }
        }
    }
    return true;
}

}  // namespace hal
