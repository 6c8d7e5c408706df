// SVGOverlay: a plain panel used as a backdrop: a three-slice row whose left and right caps can
// each be left out, the middle then taking their width. A new overlay is focused (state FA).
// UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGOVERLAY_H
#define SVG_WIDGETS_SRC_SVGOVERLAY_H

#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

class SVGOverlay : public SVGWindow {
public:
    SVGOverlay(UIFramework& framework, SVGContext& context);
    ~SVGOverlay() override {}

    bool handleMessage(const UIAnyMessage& message) override { return UIWindow::handleMessage(message); }
    void setFocus(bool focus) override;
    void destroy() override;
    // Only once created (else nothing changes and false).
    bool setWindowPosition(const IVRAPoint& p) override;
    bool setWindowRect(const IVRARect& rect) override;
    void setActive(bool active) override;

    // The rectangle is relative to the parent's client area; again on a created overlay only the
    // caps, rectangle, id and parent change.
    void create(int id, const IVRARect& rect, bool leftCap, bool rightCap, UIWindow* parent);
    void renderBackground();

private:
    RectangleContainer m_middleRects;
    RectangleContainer m_leftRects;
    RectangleContainer m_rightRects;
    SVGSurface m_surface;
    bool m_rightCap;
    bool m_leftCap;
};

#endif
