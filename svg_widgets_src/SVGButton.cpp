/*
 * Draws a button on two surfaces, one for the background and one for the text, and turns its push
 * key into a message to the parent. Creation, moving and changes of state all lead to drawButton,
 * which renders the background first, since that step finds the text position and alignment the
 * foreground uses. A text change redraws the foreground alone. The two free functions measure text
 * and choose a font for a given height.
 */
#include "svg_widgets_src/SVGButton.h"

#include "svg_widgets_src/FontFinder.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/WidgetStandardNames.h"
#include "ui_framework_src/UIButtonPushedNotifyMessage.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UISurface.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("svg_widgets/SVGButton", false);
}  // namespace

int measureSVGTextWidth(UIFramework& framework, SVGContext& context, const UString& text, int font, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour,
                        rgba_drawing_colour backgroundColour, bool wrap) {
    SVGSurface scratch(context.getPaletteModel());
    UISurface* surface = new UISurface(framework);
    if (!surface->create(IVRARect(0, 0, 10, 200), false, false)) {
        delete surface;
        return 0;
    }
    scratch.setUISurface(surface);
    int width = scratch.getTextLength(text, font, ellipsis, lineSpacing, textColour, backgroundColour, wrap);
    // The surface is taken from scratch before it is destroyed and deleted, because scratch itself
    // lives on until the function returns.
    scratch.setCleanUISurface();
    surface->destroy();
    delete surface;
    return width;
}

int findSVGFont(SVGContext& context, int height, int lines) {
    FontFinder* fonts = context.getFontFinder();
    // A line count below 1 is treated as 1.
    return fonts == nullptr ? 0 : fonts->getFont(height, lines < 1 ? 1 : lines);
}

SVGButton::SVGButton(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context),
      m_background(context.getPaletteModel()),
      m_textSurface(context.getPaletteModel()),
      m_pushKey(ZAZ_KEY_SELECT),
      m_ellipsis(false),
      m_lineSpacing(0),
      m_wrap(false),
      m_lineCount(1),
      m_alignment(SVGSurface::MIDDLE_LEFT),
      m_alignmentFixed(false),
      m_glyph(framework, context),
      m_glyphIds{-1, -1, -1, -1} {
    resetCachedXML();
    setSVGName(ACTIVE_UNFOCUSED, 11);
    setSVGName(ACTIVE_FOCUSED, 10);
    setSVGName(INACTIVE_UNFOCUSED, 13);
    setSVGName(INACTIVE_FOCUSED, 12);
}

SVGButton::~SVGButton() {}

bool SVGButton::handleMessage(const UIAnyMessage& message) {
    // The result of onKeyPress is final: a key that is not the push key returns false without
    // being offered to UIWindow.
    if (message.type() == UIKeyPressMessage::MessageType) return onKeyPress(static_cast<const UIKeyPressMessage&>(message));
    return UIWindow::handleMessage(message);
}

void SVGButton::create(int id, const UString& text, const IVRARect& rect, UIWindow* parent) { commonCreateStep(id, text, rect, parent); }

void SVGButton::create(int id, int textId, const IVRARect& rect, UIWindow* parent) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(textId, text);
    commonCreateStep(id, text, rect, parent);
}

void SVGButton::commonCreateStep(int id, const UString& text, const IVRARect& rect, UIWindow* parent) {
    // The caller's rectangle is relative to the parent; the converted one is used for the window
    // and both surfaces.
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setParentWindow(parent);
    setId(id);
    m_text = text;
    // Surfaces are made only for a button not yet created; otherwise drawButton fits the existing
    // ones to the new rectangle.
    if (!isCreated()) {
        m_background.setUISurface(createSurface(moved, true, false));
        m_textSurface.setUISurface(createSurface(moved, true, false));
        UIWindow::create();
    }
    drawButton();
}

void SVGButton::drawButton() {
    m_background.resizeUISurface(getWindowRect());
    renderBackground();
    renderForeground();
}

