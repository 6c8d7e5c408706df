// hal::LineCommand: a line between two points (relative to the surface) drawn with the thick pen
// of the pen width in the line colour along a Bresenham walk; width 0 draws nothing. Its bounds
// are the box of the two points grown by the width.
#ifndef HAL_LINECOMMAND_H
#define HAL_LINECOMMAND_H

#include "hal/AnyDrawContext.h"
#include "hal/AnySurface.h"
#include "hal/DrawCommand.h"
#include "hal/Pen.h"

namespace hal {

class LineCommand : public DrawCommand {
public:
    LineCommand(const Pen& pen, const UPoint& from, const UPoint& to);

    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    static bool drawLine(AnySurface& surface, const Pen& pen, const UPoint& from, const UPoint& to);
    // The pen the line is drawn with.
    const Pen& pen() const { return m_pen; }
    // The thick-pen walk from one point to the other, offsets from origin.
    static void walkLine(AnyDrawContext& context, const UPoint& origin, const UPoint& from, const UPoint& to,
                         unsigned width, const zaze::ColourData& colour, const URect& clip);

private:
    Pen m_pen;
    UPoint m_from;
    UPoint m_to;
};

}  // namespace hal

#endif
