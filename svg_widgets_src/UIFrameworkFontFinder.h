// UIFrameworkFontFinder: up to 11 UI fonts with their line heights (the window builder's maximum
// text height for each), kept sorted by height; fonts of equal height keep their registration
// order. getFont gives the tallest font not taller than the wanted line height, or the smallest.
#ifndef SVG_WIDGETS_SRC_UIFRAMEWORKFONTFINDER_H
#define SVG_WIDGETS_SRC_UIFRAMEWORKFONTFINDER_H

#include "svg_widgets_src/FontFinder.h"

class UIFramework;

class UIFrameworkFontFinder : public FontFinder {
public:
    static const int kMaximumFonts = 11;

    explicit UIFrameworkFontFinder(UIFramework& framework) : m_framework(framework) {}

    // False when 11 fonts are registered (or the framework has no window builder yet).
    bool addUIFrameworkFont(unsigned fontId);
    // Registers a font of a known height (what addUIFrameworkFont does once it knows the height).
    bool addFont(unsigned fontId, int height);
    // 0 without fonts; lines below 1 count as 1.
    int getFont(int height, int lines) override;
    // 0 for a font not registered.
    int getFontHeight(unsigned fontId) override;
    int count() const { return m_count; }

private:
    void sort();

    UIFramework& m_framework;
    unsigned m_fontIds[kMaximumFonts] = {};
    int m_heights[kMaximumFonts] = {};
    int m_count = 0;
};

#endif
