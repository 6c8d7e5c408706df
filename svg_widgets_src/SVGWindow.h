// SVGWindow: a UI window drawn from layouts through the SVG context. It keeps one of four widget
// states (0 active unfocused, 1 active focused, 2 inactive unfocused, 3 inactive focused) and one
// layout index per state (-1 for none), with a cached layout container per state for widgets
// that remember them. The state changes only through setActive and setFocus. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGWINDOW_H
#define SVG_WIDGETS_SRC_SVGWINDOW_H

#include "ui_framework_src/UIWindow.h"

class SVGContainer;
class SVGContext;

class SVGWindow : public UIWindow {
public:
    enum WIDGET_STATE { ACTIVE_UNFOCUSED = 0, ACTIVE_FOCUSED = 1, INACTIVE_UNFOCUSED = 2, INACTIVE_FOCUSED = 3 };

    SVGWindow(UIFramework& framework, SVGContext& context);
    SVGWindow(UIFramework& framework, SVGContext& context, int id);
    ~SVGWindow() override {}

    void setFocus(bool focus) override;
    void destroy() override { UIWindow::destroy(); }
    bool setWindowPosition(const IVRAPoint& p) override { return UIWindow::setWindowPosition(p); }
    bool setWindowRect(const IVRARect& rect) override { return UIWindow::setWindowRect(rect); }
    // true: 2 becomes 0 and 3 becomes 1; false: 0 becomes 2 and 1 becomes 3.
    virtual void setActive(bool active);

    WIDGET_STATE getState() const { return m_state; }
    bool isActive() const { return m_state == ACTIVE_UNFOCUSED || m_state == ACTIVE_FOCUSED; }
    // "ACTIVE_UNFOCUSED" ... "INACTIVE_FOCUSED", "" for any other value.
    const char* getStateName() const;
    void setSVGName(WIDGET_STATE state, int index);
    int getSVGName(WIDGET_STATE state) const { return state >= 0 && state <= 3 ? m_layouts[state] : -1; }
    void resetCachedXML();
    SVGContext& context() const { return m_context; }

protected:
    // The layout of the current state: the cached one, else fetched from the layout supplier and
    // cached; null when the state has none.
    SVGContainer* currentLayout();
    // setActive and setFocus of this class; true when the widget state changed on a created window,
    // that is when a widget draws itself again.
    bool changeActive(bool active);
    bool changeFocus(bool focus);
    // A rectangle of the window's own surfaces (relative to its top-left corner), on the screen.
    IVRARect onScreen(const IVRARect& rect);
    // A rectangle given relative to the parent's client area, on the screen.
    static IVRARect inParentClientArea(const IVRARect& rect, const UIWindow* parent);

    SVGContext& m_context;
    WIDGET_STATE m_state;
    SVGContainer* m_cachedLayouts[4];
    int m_layouts[4];
};

#endif
