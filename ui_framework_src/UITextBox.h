// UITextBox: a multi-line text that scrolls by whole lines (the line spacing is the step) under
// the remote's keys, with optional scroll bars it creates and owns. Its default look and keys are
// the system environment resource's text box style. Rectangles given to create are relative to
// the parent's client area. UI thread only.
#ifndef UI_FRAMEWORK_SRC_UITEXTBOX_H
#define UI_FRAMEWORK_SRC_UITEXTBOX_H

#include "ui_framework_src/UICursorStyle.h"
#include "ui_framework_src/UITextBoxStyle.h"
#include "ui_framework_src/UIWindow.h"
#include "utilities/UString.h"

class UIScrollBar;

// How a new text is scrolled: keep the vertical percentage, to the top, to the bottom.
enum UIScrollPosition { UI_SCROLL_KEEP = 0, UI_SCROLL_TOP = 1, UI_SCROLL_BOTTOM = 2 };

class UITextBox : public UIWindow {
public:
    explicit UITextBox(UIFramework& framework);
    ~UITextBox() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    bool setWindowRect(const IVRARect& rect) override;
    IVRARect getClientMarginRect() const override;
    bool updateFromResource() override;

    bool create(int id, const UString& text, const IVRARect& rect, UIWindow* parent, UICursorStyle* cursorStyle,
                int cursorPosition);
    bool create(int id, int stringId, const IVRARect& rect, UIWindow* parent, UICursorStyle* cursorStyle,
                int cursorPosition);
    bool setText(const UString& text, UIScrollPosition position);
    bool setText(int stringId, UIScrollPosition position);
    bool drawTextBox(const UString& text, UIScrollPosition position);
    bool drawTextBox(int stringId, UIScrollPosition position);
    const UString& getText() const { return m_text; }
    IVRAPoint getTextScrollPercentage() const;
    bool setTextScrollPercentage(IVRAPoint percentages);
    int getNumberOfVisibleLines() const { return isCreated() ? m_visibleLines : 0; }
    int getNumberOfLinesOfText() const { return isCreated() ? m_totalLines : 0; }
    void setCursorPosition(int position);
    void setCursorStyle(UICursorStyle* style) { m_cursorStyle = style; }
    UITextBoxStyle getStyle();
    bool setStyle(const UITextBoxStyle& style);

    IVRAPoint scrollOffset() const { return m_offset; }
    const IVRARect& textArea() const { return m_textArea; }
    UIScrollBar* verticalScrollBar() const { return m_verticalBar; }
    UIScrollBar* horizontalScrollBar() const { return m_horizontalBar; }
    UISurface* textSurface() const { return m_textSurface; }

private:
    void computeTextArea();
    bool setTextInternal(const UString& text, UIScrollPosition position, bool forced);
    void placeScrollBar(UIScrollBar*& bar, bool wanted, bool vertical, const IVRARect& rect);
    void scrollTo();
    void updateScrollBars();
    bool handleKey(int key);
    void scrollVertically(int steps, bool down);
    void scrollHorizontally(int steps, bool right);

    UString m_text;
    IVRARect m_textArea;
    UISurface* m_frameSurface;
    UISurface* m_textSurface;
    UIScrollBar* m_verticalBar;
    UIScrollBar* m_horizontalBar;
    IVRAPoint m_offset;
    int m_pageLines;
    int m_visibleColumns;
    int m_visibleLines;
    int m_totalLines;
    int m_textWidth;
    UITextBoxStyle m_style;
    int m_cursorPosition;
    UICursorStyle* m_cursorStyle;
};

#endif
