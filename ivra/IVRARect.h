// IVRARect: a rectangle of the control API, kept as two corners: the top-left corner and the
// corner at top-left plus the size (x + width, y + height).
#ifndef IVRA_IVRARECT_H
#define IVRA_IVRARECT_H

#include "ivra/IVRAPoint.h"

class IVRARect {
public:
    // Both corners at 0.
    IVRARect() {}
    // The four values in order: top-left x and y, second corner x and y.
    IVRARect(int left, int top, int right, int bottom) : m_topLeft(left, top), m_bottomRight(right, bottom) {}
    IVRARect(const IVRAPoint& topLeft, const IVRAPoint& bottomRight) : m_topLeft(topLeft), m_bottomRight(bottomRight) {}
    IVRARect(const IVRAPoint& topLeft, int width, int height);

    const IVRAPoint& topLeft() const { return m_topLeft; }
    const IVRAPoint& bottomRight() const { return m_bottomRight; }
    int width() const { return m_bottomRight.x - m_topLeft.x; }
    int height() const { return m_bottomRight.y - m_topLeft.y; }

    bool operator==(const IVRARect& other) const {
        return m_topLeft == other.m_topLeft && m_bottomRight == other.m_bottomRight;
    }
    bool operator!=(const IVRARect& other) const { return !(*this == other); }

private:
    IVRAPoint m_topLeft;
    IVRAPoint m_bottomRight;
};

#endif
