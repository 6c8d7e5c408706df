// TextSizeFinder: the width in pixels of a text in a UI font, measured by laying it out on a small
// scratch surface (invisible, no video) with the SVG context's palette model, without wrapping and
// with line spacing 0. UI thread only (the scratch surface is a UI surface).
#ifndef APP_TEXTSIZEFINDER_H
#define APP_TEXTSIZEFINDER_H

class SVGContext;
class UIFramework;
class UString;

class TextSizeFinder {
public:
    TextSizeFinder(UIFramework& framework, SVGContext& context) : m_framework(framework), m_context(context) {}

    // The width of the text's widest line in the font, cut with an ellipsis when asked; 0 when
    // the scratch surface cannot be made.
    int calculateTextWidth(const UString& text, int font, bool ellipsis);

private:
    UIFramework& m_framework;
    SVGContext& m_context;
};

#endif
