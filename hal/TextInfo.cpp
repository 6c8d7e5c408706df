/*
 * Bounds-checks reads of the collected line widths and empties a report for reuse.
 */
#include "hal/TextInfo.h"

namespace hal {

int TextInfo::lineWidth(int index) const {
    if (index < 0 || index >= nbLines()) return -1;
    return m_widths[unsigned(index)];
}

void TextInfo::clear() {
    m_widths.clear();
    m_textHeight = 0;
}

}  // namespace hal
