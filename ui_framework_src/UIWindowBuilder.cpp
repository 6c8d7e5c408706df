#include "ui_framework_src/UIWindowBuilder.h"

#include "hal/AnyBitmapFont.h"
#include "slx/av/IVRAPaletteAPI.h"
#include "ui_framework_src/UIFrameworkTask.h"
#include "ui_framework_src/UISurface.h"

#include <algorithm>

int UIWindowBuilder::calculateTextWidth(const UString& text, const UITextStyle& style) {
    UISurface scratch(m_task->uiFramework());
    scratch.create(IVRARect(0, 0, 10, 200), false, false);
    UITextRenderInfo info;
    scratch.drawText(text, style, false, &info, nullptr, -1, nullptr, nullptr, 0, false);
    scratch.destroy();
    return info.width;
}

int UIWindowBuilder::calculateMaximumTextWidth(const std::vector<UString>& texts, const UITextStyle& style) {
    int widest = 0;
    for (const UString& text : texts) widest = std::max(widest, calculateTextWidth(text, style));
    return widest;
}

int UIWindowBuilder::getMaximumTextHeight(const UITextStyle& style) {
    hal::AnyBitmapFont* font = m_task->getFont(unsigned(style.fontId));
    if (font == nullptr) return -1;
    const hal::GlyphDimensions& extremes = font->getExtremes();
    return int(extremes.bottom) - int(extremes.top);
}

void UIWindowBuilder::drawWindow(UISurface* surface, UIWindowStyle& style, const IVRARect& rect) {
    if (surface == nullptr || rect.width() == 0 || rect.height() == 0) return;
    if (style.borderWidth < 0) style.borderWidth = 0;
    surface->clear();
    surface->drawRectangle(style.borderWidth, style.fillColour, style.borderColour, rect, &style.rectStyle);
}

void UIWindowBuilder::drawTitleBar(UISurface* surface, UIWindowStyle& style, unsigned char colour, const IVRARect& rect) {
    if (surface == nullptr || rect.width() == 0 || rect.height() == 0) return;
    if (style.borderWidth < 0) style.borderWidth = 0;
    UIRectStyle bar = style.rectStyle;
    bar.shapeType &= ~5;
    surface->drawRectangle(0, colour, colour, rect, &bar);
}

IVRARect UIWindowBuilder::getWindowDrawBounds(const IVRARect& rect, const UIWindowStyle& style) {
    const UIRectStyle& s = style.rectStyle;
    if (s.shapeType >= 4 && s.shapeType <= 7 && s.shadowShown) {
        int grow = std::max(0, s.shadowOffset);
        return IVRARect(rect.topLeft().x, rect.topLeft().y, rect.bottomRight().x + grow, rect.bottomRight().y + grow);
    }
    return rect;
}

bool UIWindowBuilder::setPixelBlending(bool on) {
    IVRAPaletteAPI* palette = m_task != nullptr ? dynamic_cast<IVRAPaletteAPI*>(m_task->palette()) : nullptr;
    return palette == nullptr || palette->setPixelBlending(on);
}
