#include "hal/SectorCommand.h"

#include "hal/CrossPoints4.h"
#include "hal/LinePoint.h"
#include "hal/RasterGeometry.h"

#include <memory>
#include <new>

namespace hal {

namespace {

// The outline points and the crossings of each row (index ry + y) as the sector collects them.
class SectorOutline {
public:
    SectorOutline(int rx, int ry)
        : m_ry(ry), m_capacity(6 * (rx + ry) + 12), m_count(0), m_points(new (std::nothrow) StepPoint[m_capacity]),
          m_rows(new (std::nothrow) CrossPoints4[2 * ry + 1]) {}

    bool valid() const { return m_points && m_rows; }
    // Appends a point (none beyond the list's size) and, when asked, its x to its row.
    void add(int x, int y, bool cross) {
        if (m_count < m_capacity) m_points[m_count++] = StepPoint(x, y);
        if (cross && y >= -m_ry && y <= m_ry) m_rows[m_ry + y].add(x);
    }
    int count() const { return m_count; }
    const StepPoint& point(int i) const { return m_points[i]; }
    CrossPoints4& row(int index) { return m_rows[index]; }
    int rowCount() const { return 2 * m_ry + 1; }

private:
    int m_ry;
    int m_capacity;
    int m_count;
    std::unique_ptr<StepPoint[]> m_points;
    std::unique_ptr<CrossPoints4[]> m_rows;
};

bool even(CrossPoints4& row) { return row.count() % 2 == 0; }

}  // namespace

bool SectorCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    UPoint c = centre(parent);
    int w = pen().getWidth();
    const zaze::ColourData& line = pen().lineColour();
    if (rx() == 1 && ry() == 1) {
        drawThickPoint(context, c.x, c.y, w, line, clip);
        return true;
    }
    if (rx() < 0 || ry() < 0) return true;
    SectorOutline outline(rx(), ry());
    if (!outline.valid()) return true;

    // The two radii, while strictly inside the ellipse.
    int angles[2] = {int(start()), int(start()) + int(extent())};
    for (int angle : angles) {
        LinePoint walk(UPoint(0, 0), PointAtPolarCoordinates(rx() + ry() + 2, angle));
        int previousY = -(context.getWidth() + 1);
        for (Direction d = walk.Step(); d != DIRECTION_FINISHED; d = walk.Step()) {
            if (!PointInEllipse(walk.x(), walk.y(), rx(), ry())) break;
            outline.add(walk.x(), walk.y(), walk.y() != previousY);
            previousY = walk.y();
        }
    }
    // The rim, from the start up to (not including) the first point past the end.
    bool first = true;
    int previousY = 0;
    walkQuadrants([&](const StepPoint& point, Crossing crossing) {
        if (crossing == FIRST_AT_END) return false;
        outline.add(point.x, point.y, first || point.y != previousY);
        first = false;
        previousY = point.y;
        return true;
    });

    // Rows with an odd number of crossings borrow the previous row's, else the next row's.
    int last = outline.rowCount() - 1;
    for (int index = 0; index <= last; ++index) {
        CrossPoints4* use = &outline.row(index);
        if (!even(*use)) {
            if (index > 0 && even(outline.row(index - 1))) {
                use = &outline.row(index - 1);
            } else if (index < last && even(outline.row(index + 1))) {
                use = &outline.row(index + 1);
            } else {
                continue;
            }
        }
        int* x = nullptr;
        int n = use->SortedValues(x);
        for (int k = 0; k + 1 < n; k += 2)
            context.plotAcross(c.x + x[k], c.y + index - ry(), x[k + 1] - x[k], pen().fillColour(), clip, false);
    }
    for (int i = 0; i < outline.count(); ++i)
        drawThickPoint(context, c.x + outline.point(i).x, c.y + outline.point(i).y, w, line, clip);
    return true;
}

}  // namespace hal
