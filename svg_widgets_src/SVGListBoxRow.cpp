#include "svg_widgets_src/SVGListBoxRow.h"

#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/SVGSupplier.h"

SVGListBoxRow::SVGListBoxRow(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context),
      m_background(context.getPaletteModel()),
      m_itemsLayout(-1),
      m_textLayouts{47, 44, 46, 45},
      m_items(context.getPaletteModel()),
      m_cachedItemsLayout(nullptr) {
    setSVGName(ACTIVE_UNFOCUSED, 43);
    setSVGName(ACTIVE_FOCUSED, 40);
    setSVGName(INACTIVE_UNFOCUSED, 42);
    setSVGName(INACTIVE_FOCUSED, 41);
}

void SVGListBoxRow::create(const IVRARect& rect, UIWindow* parent) {
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setParentWindow(parent);
    if (isCreated()) return;
    m_background.setUISurface(createSurface(moved, true, false));
    m_items.setUISurface(createSurface(moved, false, false));
    UIWindow::create();
    renderBackground();
    renderItems();
}

void SVGListBoxRow::setTextSVGName(WIDGET_STATE state, int index) {
    if (state >= 0 && state <= 3) m_textLayouts[state] = index;
}

void SVGListBoxRow::setItemsSvgName(int index) {
    if (index != m_itemsLayout) m_cachedItemsLayout = nullptr;
    m_itemsLayout = index;
}

void SVGListBoxRow::renderBackground() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    IVRARect window = getWindowRect();
    if (!m_background.resizeUISurface(window)) return;
    m_background.clearUISurface();
    RectangleContainer rects;
    SVGSlices(m_context.getSVGRenderer(), &m_background, layout).row("", IVRARect(0, 0, window.width(), window.height()), rects, rects, rects);
}

void SVGListBoxRow::renderItems() {
    if (m_cachedItemsLayout == nullptr && m_itemsLayout >= 0 && m_context.getSVGSupplier() != nullptr) m_cachedItemsLayout = m_context.getSVGSupplier()->getSVG(m_itemsLayout);
    if (m_cachedItemsLayout == nullptr) return;
    m_itemRects.clear();
    IVRARect window = getWindowRect();
    m_items.resizeUISurface(window);
    m_items.clearUISurface();
    SVGSlices(m_context.getSVGRenderer(), &m_items, m_cachedItemsLayout).stretched("rowItems", "mRowM", m_itemRects, IVRARect(0, 0, window.width(), window.height()), SVGSlices::Horizontal);
}

bool SVGListBoxRow::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    if (rect == getWindowRect()) return true;
    SVGWindow::setWindowRect(rect);
    renderBackground();
    renderItems();
    return true;
}

bool SVGListBoxRow::rowFocus(bool focus) {
    bool changed = changeFocus(focus);
    if (changed) renderBackground();
    return changed;
}

bool SVGListBoxRow::rowActive(bool active) {
    bool changed = changeActive(active);
    if (changed) renderBackground();
    return changed;
}

void SVGListBoxRow::setFocus(bool focus) { rowFocus(focus); }

void SVGListBoxRow::setActive(bool active) { rowActive(active); }

void SVGListBoxRow::destroy() {
    SVGWindow::destroy();
    m_background.setCleanUISurface();
    m_items.setCleanUISurface();
}
