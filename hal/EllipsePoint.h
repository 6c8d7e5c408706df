// hal::EllipsePoint: the midpoint walk of one quadrant of an ellipse with radii rx and ry, from
// (0, ry) to y = 0 in the quadrant frame (y up): first the region where x steps dominate, then the
// one where y does. The decision is carried over between the regions as it stands.
#ifndef HAL_ELLIPSEPOINT_H
#define HAL_ELLIPSEPOINT_H

#include "hal/Direction.h"

namespace hal {

class EllipsePoint {
public:
    EllipsePoint(int rx, int ry);

    Direction Step();

    int x() const { return m_x; }
    int y() const { return m_y; }
    Direction state() const { return m_state; }

private:
    int m_x;
    int m_y;
    Direction m_state;
    long long m_a;  // rx squared
    long long m_b;  // ry squared
    long long m_decision;
    bool m_firstRegion;
};

}  // namespace hal

#endif
