// SVGScrollBar: the vertical scroll indicator of text boxes and lists: a track ("gTopM", "gRowM"
// stretched, "gBotM") and a bar ("bar_gTopM", "bar_gRowM", "bar_gBotM") whose length shows the
// visible part of a list and whose place shows the first visible entry. It takes no keys; its
// owner gives it the total, the visible count and the position. A list that fits shows nothing,
// track included. A new scroll bar is focused (state FA). UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGSCROLLBAR_H
#define SVG_WIDGETS_SRC_SVGSCROLLBAR_H

#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

class SVGScrollBar : public SVGWindow {
public:
    SVGScrollBar(UIFramework& framework, SVGContext& context);
    ~SVGScrollBar() override {}

    bool handleMessage(const UIAnyMessage& message) override { return UIWindow::handleMessage(message); }
    void setFocus(bool focus) override;
    void destroy() override;
    bool setWindowRect(const IVRARect& rect) override;
    void setActive(bool active) override;

    // The rectangle is relative to the parent's client area; draws in every case.
    void create(int id, const IVRARect& rect, UIWindow* parent);
    // False when not created or position > total; else stores and draws.
    bool setScrollPosition(int total, int visible, int position);

    void drawScrollBar();
    void renderBackground();
    void renderBar();
    void calculateMinBarSize();
    void calculateBarSizeAndPosition();

    int barPosition() const { return m_barPosition; }
    int barLength() const { return m_barLength; }
    int minimumBarLength() const { return m_minBarLength; }
    bool trackDrawn() const { return m_trackDrawn; }

private:
    SVGSurface m_track;
    SVGSurface m_bar;
    int m_barPosition;
    int m_barLength;
    int m_minBarLength;
    int m_total;
    int m_visible;
    int m_position;
    bool m_trackDrawn;
};

#endif
