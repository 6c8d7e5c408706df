/*
 * Draws the arc by plotting each step point as the quadrant walk delivers it, flagging those whose
 * crossing is not BETWEEN.
 */
#include "hal/ArcCommand.h"

namespace hal {

bool ArcCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    UPoint c = centre(parent);
    unsigned w = pen().getWidth();
    const zaze::ColourData& line = pen().lineColour();
    walkQuadrants([&](const StepPoint& point, Crossing crossing) {
        context.plotStepPoint(c, w, line, point, clip, crossing != BETWEEN);
        return true;
    });
    return true;
}

}  // namespace hal
