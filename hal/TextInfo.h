// hal::TextInfo: what a layout reports: the width each line needs (surface pixels) and the text's
// height.
#ifndef HAL_TEXTINFO_H
#define HAL_TEXTINFO_H

#include "utilities/BasicArrays.h"

namespace hal {

class TextInfo {
public:
    TextInfo() : m_textHeight(0) {}

    void addLine(int width) { m_widths.push_back(width); }
    void setTextHeight(int height) { m_textHeight = height; }
    int textHeight() const { return m_textHeight; }
    int nbLines() const { return int(m_widths.size()); }
    // -1 for an index out of range.
    int lineWidth(int index) const;
    void clear();

private:
    ArrayOfInt m_widths;
    int m_textHeight;
};

}  // namespace hal

#endif
