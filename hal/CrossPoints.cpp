#include "hal/CrossPoints.h"

#include <algorithm>
#include <new>

namespace hal {

bool CrossPoints::initialise() {
    if (m_values) return true;
    m_values.reset(new (std::nothrow) int[m_capacity > 0 ? m_capacity : 1]);
    return m_values != nullptr;
}

void CrossPoints::add(int x) {
    if (!m_values || m_count >= m_capacity) return;
    m_values[m_count++] = x;
}

int CrossPoints::SortedValues(int*& values) {
    if (m_count <= 0 || !m_values) {
        values = nullptr;
        return m_count;
    }
    std::sort(m_values.get(), m_values.get() + m_count);
    values = m_values.get();
    return m_count;
}

}  // namespace hal
