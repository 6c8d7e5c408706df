// hal::PlainCircleCommand: a filled disc in the fill colour of radius (diameter + 1) / 2 plus half
// the pen width, about its centre: rows cy - R to cy + R - 1, 2R pixels wide.
#ifndef HAL_PLAINCIRCLECOMMAND_H
#define HAL_PLAINCIRCLECOMMAND_H

#include "hal/EllipticalShapeCommand.h"

namespace hal {

class PlainCircleCommand : public EllipticalShapeCommand {
public:
    PlainCircleCommand(const Pen& pen, int x, int y, int diameter, int rightLimit, int bottomLimit)
        : EllipticalShapeCommand(pen, x, y, (diameter + 1) / 2, (diameter + 1) / 2, rightLimit, bottomLimit) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;
};

}  // namespace hal

#endif
