#include "svg_widgets_src/RectangleContainer.h"

const RectangleDescription* RectangleContainer::getRectangle(const UString& name) const {
    for (const RectangleDescription& d : m_rects)
        if (d.name == name) return &d;
    return nullptr;
}
