// hal::EllipseCommand: a whole ellipse with radii (width + 1) / 2 and (height + 1) / 2: an outline
// of the pen width in the line colour (in the fill colour for width 0) and the interior filled row
// by row in the fill colour, whatever the pen's filled flag, from one quadrant's midpoint walk
// mirrored into the other three.
#ifndef HAL_ELLIPSECOMMAND_H
#define HAL_ELLIPSECOMMAND_H

#include "hal/EllipticalShapeCommand.h"

namespace hal {

class EllipseCommand : public EllipticalShapeCommand {
public:
    EllipseCommand(const Pen& pen, int x, int y, int width, int height, int rightLimit, int bottomLimit)
        : EllipticalShapeCommand(pen, x, y, (width + 1) / 2, (height + 1) / 2, rightLimit, bottomLimit) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;
};

}  // namespace hal

#endif
