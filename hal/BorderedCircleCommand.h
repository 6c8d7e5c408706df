// hal::BorderedCircleCommand: a ring of the pen width in the line colour around a disc in the fill
// colour, the outer and inner circles walked together along their octant (with the diagonal
// flag), each pair of points giving the ring's runs on four rows and four columns.
#ifndef HAL_BORDEREDCIRCLECOMMAND_H
#define HAL_BORDEREDCIRCLECOMMAND_H

#include "hal/EllipticalShapeCommand.h"

namespace hal {

class BorderedCircleCommand : public EllipticalShapeCommand {
public:
    BorderedCircleCommand(const Pen& pen, int x, int y, int diameter, int rightLimit, int bottomLimit)
        : EllipticalShapeCommand(pen, x, y, (diameter + 1) / 2, (diameter + 1) / 2, rightLimit, bottomLimit) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;
};

}  // namespace hal

#endif
