#include "svg_widgets_src/SVGScrollBar.h"

#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/WidgetStandardNames.h"

#include <algorithm>

SVGScrollBar::SVGScrollBar(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context),
      m_track(context.getPaletteModel()),
      m_bar(context.getPaletteModel()),
      m_barPosition(0),
      m_barLength(0),
      m_minBarLength(0),
      m_total(0),
      m_visible(0),
      m_position(0),
      m_trackDrawn(false) {
    SVGWindow::setFocus(true);
    resetCachedXML();
    setSVGName(ACTIVE_UNFOCUSED, 32);
    setSVGName(ACTIVE_FOCUSED, 30);
    setSVGName(INACTIVE_UNFOCUSED, 33);
    setSVGName(INACTIVE_FOCUSED, 31);
}

void SVGScrollBar::create(int id, const IVRARect& rect, UIWindow* parent) {
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setId(id);
    setParentWindow(parent);
    if (!isCreated()) {
        m_track.setUISurface(createSurface(moved, true, false));
        m_bar.setUISurface(createSurface(moved, true, false));
        UIWindow::create();
    }
    drawScrollBar();
}

bool SVGScrollBar::setScrollPosition(int total, int visible, int position) {
    if (!isCreated() || position > total) return false;
    m_total = total;
    m_visible = visible;
    m_position = position;
    if (!m_trackDrawn) renderBackground();
    renderBar();
    return true;
}

void SVGScrollBar::drawScrollBar() {
    calculateMinBarSize();
    renderBar();
    if (m_trackDrawn) renderBackground();
}

void SVGScrollBar::calculateMinBarSize() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    SVGSlices slices(m_context.getSVGRenderer(), nullptr, layout);
    m_minBarLength = slices.maskOf(WidgetStandardNames::BAR_GROUP_TOP_MIDDLE, WidgetStandardNames::BAR_MASK_TOP_MIDDLE).height() +
                     slices.maskOf(WidgetStandardNames::BAR_GROUP_BOTTOM_MIDDLE, WidgetStandardNames::BAR_MASK_BOTTOM_MIDDLE).height();
}

void SVGScrollBar::calculateBarSizeAndPosition() {
    int height = getWindowRect().height();
    if (m_total == 0 || m_visible >= m_total) {
        m_barPosition = 0;
        m_barLength = 0;
        return;
    }
    long long length = (long long)height * m_visible / m_total;
    m_barLength = int(std::min<long long>(std::max<long long>(length, m_minBarLength), height));
    m_barPosition = int((long long)(height - m_barLength) * m_position / (m_total - m_visible));
    if (m_position + m_visible >= m_total) m_barPosition = height - m_barLength;
    if (m_barLength == height) m_barLength = 0;
}

void SVGScrollBar::renderBar() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    calculateBarSizeAndPosition();
    IVRARect window = getWindowRect();
    int top = window.topLeft().y + m_barPosition;
    m_bar.resizeUISurface(IVRARect(window.topLeft().x, top, window.bottomRight().x, top + m_barLength));
    m_bar.clearUISurface();
    if (m_barLength == 0) {
        m_track.clearUISurface();
        m_trackDrawn = false;
        return;
    }
    int width = window.width();
    IVRARect area(0, 0, width, m_barLength);
    RectangleContainer rects;
    SVGSlices slices(m_context.getSVGRenderer(), &m_bar, layout);
    int topCap = slices.anchored(WidgetStandardNames::BAR_GROUP_TOP_MIDDLE, WidgetStandardNames::BAR_MASK_TOP_MIDDLE, rects, area, MaskPositioningTransform::TOP).height();
    int bottomCap = slices.anchored(WidgetStandardNames::BAR_GROUP_BOTTOM_MIDDLE, WidgetStandardNames::BAR_MASK_BOTTOM_MIDDLE, rects, area, MaskPositioningTransform::BOTTOM).height();
    if (m_barLength > m_minBarLength)
        slices.stretched(WidgetStandardNames::BAR_GROUP_ROW_MIDDLE, WidgetStandardNames::BAR_MASK_ROW_MIDDLE, rects, IVRARect(0, topCap, width, m_barLength - bottomCap), SVGSlices::Vertical);
}

void SVGScrollBar::renderBackground() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    IVRARect window = getWindowRect();
    m_track.resizeUISurface(window);
    m_track.clearUISurface();
    int width = window.width(), height = window.height();
    IVRARect area(0, 0, width, height);
    RectangleContainer rects;
    SVGSlices slices(m_context.getSVGRenderer(), &m_track, layout);
    int topCap = slices.anchored(WidgetStandardNames::GROUP_TOP_MIDDLE, WidgetStandardNames::MASK_TOP_MIDDLE, rects, area, MaskPositioningTransform::TOP).height();
    int bottomCap = slices.anchored(WidgetStandardNames::GROUP_BOTTOM_MIDDLE, WidgetStandardNames::MASK_BOTTOM_MIDDLE, rects, area, MaskPositioningTransform::BOTTOM).height();
    slices.stretched(WidgetStandardNames::GROUP_ROW_MIDDLE, WidgetStandardNames::MASK_ROW_MIDDLE, rects, IVRARect(0, topCap, width, height - bottomCap), SVGSlices::Vertical);
    m_trackDrawn = true;
}

bool SVGScrollBar::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    SVGWindow::setWindowRect(rect);
    drawScrollBar();
    return true;
}

void SVGScrollBar::setActive(bool active) {
    if (changeActive(active)) drawScrollBar();
}

void SVGScrollBar::setFocus(bool focus) {
    if (changeFocus(focus)) drawScrollBar();
}

void SVGScrollBar::destroy() {
    SVGWindow::destroy();
    m_track.setCleanUISurface();
    m_bar.setCleanUISurface();
}
