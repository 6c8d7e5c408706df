// hal::PolygonCommand: a polygon or an open polyline (relative to the surface). A filled polygon
// is closed when its last point differs from its first and filled row by row in the fill colour
// (crossings of each row with the edges, rounded to the nearest pixel, paired left to right);
// then every edge between consecutive points is drawn as a line of the pen. The caller's points
// are copied by initialise(); bounds are their box grown by the pen width.
#ifndef HAL_POLYGONCOMMAND_H
#define HAL_POLYGONCOMMAND_H

#include "hal/AnyDrawContext.h"
#include "hal/AnySurface.h"
#include "hal/DrawCommand.h"
#include "hal/Pen.h"

#include <memory>

namespace hal {

class PolygonCommand : public DrawCommand {
public:
    PolygonCommand(const Pen& pen, const UPoint* points, int count, bool filled);

    // Copies the points (closing a filled polygon); false when the copy cannot be allocated.
    bool initialise() override;
    bool doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) override;

    static bool drawPolygon(AnySurface& surface, const Pen& pen, const UPoint* points, int count, bool filled);

    int pointCount() const { return m_count; }

private:
    Pen m_pen;
    const UPoint* m_callerPoints;
    std::unique_ptr<UPoint[]> m_points;
    int m_count;
    bool m_filled;
};

}  // namespace hal

#endif
