#include "svg_widgets_src/SVGProgressBar.h"

#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/WidgetStandardNames.h"

SVGProgressBar::SVGProgressBar(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context), m_background(context.getPaletteModel()), m_bar(context.getPaletteModel()), m_percentage(0), m_minPercentage(0), m_minBarWidth(0) {
    resetCachedXML();
    for (int state = 0; state < 4; ++state) setSVGName(WIDGET_STATE(state), 34);
}

void SVGProgressBar::create(int id, const IVRARect& rect, UIWindow* parent) {
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setId(id);
    setParentWindow(parent);
    if (!isCreated()) {
        m_background.setUISurface(createSurface(moved, true, false));
        m_bar.setUISurface(createSurface(moved, true, false));
        UIWindow::create();
    }
    drawProgressBar();
}

bool SVGProgressBar::setPercentage(unsigned percentage) {
    m_percentage = percentage > 100 ? 100 : percentage;
    if (isCreated()) renderBar();
    return true;
}

void SVGProgressBar::drawProgressBar() {
    calculateMinBarSize();
    renderBackground();
    renderBar();
}

void SVGProgressBar::calculateMinBarSize() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    SVGSlices slices(m_context.getSVGRenderer(), nullptr, layout);
    m_minBarWidth = slices.maskOf(WidgetStandardNames::BAR_GROUP_ROW_LEFT, WidgetStandardNames::BAR_MASK_ROW_LEFT).width() +
                    slices.maskOf(WidgetStandardNames::BAR_GROUP_ROW_RIGHT, WidgetStandardNames::BAR_MASK_ROW_RIGHT).width();
    int width = getWindowRect().width();
    m_minPercentage = width == 0 ? 0 : m_minBarWidth * 100 / width;
}

void SVGProgressBar::renderBackground() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    IVRARect window = getWindowRect();
    m_background.resizeUISurface(window);
    m_background.clearUISurface();
    RectangleContainer rects;
    SVGSlices(m_context.getSVGRenderer(), &m_background, layout).row("", IVRARect(0, 0, window.width(), window.height()), rects, rects, rects);
}

void SVGProgressBar::renderBar() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    IVRARect window = getWindowRect();
    m_bar.resizeUISurface(window);
    m_bar.clearUISurface();
    if (m_percentage == 0) return;
    int width = unsigned(m_minPercentage) < m_percentage ? int((long long)window.width() * m_percentage / 100) : m_minBarWidth;
    RectangleContainer rects;
    SVGSlices(m_context.getSVGRenderer(), &m_bar, layout).row("bar_", IVRARect(0, 0, width, window.height()), rects, rects, rects);
}

bool SVGProgressBar::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    SVGWindow::setWindowRect(rect);
    drawProgressBar();
    return true;
}

void SVGProgressBar::setActive(bool active) {
    if (changeActive(active)) drawProgressBar();
}

void SVGProgressBar::setFocus(bool focus) {
    if (changeFocus(focus)) drawProgressBar();
}

void SVGProgressBar::destroy() {
    SVGWindow::destroy();
    m_background.setCleanUISurface();
    m_bar.setCleanUISurface();
}