void SVGButton::renderBackground() {
    SVGContainer* layout = currentLayout();
    if (layout == nullptr) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("button %d: no layout for state %d\n", id(), int(m_state)));
        m_background.clearUISurface();
        return;
    }
    m_background.clearUISurface();
    IVRARect window = getWindowRect();
    int width = window.width(), height = window.height();
    bool alignmentFound = false;
    bool glyphFound = false;
    IVRARect glyph;
    auto takeAlignment = [&](RectangleContainer& rects, SVGSurface::TEXT_ALIGN value) {
        // The first marker met decides, unless setTextAlignment has fixed the alignment.
        if (!m_alignmentFixed && !alignmentFound && rects.getRectangle(WidgetStandardNames::ALIGNMENT) != nullptr) {
            m_alignment = value;
            alignmentFound = true;
        }
    };
    // A glyph in the left cap replaces one found before it, while the other slices count only if
    // none was found yet. For the right cap, a button 120 wide with a glyph 16 wide places it from
    // x 104 to 120, keeping the layout's y values.
    auto after = [&](SVGSlices::RowSlice slice, RectangleContainer& rects) {
        const RectangleDescription* g = rects.getRectangle(WidgetStandardNames::GLYPH);
        if (slice == SVGSlices::Left) {
            takeAlignment(rects, SVGSurface::MIDDLE_LEFT);
            if (g != nullptr) glyph = g->rect, glyphFound = true;
        } else if (slice == SVGSlices::Right) {
            takeAlignment(rects, SVGSurface::MIDDLE_RIGHT);
            // A glyph of the right cap sits flush with the button's right edge.
            if (!glyphFound && g != nullptr) glyph = IVRARect(width - g->rect.width(), g->rect.topLeft().y, width, g->rect.bottomRight().y), glyphFound = true;
        } else {
            takeAlignment(rects, SVGSurface::MIDDLE_CENTRE);
            if (!glyphFound && g != nullptr) glyph = g->rect, glyphFound = true;
        }
    };
    SVGSlices slices(m_context.getSVGRenderer(), &m_background, layout);
    slices.row("", IVRARect(0, 0, width, height), m_leftRects, m_middleRects, m_rightRects, after);
    // Only the middle slice can supply the text position. Without it the previous position stays
    // in use and the return leaves the glyph as it was.
    const RectangleDescription* textPos = m_middleRects.getRectangle(WidgetStandardNames::TEXT_POSITION);
    if (textPos == nullptr) return;
    m_textPosition = *textPos;
    // The mask keeps the index within the four entries; an id of -1 means no image for that state.
    int glyphId = m_glyphIds[int(m_state) & 3];
    if (glyphFound && glyphId != -1) {
        m_glyph.setVisible(true);
        m_glyph.create(glyphId, glyph, this);
    } else {
        m_glyph.setVisible(false);
    }
}

void SVGButton::renderForeground() {
    IVRARect textRect = onScreen(m_textPosition.rect);
    if (!m_textSurface.resizeUISurface(textRect)) return;
    m_textSurface.clearUISurface();
    // The font is chosen from the height of the text rectangle and the line count, so setLineCount
    // affects the text size too.
    int font = findSVGFont(m_context, textRect.height(), m_lineCount);
    m_textSurface.drawText(m_text, font, m_ellipsis, m_lineSpacing, m_textPosition.strokeColour, m_textPosition.fillColour, m_wrap, m_alignment, unsigned(m_lineCount),
                           unsigned(textRect.width()), unsigned(textRect.height()), -1);
}

bool SVGButton::onKeyPress(const UIKeyPressMessage& message) {
    UIWindow* parent = parentWindow();
    if (message.key() != m_pushKey || parent == nullptr) return false;
    trace_output(&s_tracer, 4, 1, 0, trace_string("button %d pushed\n", id()));
    UIButtonPushedNotifyMessage pushed(id());
    // The parent is called directly, so its handler finishes before this method returns, and the
    // message lives only that long. No member of the button is used after the call.
    parent->handleMessage(pushed);
    return true;
}

bool SVGButton::setText(const UString& text) {
    // The text surface exists only after creation, so an earlier call is refused and the text is
    // not kept for later.
    if (!isCreated()) return false;
    m_text = text;
    m_textSurface.clearUISurface();
    renderForeground();
    return true;
}

bool SVGButton::setText(int textId) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources == nullptr || !resources->lookupString(textId, text)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("button %d: no string %d\n", id(), textId));
        return false;
    }
    return setText(text);
}

void SVGButton::setTextAlignment(SVGSurface::TEXT_ALIGN alignment) {
    m_alignment = alignment;
    // An alignment of 0 hands the choice back to the layout; m_alignment then stays 0 until a
    // background drawing meets a marker.
    m_alignmentFixed = alignment != 0;
}

void SVGButton::setGlyphId(int imageId, SVGWindow::WIDGET_STATE state) {
    // A state outside 0 to 3 is ignored, which keeps the write inside the array. The new image
    // shows at the next drawing.
    if (state >= 0 && state <= 3) m_glyphIds[state] = imageId;
}

int SVGButton::getTextWidth() {
    // Uses the text height found by the last background drawing and always measures one line with
    // ellipsis on; the button's own line count, spacing, wrap and ellipsis settings play no part.
    int font = findSVGFont(m_context, m_textPosition.rect.height(), 1);
    return calculateTextWidth(m_text, font, true, 0, rgba_drawing_colour(), rgba_drawing_colour(), false, 0, 0, 0);
}

int SVGButton::calculateTextWidth(const UString& text, int font, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour, rgba_drawing_colour backgroundColour, bool wrap, unsigned,
                                  unsigned, unsigned) {
    // The three unnamed numbers are accepted but have no effect on the width.
    return measureSVGTextWidth(m_framework, m_context, text, font, ellipsis, lineSpacing, textColour, backgroundColour, wrap);
}

void SVGButton::setActive(bool active) {
    // Redraws only when changeActive reports a change; setFocus works the same way.
    if (changeActive(active)) drawButton();
}

void SVGButton::setFocus(bool focus) {
    if (changeFocus(focus)) drawButton();
}

bool SVGButton::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    // The rectangle must be stored before drawing, because drawButton reads it back through
    // getWindowRect. Unlike in create, it is not converted from the parent's client area.
    SVGWindow::setWindowRect(rect);
    drawButton();
    return true;
}

void SVGButton::destroy() {
    // The window goes first, then both surface holders let go of their surfaces.
    SVGWindow::destroy();
    m_background.setCleanUISurface();
    m_textSurface.setCleanUISurface();
}
