// SVGTextBox: the text widget of the dialogs. A box of one visible line is framed by a three-slice
// row, any other by a nine-slice frame; the text is laid out in the layout's "textPos" with its
// colours (or the override colours), may wrap and end in an ellipsis, and scrolls by lines
// ("up", "down") and pages ("program_up", "program_down"). A frame whose right column names
// "scrollPos" carries a scroll bar there. A new text box is focused (state FA). UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGTEXTBOX_H
#define SVG_WIDGETS_SRC_SVGTEXTBOX_H

#include "porting/system/zaz_keys.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGScrollBar.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"
#include "utilities/UString.h"

class UIKeyPressMessage;

class SVGTextBox : public SVGWindow {
public:
    SVGTextBox(UIFramework& framework, SVGContext& context);
    ~SVGTextBox() override {}

    bool handleMessage(const UIAnyMessage& message) override;
    void setFocus(bool focus) override;
    void destroy() override;
    bool setWindowRect(const IVRARect& rect) override;
    void setActive(bool active) override;
    virtual void findFont(bool choose) { m_fontNeedsChoosing = choose; }
    // A state without a design (layout -1) draws no plate: the text alone, over what is below.
    virtual void renderBackground();
    virtual void renderForeground();

    // The rectangle is relative to the parent's client area; visible lines 1 is a one-line box,
    // 0 as many lines as fit (no paging). Again on a created box: updates rectangle, id, parent
    // and text and draws nothing.
    void create(int id, const UString& text, const IVRARect& rect, int visibleLines, UIWindow* parent);
    void create(int id, int textId, const IVRARect& rect, int visibleLines, UIWindow* parent);

    // Only once created (else false); the text shows from its first line.
    bool setText(const UString& text);
    bool setText(int textId);
    const UString& getText() const { return m_text; }
    int getNumberOfLinesOfText() const { return m_totalLines; }

    // Settings for the next drawing. Alignment 5 (middle-centre) switches the ellipsis off and
    // refuses it while it lasts.
    void setElipses(bool ellipsis);
    void setWrapText(bool wrap) { m_wrap = wrap; }
    void setTextAlignment(SVGSurface::TEXT_ALIGN alignment);
    void setFont(unsigned fontId);
    void overrideTextColours(rgba_drawing_colour text, rgba_drawing_colour background);

    void setScrollUpKey(ZAZ_keypressId key) { m_scrollUpKey = key; }
    void setScrollDownKey(ZAZ_keypressId key) { m_scrollDownKey = key; }
    void setPageUpKey(ZAZ_keypressId key) { m_pageUpKey = key; }
    void setPageDownKey(ZAZ_keypressId key) { m_pageDownKey = key; }
    void setScrollSVGName(SVGWindow::WIDGET_STATE state, int layoutIndex) { m_scrollBar.setSVGName(state, layoutIndex); }

    void scrollText(int lines);
    void scrollToBottom() { scrollText(m_totalLines); }
    // One page further per call; after the last full page back to the first.
    void autoScrollText();
    // Stored only; takes effect at the next scroll.
    void setScrollPosition(int position) { m_scrollPosition = position; }
    void updateScrollbar();

    int getTextWidth();
    int calculateTextWidth(const UString& text, int font, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour, rgba_drawing_colour backgroundColour, bool wrap, unsigned, unsigned, unsigned);
    bool onKeyPress(const UIKeyPressMessage& message);

    int getScrollPosition() const { return m_scrollPosition; }
    int getVisibleLines() const { return m_visibleLines; }
    int getLineHeight() const { return m_lineHeight; }
    bool getElipses() const { return m_ellipsis; }
    SVGSurface::TEXT_ALIGN getTextAlignment() const { return m_alignment; }
    const RectangleDescription& getTextPosition() const { return m_textPosition; }
    SVGScrollBar& scrollBar() { return m_scrollBar; }
    SVGSurface& backgroundSurface() { return m_background; }
    SVGSurface& textSurface() { return m_textSurface; }

private:
    void scrollTo(int position);

    UString m_text;
    SVGScrollBar m_scrollBar;
    ZAZ_keypressId m_scrollDownKey;
    ZAZ_keypressId m_scrollUpKey;
    ZAZ_keypressId m_pageDownKey;
    ZAZ_keypressId m_pageUpKey;
    RectangleContainer m_rects;
    bool m_wrap;
    bool m_ellipsis;
    int m_visibleLines;
    int m_totalLines;
    int m_scrollPosition;
    int m_lineHeight;
    SVGSurface m_background;
    SVGSurface m_textSurface;
    RectangleDescription m_textPosition;
    bool m_coloursOverridden;
    rgba_drawing_colour m_overrideText;
    rgba_drawing_colour m_overrideBackground;
    bool m_fontNeedsChoosing;
    bool m_fontFixed;
    unsigned m_font;
    SVGSurface::TEXT_ALIGN m_alignment;
    bool m_alignmentFixed;
};

#endif
