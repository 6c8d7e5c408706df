// SVGButton: the push button of the menu dialogs. Its background is a three-slice row ("gRowL",
// "gRowM" stretched, "gRowR") of the layout of its widget state; its text is drawn in the
// layout's "textPos" with that rect's colours; a "glyph" rect places an optional image per state.
// The push key (526 "select") on a button with a parent window hands a UIButtonPushedNotifyMessage
// with the button's id straight to the parent's handleMessage. UI thread only.
#ifndef SVG_WIDGETS_SRC_SVGBUTTON_H
#define SVG_WIDGETS_SRC_SVGBUTTON_H

#include "porting/system/zaz_keys.h"
#include "svg_widgets_src/RectangleContainer.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGSurface.h"
#include "svg_widgets_src/SVGWindow.h"
#include "utilities/UString.h"

class UIKeyPressMessage;

class SVGButton : public SVGWindow {
public:
    SVGButton(UIFramework& framework, SVGContext& context);
    ~SVGButton() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void setFocus(bool focus) override;
    void destroy() override;
    bool setWindowRect(const IVRARect& rect) override;
    void setActive(bool active) override;
    virtual void renderBackground();

    // The rectangle is relative to the parent's client area. Again on a created button: updates
    // rectangle, parent, id and text and draws again, without new surfaces.
    void create(int id, const UString& text, const IVRARect& rect, UIWindow* parent);
    void create(int id, int textId, const IVRARect& rect, UIWindow* parent);

    // Only once created (else false and nothing changes).
    bool setText(const UString& text);
    bool setText(int textId);
    const UString& getText() const { return m_text; }

    // Settings for the next drawing. A non-zero alignment is fixed: the layout no longer chooses.
    void setTextAlignment(SVGSurface::TEXT_ALIGN alignment);
    void setElipses(bool ellipsis) { m_ellipsis = ellipsis; }
    void setWrapText(bool wrap) { m_wrap = wrap; }
    void setLineCount(int lines) { m_lineCount = lines; }
    void setLineSpacing(int spacing) { m_lineSpacing = spacing; }
    void setGlyphId(int imageId, SVGWindow::WIDGET_STATE state);
    void setPushKey(ZAZ_keypressId key) { m_pushKey = key; }

    int getTextWidth();
    int calculateTextWidth(const UString& text, int font, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour, rgba_drawing_colour backgroundColour, bool wrap, unsigned, unsigned, unsigned);

    void drawButton();
    void renderForeground();
    bool onKeyPress(const UIKeyPressMessage& message);

    SVGSurface::TEXT_ALIGN getTextAlignment() const { return m_alignment; }
    const RectangleDescription& getTextPosition() const { return m_textPosition; }
    SVGImage& glyphImage() { return m_glyph; }
    SVGSurface& backgroundSurface() { return m_background; }
    SVGSurface& textSurface() { return m_textSurface; }

private:
    void commonCreateStep(int id, const UString& text, const IVRARect& rect, UIWindow* parent);

    SVGSurface m_background;
    SVGSurface m_textSurface;
    RectangleContainer m_middleRects;
    RectangleContainer m_leftRects;
    RectangleContainer m_rightRects;
    UString m_text;
    ZAZ_keypressId m_pushKey;
    bool m_ellipsis;
    int m_lineSpacing;
    bool m_wrap;
    int m_lineCount;
    RectangleDescription m_textPosition;
    SVGSurface::TEXT_ALIGN m_alignment;
    bool m_alignmentFixed;
    SVGImage m_glyph;
    int m_glyphIds[4];
};

// The text width measured on a scratch surface made for the purpose; 0 when none can be made.
int measureSVGTextWidth(UIFramework& framework, SVGContext& context, const UString& text, int font, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour,
                        rgba_drawing_colour backgroundColour, bool wrap);
// The font for a text rectangle of the height shown in lines; 0 without a font finder.
int findSVGFont(SVGContext& context, int height, int lines);

#endif
