#include "svg_widgets_src/SVGSlices.h"

#include "svg_widgets_src/HorizontalMaskScaleTransform.h"
#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/MaskScaleTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "svg_widgets_src/VerticalMaskScaleTransform.h"

namespace {
IVRARect slicesMaskFound(const RectangleContainer& rects, const char* mask) {
    const RectangleDescription* d = rects.getRectangle(mask);
    return d != nullptr ? d->rect : IVRARect();
}

void slicesAim(MaskTransform& t, RectangleContainer& rects, const char* mask, const IVRARect& area) {
    t.setSurfaceUIRect(area);
    t.setMaskContainer(&rects);
    t.setMaskName(mask);
}
}  // namespace

IVRARect SVGSlices::anchored(const char* group, const char* mask, RectangleContainer& rects, const IVRARect& area, int positioning) const {
    if (m_renderer == nullptr || m_layout == nullptr) return IVRARect();
    MaskPositioningTransform t;
    slicesAim(t, rects, mask, area);
    t.setAlignment(MaskPositioningTransform::Alignment_position(positioning));
    if (!m_renderer->renderGroup(m_facade, m_layout, group, rects, &t)) return IVRARect();
    return slicesMaskFound(rects, mask);
}

IVRARect SVGSlices::stretched(const char* group, const char* mask, RectangleContainer& rects, const IVRARect& area, Stretch how) const {
    if (m_renderer == nullptr || m_layout == nullptr) return IVRARect();
    HorizontalMaskScaleTransform h;
    VerticalMaskScaleTransform v;
    MaskScaleTransform both;
    MaskTransform& t = how == Horizontal ? static_cast<MaskTransform&>(h) : how == Vertical ? static_cast<MaskTransform&>(v) : both;
    slicesAim(t, rects, mask, area);
    if (!m_renderer->renderGroup(m_facade, m_layout, group, rects, &t)) return IVRARect();
    return slicesMaskFound(rects, mask);
}

IVRARect SVGSlices::maskOf(const char* group, const char* mask) const {
    if (m_renderer == nullptr || m_layout == nullptr) return IVRARect();
    RectangleContainer rects;
    if (!m_renderer->getNamedRectanglesOfGroup(m_layout, group, rects, nullptr)) return IVRARect();
    return slicesMaskFound(rects, mask);
}

IVRARect SVGSlices::row(const std::string& prefix, const IVRARect& area, RectangleContainer& left, RectangleContainer& middle, RectangleContainer& right,
                        const std::function<void(RowSlice, RectangleContainer&)>& after, bool leftCap, bool rightCap) const {
    int x0 = area.topLeft().x, x1 = area.bottomRight().x;
    if (leftCap) {
        x0 += anchored((prefix + "gRowL").c_str(), (prefix + "mRowL").c_str(), left, area, MaskPositioningTransform::LEFT).width();
        if (after) after(Left, left);
    }
    if (rightCap) {
        x1 -= anchored((prefix + "gRowR").c_str(), (prefix + "mRowR").c_str(), right, area, MaskPositioningTransform::RIGHT).width();
        if (after) after(Right, right);
    }
    IVRARect centre(x0, area.topLeft().y, x1, area.bottomRight().y);
    stretched((prefix + "gRowM").c_str(), (prefix + "mRowM").c_str(), middle, centre, Horizontal);
    if (after) after(Middle, middle);
    return centre;
}
