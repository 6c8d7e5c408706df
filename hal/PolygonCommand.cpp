/*
 * Takes a polygon through two stages: initialise() turns the caller's array into an owned,
 * possibly closed point list with bounds, and doExecute() rasterises that list on each redraw.
 * Until initialise() has run there is no owned list and doExecute() draws nothing. The fill goes
 * down first and the edges follow, so the outline covers the fill's rounded borders.
 */
#include "hal/PolygonCommand.h"

#include "hal/CrossPoints.h"
#include "hal/LineCommand.h"
#include "hal/RasterGeometry.h"

#include <algorithm>
#include <new>

namespace hal {

PolygonCommand::PolygonCommand(const Pen& pen, const UPoint* points, int count, bool filled)
    : m_pen(pen), m_callerPoints(points), m_count(points != nullptr && count > 0 ? count : 0), m_filled(filled) {}

bool PolygonCommand::drawPolygon(AnySurface& surface, const Pen& pen, const UPoint* points, int count, bool filled) {
    return initialiseAndAdd(surface, new (std::nothrow) PolygonCommand(pen, points, count, filled));
}

bool PolygonCommand::initialise() {
    // A second call returns here, as the caller's pointer is dropped after the copy. The caller's
    // array must therefore stay alive until the first call.
    if (m_points || m_count == 0) return true;
    bool close = m_filled && m_callerPoints[0] != m_callerPoints[m_count - 1];
    // An open triangle of 3 points is stored as 4, and m_count, which pointCount() returns,
    // becomes 4.
    int stored = m_count + (close ? 1 : 0);
    m_points.reset(new (std::nothrow) UPoint[stored]);
    if (!m_points) return false;
    std::copy(m_callerPoints, m_callerPoints + m_count, m_points.get());
    if (close) m_points[m_count] = m_callerPoints[0];
    m_count = stored;
    m_callerPoints = nullptr;
    URect bounds;
    Range(bounds, m_points.get(), m_count);
    bounds.Grow(m_pen.getWidth());
    setBounds(bounds);
    return true;
}

bool PolygonCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    if (!m_points || m_count == 0) return true;
    const UPoint* p = m_points.get();
    if (m_filled) {
        CrossPoints crossings(m_count);
        if (crossings.initialise()) {
            URect bounds = getBounds();
            // The bounds are relative to the surface but the clip is absolute, hence the
            // subtraction of parent.top. The clip's bottom row is exclusive, hence the - 1.
            int firstRow = std::max(bounds.top, clip.top - parent.top);
            int lastRow = std::min(bounds.bottom, clip.bottom - 1 - parent.top);
            for (int i = firstRow; i <= lastRow; ++i) {
                crossings.reset();
                for (int j = 0; j + 1 < m_count; ++j) {
                    const UPoint& a = p[j];
                    const UPoint& b = p[j + 1];
                    if (a.y == b.y) continue;
                    const UPoint& low = a.y < b.y ? a : b;
                    const UPoint& high = a.y < b.y ? b : a;
                    // Half-open in y: a vertex where one edge ends and the next carries on
                    // downwards counts once, and a peak or a trough counts twice or not at all, so
                    // the crossings pair up.
                    if (i < low.y || i >= high.y) continue;
                    long long span = static_cast<long long>(high.y) - low.y;
                    long long numerator =
                        2 * (static_cast<long long>(low.x) * (high.y - i) + static_cast<long long>(high.x) * (i - low.y)) + span;
                    // Adding half the divisor rounds to nearest: the edge (0,0) to (5,10) on row 3
                    // crosses at 1.5, giving (2 * 15 + 10) / 20 = 2.
                    crossings.add(static_cast<int>(numerator / (2 * span)));
                }
                int* x = nullptr;
                int n = crossings.SortedValues(x);
                for (int k = 0; k + 1 < n; k += 2)
                    context.plotAcross(parent.left + x[k], parent.top + i, x[k + 1] - x[k], m_pen.fillColour(), clip, false);
            }
        }
    }
    for (int j = 0; j + 1 < m_count; ++j)
        LineCommand::walkLine(context, parent.TopLeft(), p[j], p[j + 1], m_pen.getWidth(), m_pen.lineColour(), clip);
    return true;
}

}  // namespace hal
