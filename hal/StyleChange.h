// hal::StyleChange: a style that applies to a text block from a character index on, linked to the
// next change of the block (the changes of a block are kept in index order).
#ifndef HAL_STYLECHANGE_H
#define HAL_STYLECHANGE_H

#include "hal/Style.h"

namespace hal {

class StyleChange {
public:
    StyleChange(int index, const Style& style) : m_index(index), m_style(style), m_next(nullptr) {}

    int index() const { return m_index; }
    const Style& style() const { return m_style; }
    const StyleChange* next() const { return m_next; }

private:
    friend class LineObj;

    int m_index;
    Style m_style;
    StyleChange* m_next;
};

}  // namespace hal

#endif
