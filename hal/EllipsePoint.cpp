/*
 * Steps along a quarter ellipse in whole numbers, one move per call, with the sign of a running
 * decision value choosing between a straight and a diagonal move.
 */
#include "hal/EllipsePoint.h"

namespace hal {

EllipsePoint::EllipsePoint(int rx, int ry)
    : m_x(0), m_y(ry), m_state(DIRECTION_NONE), m_a(static_cast<long long>(rx) * rx),
      m_b(static_cast<long long>(ry) * ry), m_firstRegion(true) {
    // Four times the usual midpoint value, which keeps its quarter term whole. Radii 4 and 2 give
    // -96, so the first move is east.
    m_decision = 4 * static_cast<long long>(ry) * (ry - m_a) + m_a;
}

Direction EllipsePoint::Step() {
    if (m_state == DIRECTION_NONE) return m_state = DIRECTION_START;
    if (m_state == DIRECTION_FINISHED || m_y <= 0) return m_state = DIRECTION_FINISHED;
    long long x = m_x, y = m_y;
    if (m_firstRegion) {
        // Judged from the point before the move, and takes effect on the next call.
        m_firstRegion = 2 * m_b * (x + 1) < m_a * (2 * y - 1);
        if (m_decision < 0) {
            m_decision += 4 * m_b * (2 * x + 3);
            ++m_x;
            return m_state = DIRECTION_EAST;
        }
        m_decision += 4 * m_b * (2 * x + 3) + 8 * m_a * (1 - y);
        ++m_x;
        --m_y;
        return m_state = DIRECTION_SOUTH_EAST;
    }
    long long e = 3 - 2 * y;
    if (m_decision >= 0) {
        --m_y;
        m_decision += 4 * m_a * e;
        return m_state = DIRECTION_SOUTH;
    }
    m_decision += 8 * m_b * (x + 1) + 4 * m_a * e;
    ++m_x;
    --m_y;
    return m_state = DIRECTION_SOUTH_EAST;
}

}  // namespace hal
