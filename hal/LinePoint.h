// hal::LinePoint: a Bresenham walk from one point to another, one pixel step at a time, visiting
// both end points. Step() returns DIRECTION_START first (the start point), then the direction of
// each step, then DIRECTION_FINISHED for ever.
#ifndef HAL_LINEPOINT_H
#define HAL_LINEPOINT_H

#include "hal/Direction.h"
#include "utilities/UPoint.h"

namespace hal {

class LinePoint {
public:
    LinePoint(const UPoint& from, const UPoint& to);

    Direction Step();
    // Forced steps: a diagonal, an x-only or a y-only move with the matching error update.
    Direction StepXY();
    Direction StepX();
    Direction StepY();

    int x() const { return m_x; }
    int y() const { return m_y; }
    UPoint point() const { return UPoint(m_x, m_y); }
    Direction state() const { return m_state; }

private:
    Direction directionOf(int dx, int dy) const;
    void countMajor();

    int m_x;
    int m_y;
    Direction m_state;
    bool m_xMajor;
    long long m_straightIncrement;  // 2 x minor
    long long m_diagonalIncrement;  // 2 x minor - 2 x major
    long long m_error;
    int m_xStep;
    int m_yStep;
    long long m_xCount;
    long long m_yCount;
};

}  // namespace hal

#endif
