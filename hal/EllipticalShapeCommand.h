// hal::EllipticalShapeCommand: what the circle, ellipse, sector and arc commands share: a pen, the
// centre (relative to the surface) and the two radii, and their bounds: the box around the centre
// of half-sizes radius + pen width, limited to 0 on the left and top and to the surface's width
// and height on the right and bottom.
#ifndef HAL_ELLIPTICALSHAPECOMMAND_H
#define HAL_ELLIPTICALSHAPECOMMAND_H

#include "hal/AnyDrawContext.h"
#include "hal/AnySurface.h"
#include "hal/DrawCommand.h"
#include "hal/Pen.h"

namespace hal {

class EllipticalShapeCommand : public DrawCommand {
public:
    EllipticalShapeCommand(const Pen& pen, int x, int y, int rx, int ry, int rightLimit, int bottomLimit);

    const Pen& pen() const { return m_pen; }
    int rx() const { return m_rx; }
    int ry() const { return m_ry; }

protected:
    // The centre moved by the parent's top-left corner.
    UPoint centre(const URect& parent) const { return UPoint(parent.left + m_x, parent.top + m_y); }

private:
    Pen m_pen;
    int m_x;
    int m_y;
    int m_rx;
    int m_ry;
};

}  // namespace hal

#endif
