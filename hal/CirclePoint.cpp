#include "hal/CirclePoint.h"

namespace hal {

Direction CirclePoint::Step() {
    if (m_state == DIRECTION_NONE) return m_state = DIRECTION_START;
    if (m_state == DIRECTION_FINISHED || m_y <= 0) return m_state = DIRECTION_FINISHED;
    if (m_x < m_y) {
        if (m_decision < 0) {
            m_decision += m_east;
            m_east += 2;
            m_southEast += 2;
            ++m_x;
            return m_state = DIRECTION_EAST;
        }
        m_decision += m_southEast;
        m_east += 2;
        m_southEast += 4;
        --m_y;
        if (m_diagonal && m_y < m_x + 1) return m_state = DIRECTION_SOUTH;
        ++m_x;
        return m_state = DIRECTION_SOUTH_EAST;
    }
    if (!m_diagonal) return m_state = DIRECTION_FINISHED;
    --m_x;
    --m_y;
    return m_state = DIRECTION_SOUTH_WEST;
}

}  // namespace hal
