/*
 * Walks an arc by storing one quarter of the ellipse and rotating it into each quadrant between
 * the start and end angles, reporting points to a visitor once the start is crossed.
 */
#include "hal/EllipticalArcCommand.h"

#include "hal/RasterGeometry.h"

#include <memory>

namespace hal {

EllipticalArcCommand::EllipticalArcCommand(const Pen& pen, int x, int y, int width, int height, int rightLimit,
                                           int bottomLimit, unsigned short start, unsigned short extent)
    : EllipticalShapeCommand(pen, x, y, (width + 1) / 2, (height + 1) / 2, rightLimit, bottomLimit), m_start(start),
      m_extent(extent > FULL_TURN ? static_cast<unsigned short>(FULL_TURN) : extent) {}

void EllipticalArcCommand::walkQuadrants(const std::function<bool(const StepPoint&, Crossing)>& visit) const {
    StepPoint* stored = nullptr;
    int n = StoreEllipsePoints(stored, rx(), ry());
    // Takes over the stored array, so the early returns below free it too.
    std::unique_ptr<StepPoint[]> quarter(stored);
    if (!quarter) return;
    // Kept as an int and not wrapped at a full turn. A start of 300 degrees (19200) and an extent
    // of 120 (7680) give 26880, so the walk goes from quadrant 3 to 4, which is drawn as 0.
    int end = int(m_start) + int(m_extent);
    int qs = m_start / QUARTER_TURN;
    int qe = end / QUARTER_TURN;
    double ts = AbsTangent(m_start);
    double te = AbsTangent(end);
    bool started = false;
    for (int i = qs; i <= qe; ++i) {
        bool forwards = i % 2 == 1;
        for (int k = 0; k < n; ++k) {
            StepPoint point;
            point.rotateToQuadrant(quarter[forwards ? k : n - 1 - k], i % 4);
            if (!started) {
                if (!Crossed(point.x, point.y, i, qs, ts)) continue;
                started = true;
                if (!visit(point, FIRST_AT_START)) return;
                // The starting point is not tested against the end angle.
                continue;
            }
            if (Crossed(point.x, point.y, i, qe, te)) {
                visit(point, FIRST_AT_END);
                return;
            }
            if (!visit(point, BETWEEN)) return;
        }
        if (i == qs && !started) return;
    }
}

}  // namespace hal
