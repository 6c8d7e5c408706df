// hal::ArcCommand: part of an ellipse's outline from the start angle through the extent, drawn
// with the thick pen of the pen width in the line colour: the whole pen square at the first and
// the last point, the uncovered edge at every point between.
#ifndef HAL_ARCCOMMAND_H
#define HAL_ARCCOMMAND_H

#include "hal/EllipticalArcCommand.h"

namespace hal {

class ArcCommand : public EllipticalArcCommand {
public:
    ArcCommand(const Pen& pen, int x, int y, int width, int height, int rightLimit, int bottomLimit, unsigned short start,
               unsigned short extent)
        : EllipticalArcCommand(pen, x, y, width, height, rightLimit, bottomLimit, start, extent) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;
};

}  // namespace hal

#endif
