/*
 * Every transform first asks getMask(), which looks the rectangle up on demand and fixes the
 * scales at that moment. A name or target set afterwards therefore changes no scale until
 * resetMask() forces a new lookup.
 */
#include "svg_widgets_src/MaskTransform.h"

#include "svg_widgets_src/RectangleContainer.h"

bool MaskTransform::getMask() const {
    if (m_found) return true;
    if (m_container == nullptr) return false;
    const RectangleDescription* d = m_container->getRectangle(m_maskName);
    if (d == nullptr) return false;
    m_mask = d->rect;
    m_found = true;
    if (m_horizontalAxis == Scales) m_horizontal = newScale(m_horizontal, m_mask.width(), m_target.width(), m_rule);
    if (m_verticalAxis == Scales) m_vertical = newScale(m_vertical, m_mask.height(), m_target.height(), m_rule);
    return true;
}

// A size that cannot give a ratio keeps the old scale, at first 1/1. Under MaskAtLeast1 a target
// below 1 gives 0/1 instead, which shrinks every length to 0.
MaskTransform::Scale MaskTransform::newScale(Scale old, int mask, int target, ScaleRule rule) {
    if (rule == BothAbove0) return mask > 0 && target > 0 ? Scale{target, mask} : old;
    if (mask < 1) return old;
    return target < 1 ? Scale{0, 1} : Scale{target, mask};
}

void MaskTransform::resetMask() {
    m_mask = IVRARect();
    m_found = false;
}

void MaskTransform::transformPointRelativeToMask(IVRAPoint& p) const {
    p.x -= m_mask.topLeft().x;
    p.y -= m_mask.topLeft().y;
}

int MaskTransform::transformWidth(int width) const {
    if (m_horizontalAxis == Moves || !getMask()) return width;
    return m_horizontal.apply(width);
}

int MaskTransform::transformHeight(int height) const {
    if (m_verticalAxis == Moves || !getMask()) return height;
    return m_vertical.apply(height);
}

// With mask start 10, target start 100 and scale 208/368, the value 378 is placed at 100 + 208 =
// 308 when scaling and at 468 when moving.
int MaskTransform::place(int value, int maskStart, int targetStart, Axis axis, const Scale& scale) const {
    return axis == Moves ? value - maskStart + targetStart : targetStart + scale.apply(value - maskStart);
}

void MaskTransform::transformPoint(IVRAPoint& p) const {
    if (!getMask()) return;
    p.x = place(p.x, m_mask.topLeft().x, m_target.topLeft().x, m_horizontalAxis, m_horizontal);
    p.y = place(p.y, m_mask.topLeft().y, m_target.topLeft().y, m_verticalAxis, m_vertical);
}

void MaskTransform::transformRect(IVRARect& r) const {
    if (!getMask()) return;
    IVRAPoint topLeft = r.topLeft();
    transformPoint(topLeft);
    r = IVRARect(topLeft, transformWidth(r.width()), transformHeight(r.height()));
}
