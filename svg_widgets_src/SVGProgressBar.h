// SVGProgressBar: a percentage shown as a bar: a three-slice frame ("gRowL", "gRowM", "gRowR")
// and over it a three-slice bar ("bar_gRowL", "bar_gRowM", "bar_gRowR") stretched to the
// percentage of the width, never narrower than its two caps; at 0 percent only the frame shows.
// All four widget states use the same layout. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGPROGRESSBAR_H
#define SVG_WIDGETS_SRC_SVGPROGRESSBAR_H

#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

class SVGProgressBar : public SVGWindow {
public:
    SVGProgressBar(UIFramework& framework, SVGContext& context);
    ~SVGProgressBar() override {}

    bool handleMessage(const UIAnyMessage& message) override { return UIWindow::handleMessage(message); }
    void setFocus(bool focus) override;
    void destroy() override;
    bool setWindowRect(const IVRARect& rect) override;
    void setActive(bool active) override;

    // The rectangle is relative to the parent's client area; draws in every case.
    void create(int id, const IVRARect& rect, UIWindow* parent);
    // Stored at most 100; drawn again once created. True.
    bool setPercentage(unsigned percentage);
    unsigned getPercentage() const { return m_percentage; }

    void drawProgressBar();
    void renderBackground();
    void renderBar();
    void calculateMinBarSize();

    int minimumBarWidth() const { return m_minBarWidth; }
    int minimumPercentage() const { return m_minPercentage; }

private:
    SVGSurface m_background;
    SVGSurface m_bar;
    unsigned m_percentage;
    int m_minPercentage;
    int m_minBarWidth;
};

#endif
