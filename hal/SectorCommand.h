// hal::SectorCommand: a pie slice of an ellipse: the two radii at the start and end angles and the
// rim between them are collected as an outline; the slice is filled row by row in the fill colour
// between the outline's crossings of each row, and every outline point gets a thick point of the
// pen width in the line colour. Radii of 1 are a single thick point.
#ifndef HAL_SECTORCOMMAND_H
#define HAL_SECTORCOMMAND_H

#include "hal/EllipticalArcCommand.h"

namespace hal {

class SectorCommand : public EllipticalArcCommand {
public:
    SectorCommand(const Pen& pen, int x, int y, int width, int height, int rightLimit, int bottomLimit,
                  unsigned short start, unsigned short extent)
        : EllipticalArcCommand(pen, x, y, width, height, rightLimit, bottomLimit, start, extent) {}

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;
};

}  // namespace hal

#endif
