/*
 * Walks a line in integer arithmetic: the constructor turns the end points into step signs, axis
 * counts and error increments, and the step methods move the position while keeping the error and
 * the remaining major-axis count in agreement. Step() chooses its move from the sign of the error;
 * the forced steps make the move the caller names, and a later Step() continues from the state
 * they leave.
 */
#include "hal/LinePoint.h"

namespace hal {

LinePoint::LinePoint(const UPoint& from, const UPoint& to) : m_x(from.x), m_y(from.y), m_state(DIRECTION_NONE) {
    // The differences are taken in 64 bits because two int coordinates can lie further apart than
    // an int can hold.
    long long dx = static_cast<long long>(to.x) - from.x;
    long long dy = static_cast<long long>(to.y) - from.y;
    m_xStep = to.x > from.x ? 1 : -1;
    m_yStep = to.y > from.y ? 1 : -1;
    m_xCount = dx < 0 ? -dx : dx;
    m_yCount = dy < 0 ? -dy : dy;
    m_xMajor = m_xCount >= m_yCount;
    long long major = m_xMajor ? m_xCount : m_yCount;
    long long minor = m_xMajor ? m_yCount : m_xCount;
    m_straightIncrement = 2 * minor;
    m_diagonalIncrement = 2 * minor - 2 * major;
    // From (0,0) to (5,2) the error starts at -1 and the increments are 4 and -6, so the moves are
    // east, south-east, east, south-east, east.
    m_error = 2 * minor - major;
}

Direction LinePoint::directionOf(int dx, int dy) const {
    if (dy == 0) return dx > 0 ? DIRECTION_EAST : DIRECTION_WEST;
    if (dx == 0) return dy > 0 ? DIRECTION_SOUTH : DIRECTION_NORTH;
    if (dy < 0) return dx > 0 ? DIRECTION_NORTH_EAST : DIRECTION_NORTH_WEST;
    return dx > 0 ? DIRECTION_SOUTH_EAST : DIRECTION_SOUTH_WEST;
}

Direction LinePoint::Step() {
    if (m_state == DIRECTION_NONE) return m_state = DIRECTION_START;
    if (m_state == DIRECTION_FINISHED) return m_state;
    long long& count = m_xMajor ? m_xCount : m_yCount;
    // With equal end points the count is 0 from the start, so DIRECTION_START is followed directly
    // by DIRECTION_FINISHED.
    if (count == 0) return m_state = DIRECTION_FINISHED;
    --count;
    if (m_error <= 0) {
        m_error += m_straightIncrement;
        if (m_xMajor) {
            m_x += m_xStep;
            return m_state = directionOf(m_xStep, 0);
        }
        m_y += m_yStep;
        return m_state = directionOf(0, m_yStep);
    }
    m_error += m_diagonalIncrement;
    m_x += m_xStep;
    m_y += m_yStep;
    return m_state = directionOf(m_xStep, m_yStep);
}

void LinePoint::countMajor() {
    long long& count = m_xMajor ? m_xCount : m_yCount;
    // Forced steps may go past the end; the count stops at 0 because Step() tests for exactly 0 to
    // finish.
    if (count > 0) --count;
}

Direction LinePoint::StepXY() {
    countMajor();
    m_error += m_diagonalIncrement;
    m_x += m_xStep;
    m_y += m_yStep;
    return m_state = directionOf(m_xStep, m_yStep);
}

// A move along the major axis adds 2 x minor to the error, one along the minor axis takes
// 2 x major from it.
Direction LinePoint::StepX() {
    if (m_xMajor) {
        countMajor();
        m_error += m_straightIncrement;
    } else {
        // The difference of the two increments is -2 x major, the error change of a minor-axis
        // move.
        m_error += m_diagonalIncrement - m_straightIncrement;
    }
    m_x += m_xStep;
    return m_state = directionOf(m_xStep, 0);
}

Direction LinePoint::StepY() {
    if (!m_xMajor) {
        countMajor();
        m_error += m_straightIncrement;
    } else {
        m_error += m_diagonalIncrement - m_straightIncrement;
    }
    m_y += m_yStep;
    return m_state = directionOf(0, m_yStep);
}

}  // namespace hal
