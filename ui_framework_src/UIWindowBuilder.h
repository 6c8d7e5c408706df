// UIWindowBuilder: the UI thread's assistant for measuring text and drawing plain window frames
// and title bars. UI thread only.
#ifndef UI_FRAMEWORK_SRC_UIWINDOWBUILDER_H
#define UI_FRAMEWORK_SRC_UIWINDOWBUILDER_H

#include "ivra/IVRARect.h"
#include "ui_framework_src/UITextStyle.h"
#include "ui_framework_src/UIWindowStyle.h"
#include "utilities/UString.h"

#include <vector>

class UIFrameworkTask;
class UISurface;

class UIWindowBuilder {
public:
    explicit UIWindowBuilder(UIFrameworkTask* task) : m_task(task) {}

    // Measured on a scratch surface that never reaches the screen.
    int calculateTextWidth(const UString& text, const UITextStyle& style);
    // 0 for no texts.
    int calculateMaximumTextWidth(const std::vector<UString>& texts, const UITextStyle& style);
    // The font's bottom extreme less its top extreme; -1 when the UI holds no such font.
    int getMaximumTextHeight(const UITextStyle& style);
    // Clears the surface and draws the frame; nothing for no surface or an empty rectangle. A
    // negative border width becomes 0 in the style.
    void drawWindow(UISurface* surface, UIWindowStyle& style, const IVRARect& rect);
    // A title bar over the surface's drawing, without bevel or shadow.
    void drawTitleBar(UISurface* surface, UIWindowStyle& style, unsigned char colour, const IVRARect& rect);
    // What drawWindow touches: grown right and down by the shadow offset for a shown shadow.
    static IVRARect getWindowDrawBounds(const IVRARect& rect, const UIWindowStyle& style);
    // Per-pixel blending of the UI client's palette; true without a palette service.
    bool setPixelBlending(bool on);

private:
    UIFrameworkTask* m_task;
};

#endif
