#include "hal/CrossPoints4.h"

#include <algorithm>

namespace hal {

int CrossPoints4::SortedValues(int*& values) {
    if (m_count <= 0) {
        values = nullptr;
        return m_count;
    }
    std::sort(m_values, m_values + m_count);
    values = m_values;
    return m_count;
}

}  // namespace hal
