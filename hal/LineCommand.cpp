/*
 * Records a line as a drawing command and draws it when the command is executed. The constructor
 * works out the bounds from both points, and doExecute hands the stored pen and points to walkLine
 * with the parent's top left corner as origin.
 */
#include "hal/LineCommand.h"

#include "hal/LinePoint.h"
#include "hal/RasterGeometry.h"

#include <new>

namespace hal {

namespace {

URect lineBounds(const UPoint& from, const UPoint& to, int width) {
    UPoint points[2] = {from, to};
    URect bounds;
    Range(bounds, points, 2);
    // The pen's thickness reaches outside the box of the two points.
    bounds.Grow(width);
    return bounds;
}

}  // namespace

LineCommand::LineCommand(const Pen& pen, const UPoint& from, const UPoint& to)
    : DrawCommand(lineBounds(from, to, pen.getWidth())), m_pen(pen), m_from(from), m_to(to) {}

bool LineCommand::drawLine(AnySurface& surface, const Pen& pen, const UPoint& from, const UPoint& to) {
    return addCommandToSurface(surface, new (std::nothrow) LineCommand(pen, from, to));
}

void LineCommand::walkLine(AnyDrawContext& context, const UPoint& origin, const UPoint& from, const UPoint& to,
                           unsigned width, const zaze::ColourData& colour, const URect& clip) {
    if (width == 0) return;
    LinePoint walk(from, to);
    // Stepping comes before plotting, so each point is passed on with the direction returned by
    // the step that reached it.
    for (Direction d = walk.Step(); d != DIRECTION_FINISHED; d = walk.Step())
        context.plotStepPoint(origin, width, colour, StepPoint(walk.x(), walk.y(), d), clip, false);
}

bool LineCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    walkLine(context, parent.TopLeft(), m_from, m_to, m_pen.getWidth(), m_pen.lineColour(), clip);
    return true;
}

}  // namespace hal
