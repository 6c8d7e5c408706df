#include "svg_widgets_src/SVGSlideBar.h"

#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGRenderer.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/WidgetStandardNames.h"
#include "ui_framework_src/UIKeyPressMessage.h"

#include <algorithm>

SVGSlideBar::SVGSlideBar(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context),
      m_track(context.getPaletteModel()),
      m_knob(context.getPaletteModel()),
      m_minimum(0),
      m_maximum(0),
      m_value(0),
      m_step(1),
      m_knobPosition(0),
      m_knobWidth(0),
      m_trackWidth(0) {
    SVGWindow::setFocus(true);
    resetCachedXML();
    setSVGName(ACTIVE_UNFOCUSED, 244);
    setSVGName(ACTIVE_FOCUSED, 245);
    setSVGName(INACTIVE_UNFOCUSED, 246);
    setSVGName(INACTIVE_FOCUSED, 247);
}

bool SVGSlideBar::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        ZAZ_keypressId key = static_cast<const UIKeyPressMessage&>(message).key();
        if (key == ZAZ_KEY_LEFT) return onKeyLeft();
        if (key == ZAZ_KEY_RIGHT) return onKeyRight();
    }
    return UIWindow::handleMessage(message);
}

void SVGSlideBar::create(int id, int minimum, int maximum, const IVRARect& rect, UIWindow* parent) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = inRange(m_value);
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setId(id);
    setParentWindow(parent);
    if (!isCreated()) {
        m_track.setUISurface(createSurface(moved, true, false));
        m_knob.setUISurface(createSurface(moved, true, false));
        UIWindow::create();
    }
    renderBackground();
    renderSlider();
}

int SVGSlideBar::inRange(int value) const {
    int low = std::min(m_minimum, m_maximum), high = std::max(m_minimum, m_maximum);
    return std::min(std::max(value, low), high);
}

void SVGSlideBar::setSliderValue(int value) {
    m_value = inRange(value);
    renderSlider();
}

void SVGSlideBar::setSliderRangeValues(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_value = inRange(m_value);
    renderSlider();
}

bool SVGSlideBar::onKeyLeft() {
    long long v = (long long)m_value - m_step;
    m_value = v < m_minimum ? m_minimum : int(v);
    renderSlider();
    return true;
}

bool SVGSlideBar::onKeyRight() {
    long long v = (long long)m_value + m_step;
    m_value = v > m_maximum ? m_maximum : int(v);
    renderSlider();
    return true;
}

void SVGSlideBar::drawSliderBar() {
    renderBackground();
    renderSlider();
}

int SVGSlideBar::calculateSliderPosition() {
    if (m_minimum == m_maximum) {
        m_knobPosition = 0;
        return m_minimum;
    }
    m_knobPosition = double(m_value - m_minimum) * (double(m_trackWidth) / double(m_maximum - m_minimum));
    return m_value - m_minimum;
}

void SVGSlideBar::renderBackground() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) return;
    IVRARect window = getWindowRect();
    m_track.resizeUISurface(window);
    m_track.clearUISurface();
    RectangleContainer rects;
    SVGSlices(m_context.getSVGRenderer(), &m_track, layout).row("", IVRARect(0, 0, window.width(), window.height()), rects, rects, rects);
}

void SVGSlideBar::renderSlider() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr || m_context.getSVGRenderer() == nullptr) return;
    IVRARect window = getWindowRect();
    m_knob.resizeUISurface(window);
    RectangleContainer rects;
    m_context.getSVGRenderer()->renderGroup(&m_knob, layout, WidgetStandardNames::SLIDER_GROUP, rects, nullptr);
    const RectangleDescription* mask = rects.getRectangle(WidgetStandardNames::SLIDER_MASK);
    m_knobWidth = mask != nullptr ? mask->rect.width() : 0;
    m_knob.clearUISurface();
    m_trackWidth = int(window.width() - m_knobWidth);
    calculateSliderPosition();
    if (m_knobWidth == 0) return;
    IVRARect area(int(m_knobPosition), 0, int(m_knobWidth + m_knobPosition), window.height());
    SVGSlices(m_context.getSVGRenderer(), &m_knob, layout).stretched(WidgetStandardNames::SLIDER_GROUP, WidgetStandardNames::SLIDER_MASK, rects, area, SVGSlices::Horizontal);
}

bool SVGSlideBar::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    SVGWindow::setWindowRect(rect);
    renderBackground();
    renderSlider();
    return true;
}

void SVGSlideBar::setActive(bool active) {
    if (changeActive(active)) drawSliderBar();
}

void SVGSlideBar::setFocus(bool focus) {
    if (changeFocus(focus)) drawSliderBar();
}

void SVGSlideBar::destroy() {
    SVGWindow::destroy();
    m_track.setCleanUISurface();
    m_knob.setCleanUISurface();
}
