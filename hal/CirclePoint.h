// hal::CirclePoint: the midpoint walk of one octant of a circle of radius r, from (0, r) with x
// growing and y shrinking (quadrant frame, y up: a step that shrinks y is southwards). With the
// diagonal flag the walk does not cross the diagonal: it steps south onto it and then back along
// it to (0, 0), which the bordered shapes use to pair an outer and an inner ring.
#ifndef HAL_CIRCLEPOINT_H
#define HAL_CIRCLEPOINT_H

#include "hal/Direction.h"

namespace hal {

class CirclePoint {
public:
    explicit CirclePoint(int radius, bool diagonal = false)
        : m_x(0), m_y(radius), m_state(DIRECTION_NONE), m_decision(1 - static_cast<long long>(radius)), m_east(3),
          m_southEast(5 - 2 * static_cast<long long>(radius)), m_diagonal(diagonal) {}

    Direction Step();
    bool isNextStepEast() const { return m_x < m_y && m_decision < 0; }

    int x() const { return m_x; }
    int y() const { return m_y; }
    Direction state() const { return m_state; }

private:
    int m_x;
    int m_y;
    Direction m_state;
    long long m_decision;
    long long m_east;
    long long m_southEast;
    bool m_diagonal;
};

}  // namespace hal

#endif
