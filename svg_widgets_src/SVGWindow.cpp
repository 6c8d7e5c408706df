#include "svg_widgets_src/SVGWindow.h"

#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSupplier.h"
#include "ui_framework_src/UIMessageTarget.h"

SVGWindow::SVGWindow(UIFramework& framework, SVGContext& context)
    : UIWindow(framework), m_context(context), m_state(ACTIVE_UNFOCUSED), m_cachedLayouts{}, m_layouts{-1, -1, -1, -1} {}

SVGWindow::SVGWindow(UIFramework& framework, SVGContext& context, int id)
    : UIWindow(framework, id), m_context(context), m_state(ACTIVE_UNFOCUSED), m_cachedLayouts{}, m_layouts{-1, -1, -1, -1} {}

void SVGWindow::setActive(bool active) {
    if (active) {
        if (m_state == INACTIVE_UNFOCUSED) m_state = ACTIVE_UNFOCUSED;
        else if (m_state == INACTIVE_FOCUSED) m_state = ACTIVE_FOCUSED;
    } else {
        if (m_state == ACTIVE_UNFOCUSED) m_state = INACTIVE_UNFOCUSED;
        else if (m_state == ACTIVE_FOCUSED) m_state = INACTIVE_FOCUSED;
    }
}

void SVGWindow::setFocus(bool focus) {
    UIMessageTarget::setFocus(focus);
    if (focus) {
        if (m_state == ACTIVE_UNFOCUSED) m_state = ACTIVE_FOCUSED;
        else if (m_state == INACTIVE_UNFOCUSED) m_state = INACTIVE_FOCUSED;
    } else {
        if (m_state == ACTIVE_FOCUSED) m_state = ACTIVE_UNFOCUSED;
        else if (m_state == INACTIVE_FOCUSED) m_state = INACTIVE_UNFOCUSED;
    }
}

const char* SVGWindow::getStateName() const {
    static const char* const kNames[4] = {"ACTIVE_UNFOCUSED", "ACTIVE_FOCUSED", "INACTIVE_UNFOCUSED", "INACTIVE_FOCUSED"};
    return m_state >= 0 && m_state <= 3 ? kNames[m_state] : "";
}

void SVGWindow::setSVGName(WIDGET_STATE state, int index) {
    if (state >= 0 && state <= 3) m_layouts[state] = index;
}

void SVGWindow::resetCachedXML() {
    for (SVGContainer*& c : m_cachedLayouts) c = nullptr;
}

SVGContainer* SVGWindow::currentLayout() {
    int s = int(m_state);
    if (s < 0 || s > 3) return nullptr;
    if (m_cachedLayouts[s] == nullptr && m_layouts[s] >= 0 && m_context.getSVGSupplier() != nullptr) m_cachedLayouts[s] = m_context.getSVGSupplier()->getSVG(m_layouts[s]);
    return m_cachedLayouts[s];
}

IVRARect SVGWindow::inParentClientArea(const IVRARect& rect, const UIWindow* parent) {
    if (parent == nullptr) return rect;
    IVRAPoint origin = parent->getClientRect().topLeft();
    return IVRARect(IVRAPoint(rect.topLeft().x + origin.x, rect.topLeft().y + origin.y), rect.width(), rect.height());
}

bool SVGWindow::changeActive(bool active) {
    WIDGET_STATE before = m_state;
    SVGWindow::setActive(active);
    return before != m_state && isCreated();
}

bool SVGWindow::changeFocus(bool focus) {
    WIDGET_STATE before = m_state;
    SVGWindow::setFocus(focus);
    return before != m_state && isCreated();
}

IVRARect SVGWindow::onScreen(const IVRARect& rect) {
    IVRAPoint origin = getWindowRect().topLeft();
    return IVRARect(IVRAPoint(rect.topLeft().x + origin.x, rect.topLeft().y + origin.y), rect.width(), rect.height());
}
