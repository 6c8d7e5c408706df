// SVGSlideBar: a horizontal slider for a value between a minimum and a maximum: a track drawn as
// a three-slice row and a knob ("gSlider" with its mask "mSlider") drawn at the value's place.
// "left" and "right" move the value a step, held within the range; the parent reads the value.
// The value is held within the range however it is set, so the knob never leaves the track; a
// layout without "mSlider" draws no knob. A new slide bar is focused (state FA). UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGSLIDEBAR_H
#define SVG_WIDGETS_SRC_SVGSLIDEBAR_H

#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"

class UIKeyPressMessage;

class SVGSlideBar : public SVGWindow {
public:
    SVGSlideBar(UIFramework& framework, SVGContext& context);
    ~SVGSlideBar() override {}

    bool handleMessage(const UIAnyMessage& message) override;
    void setFocus(bool focus) override;
    void destroy() override;
    bool setWindowRect(const IVRARect& rect) override;
    void setActive(bool active) override;
    // The rectangle is relative to the parent's client area.
    virtual void create(int id, int minimum, int maximum, const IVRARect& rect, UIWindow* parent);
    virtual void renderBackground();
    virtual void renderSlider();

    void setSliderValue(int value);
    void setSliderRangeValues(int minimum, int maximum);
    void setSliderStep(unsigned step) { m_step = int(step); }
    int getSliderValue() const { return m_value; }
    int getSliderMin() const { return m_minimum; }
    int getSliderMax() const { return m_maximum; }

    bool onKeyLeft();
    bool onKeyRight();
    void drawSliderBar();
    // The knob's place for the value; returns value - minimum (the minimum when the range is empty).
    int calculateSliderPosition();

    double knobPosition() const { return m_knobPosition; }
    double knobWidth() const { return m_knobWidth; }
    int trackWidth() const { return m_trackWidth; }

private:
    // The value within minimum .. maximum (whichever way round they are given).
    int inRange(int value) const;

    SVGSurface m_track;
    SVGSurface m_knob;
    int m_minimum;
    int m_maximum;
    int m_value;
    int m_step;
    double m_knobPosition;
    double m_knobWidth;
    int m_trackWidth;
};

#endif
