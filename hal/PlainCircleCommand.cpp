#include "hal/PlainCircleCommand.h"

#include "hal/CirclePoint.h"

namespace hal {

bool PlainCircleCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    int R = rx() + pen().getWidth() / 2;
    if (R <= 0) return true;
    UPoint c = centre(parent);
    const zaze::ColourData& fill = pen().fillColour();
    CirclePoint walk(R, false);
    walk.Step();
    // The step that ends the walk still fills the rows of the point before it: for a point on
    // the diagonal those are the rows no other step fills.
    for (;;) {
        int x = walk.x(), y = walk.y();
        Direction step = walk.Step();
        if (isSouthwards(step)) {
            context.plotAcross(c.x - x, c.y + y - 1, 2 * x, fill, clip, false);
            context.plotAcross(c.x - x, c.y - y, 2 * x, fill, clip, false);
        }
        context.plotAcross(c.x - y, c.y + x - 1, 2 * y, fill, clip, false);
        context.plotAcross(c.x - y, c.y - x, 2 * y, fill, clip, false);
        if (step == DIRECTION_FINISHED || !(x < y)) break;
    }
    return true;
}

}  // namespace hal
