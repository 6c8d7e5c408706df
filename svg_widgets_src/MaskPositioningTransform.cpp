/*
 * Makes a point relative to the mask, then adds the target corner the alignment picks; a rectangle
 * sends only its top-left corner this way.
 */
#include "svg_widgets_src/MaskPositioningTransform.h"

void MaskPositioningTransform::transformPoint(IVRAPoint& p) const {
    if (!getMask()) return;
    transformPointRelativeToMask(p);
    int a = int(m_alignment);
    if (a > 8) return;
    bool right = a == 2 || a == 6 || a == 8;
    bool bottom = a == 4 || a == 7 || a == 8;
    // With a target right edge at 700 and a mask 100 wide, the mask's left edge lands at 600.
    p.x += right ? m_target.bottomRight().x - m_mask.width() : m_target.topLeft().x;
    p.y += bottom ? m_target.bottomRight().y - m_mask.height() : m_target.topLeft().y;
}

void MaskPositioningTransform::transformRect(IVRARect& r) const {
    if (!getMask()) return;
    IVRAPoint topLeft = r.topLeft();
    transformPoint(topLeft);
    r = IVRARect(topLeft, r.width(), r.height());
}
