#include "svg_widgets_src/UIFrameworkFontFinder.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UITextStyle.h"
#include "ui_framework_src/UIWindowBuilder.h"

#include <utility>

bool UIFrameworkFontFinder::addUIFrameworkFont(unsigned fontId) {
    if (m_count >= kMaximumFonts || m_framework.windowBuilder() == nullptr) return false;
    UITextStyle style;
    style.fontId = int(fontId);
    return addFont(fontId, m_framework.windowBuilder()->getMaximumTextHeight(style));
}

bool UIFrameworkFontFinder::addFont(unsigned fontId, int height) {
    if (m_count >= kMaximumFonts) return false;
    m_fontIds[m_count] = fontId;
    m_heights[m_count] = height;
    ++m_count;
    sort();
    return true;
}

// Bubble sort swapping neighbours only when the later is strictly smaller: equal heights keep
// their registration order.
void UIFrameworkFontFinder::sort() {
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < m_count; ++i) {
            if (m_heights[i + 1] < m_heights[i]) {
                std::swap(m_heights[i], m_heights[i + 1]);
                std::swap(m_fontIds[i], m_fontIds[i + 1]);
                swapped = true;
            }
        }
    }
}

int UIFrameworkFontFinder::getFont(int height, int lines) {
    if (m_count == 0) return 0;
    int wanted = height / (lines < 1 ? 1 : lines);
    int chosen = 0;
    for (int i = 0; i < m_count && m_heights[i] <= wanted; ++i) chosen = i;
    return int(m_fontIds[chosen]);
}

int UIFrameworkFontFinder::getFontHeight(unsigned fontId) {
    for (int i = 0; i < m_count; ++i)
        if (m_fontIds[i] == fontId) return m_heights[i];
    return 0;
}
