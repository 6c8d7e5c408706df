#include "svg_widgets_src/SVGOverlay.h"

#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"

SVGOverlay::SVGOverlay(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context), m_surface(context.getPaletteModel()), m_rightCap(true), m_leftCap(true) {
    SVGWindow::setFocus(true);
    resetCachedXML();
    setSVGName(ACTIVE_UNFOCUSED, 16);
    setSVGName(ACTIVE_FOCUSED, 14);
    setSVGName(INACTIVE_UNFOCUSED, 17);
    setSVGName(INACTIVE_FOCUSED, 15);
}

void SVGOverlay::create(int id, const IVRARect& rect, bool leftCap, bool rightCap, UIWindow* parent) {
    m_leftCap = leftCap;
    m_rightCap = rightCap;
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setId(id);
    setParentWindow(parent);
    if (isCreated()) return;
    m_surface.setUISurface(createSurface(moved, true, false));
    UIWindow::create();
    renderBackground();
}

void SVGOverlay::renderBackground() {
    SVGContainer* layout = currentLayout();
    m_surface.clearUISurface();
    if (layout == nullptr) return;
    m_middleRects.clear();
    SVGSlices(m_context.getSVGRenderer(), &m_surface, layout).row("", m_surface.getSurfaceSize(), m_leftRects, m_middleRects, m_rightRects, nullptr, m_leftCap, m_rightCap);
}

bool SVGOverlay::setWindowPosition(const IVRAPoint& p) {
    if (!isCreated()) return false;
    return SVGWindow::setWindowPosition(p);
}

bool SVGOverlay::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    SVGWindow::setWindowRect(rect);
    m_surface.resizeUISurface(rect);
    renderBackground();
    return true;
}

void SVGOverlay::setActive(bool active) {
    if (changeActive(active)) renderBackground();
}

void SVGOverlay::setFocus(bool focus) {
    if (changeFocus(focus)) renderBackground();
}

void SVGOverlay::destroy() {
    UIWindow::destroy();
    m_surface.setCleanUISurface();
}
