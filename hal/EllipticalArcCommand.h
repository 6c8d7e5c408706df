// hal::EllipticalArcCommand: what the sector and arc commands share: an elliptical shape with a
// start angle and an extent in 64ths of a degree, counter-clockwise from the positive x axis, and
// the walk of one stored quarter of the ellipse through every quadrant from the start angle's to
// the end angle's (forwards in odd quadrants, backwards in even ones). An extent above a full
// turn is taken as a full turn: the shape is the same, and the sector's outline list is sized for
// one turn.
#ifndef HAL_ELLIPTICALARCCOMMAND_H
#define HAL_ELLIPTICALARCCOMMAND_H

#include "hal/EllipticalShapeCommand.h"
#include "hal/StepPoint.h"

#include <functional>

namespace hal {

class EllipticalArcCommand : public EllipticalShapeCommand {
public:
    EllipticalArcCommand(const Pen& pen, int x, int y, int width, int height, int rightLimit, int bottomLimit,
                         unsigned short start, unsigned short extent);

    unsigned short start() const { return m_start; }
    unsigned short extent() const { return m_extent; }

protected:
    enum Crossing { BEFORE_START, FIRST_AT_START, BETWEEN, FIRST_AT_END };
    // Calls visit for every point of the quadrant walk, in screen offsets from the centre, from
    // the first point that crosses the start angle to the first that crosses the end angle, each
    // with where it lies; stops when visit returns false. Nothing when the start is not crossed
    // within its quadrant or the stored quarter cannot be allocated.
    void walkQuadrants(const std::function<bool(const StepPoint&, Crossing)>& visit) const;

private:
    unsigned short m_start;
    unsigned short m_extent;
};

}  // namespace hal

#endif
