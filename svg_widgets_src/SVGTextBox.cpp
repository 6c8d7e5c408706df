/*
 * Draws a framed text on two surfaces and scrolls it by lines and pages. renderBackground paints
 * the slices of the current state's layout and leaves the text's rectangle and colours in
 * m_textPosition; renderForeground reads them, so the background has to be drawn first whenever
 * state or size change. The foreground pass also settles the font, the line height and the total
 * of lines, on which the scrolling methods depend. Scrolling shifts the finished text surface and
 * does not lay the text out again.
 */
#include "svg_widgets_src/SVGTextBox.h"

#include "svg_widgets_src/MaskPositioningTransform.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGSlices.h"
#include "svg_widgets_src/WidgetStandardNames.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

namespace {
QuoltTracer s_tracer("svg_widgets/SVGTextBox", false);
}  // namespace

SVGTextBox::SVGTextBox(UIFramework& framework, SVGContext& context)
    : SVGWindow(framework, context),
      m_scrollBar(framework, context),
      m_scrollDownKey(ZAZ_KEY_DOWN),
      m_scrollUpKey(ZAZ_KEY_UP),
      m_pageDownKey(ZAZ_KEY_PROGRAM_DOWN),
      m_pageUpKey(ZAZ_KEY_PROGRAM_UP),
      m_wrap(false),
      m_ellipsis(true),
      m_visibleLines(0),
      m_totalLines(0),
      m_scrollPosition(0),
      m_lineHeight(0),
      m_background(context.getPaletteModel()),
      m_textSurface(context.getPaletteModel()),
      m_coloursOverridden(false),
      m_fontNeedsChoosing(true),
      m_fontFixed(false),
      m_font(0),
      m_alignment(SVGSurface::MIDDLE_LEFT),
      m_alignmentFixed(false) {
    // Named with its class on purpose: the override here would redraw on a state change, and the
    // surfaces do not exist before create().
    SVGWindow::setFocus(true);
    resetCachedXML();
    setSVGName(ACTIVE_UNFOCUSED, 5);
    setSVGName(ACTIVE_FOCUSED, 3);
    setSVGName(INACTIVE_UNFOCUSED, 4);
    setSVGName(INACTIVE_FOCUSED, 2);
}

bool SVGTextBox::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) return onKeyPress(static_cast<const UIKeyPressMessage&>(message));
    return UIWindow::handleMessage(message);
}

void SVGTextBox::create(int id, const UString& text, const IVRARect& rect, int visibleLines, UIWindow* parent) {
    m_visibleLines = visibleLines;
    IVRARect moved = inParentClientArea(rect, parent);
    SVGWindow::setWindowRect(moved);
    setId(id);
    setParentWindow(parent);
    m_text = text;
    if (isCreated()) return;
    m_background.setUISurface(createSurface(moved, true, false));
    m_textSurface.setUISurface(createSurface(moved, true, false));
    UIWindow::create();
    renderBackground();
    // With an empty text the font choice and the line height stay open until the first setText().
    if (!m_text.empty()) renderForeground();
}

// A string that cannot be found does not stop the box from being created.
void SVGTextBox::create(int id, int textId, const IVRARect& rect, int visibleLines, UIWindow* parent) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources != nullptr) resources->lookupString(textId, text);
    create(id, text, rect, visibleLines, parent);
}

void SVGTextBox::renderBackground() {
    SVGContainer* layout = currentLayout();
    int width = m_background.width(), height = m_background.height();
    if (layout == nullptr) {
        // Without a design the text lies over whatever is below the box, in its middle four
        // fifths (as the designs place it).
        m_background.clearUISurface();
        // A box of 200 x 50 gives a text place at (4, 5) of 192 x 40. Just the rectangle is
        // replaced; the colours stay those of the last layout drawn.
        m_textPosition.rect = IVRARect(IVRAPoint(4, height / 10), width - 8, height * 4 / 5);
        return;
    }
    m_background.clearUISurface();
    // Rectangles left from the previous drawing would make the first slice claim the alignment and
    // could bring back a text place the new layout lacks.
    m_rects.clear();
    bool alignmentTaken = false;
    // The slice that first brings an alignment rectangle into m_rects decides the alignment, which
    // is why this runs straight after each slice. The rectangles pile up in m_rects, so without
    // alignmentTaken the later slices would find the same one and overwrite the choice. An
    // alignment set by setTextAlignment() wins over the layout.
    auto takeAlignment = [&](SVGSurface::TEXT_ALIGN value) {
        if (!m_alignmentFixed && !alignmentTaken && m_rects.getRectangle(WidgetStandardNames::ALIGNMENT) != nullptr) {
            m_alignment = value;
            alignmentTaken = true;
        }
    };
    SVGSlices slices(m_context.getSVGRenderer(), &m_background, layout);
    IVRARect whole(0, 0, width, height);
    if (m_visibleLines == 1) {
        IVRARect middleMask;
        auto after = [&](SVGSlices::RowSlice slice, RectangleContainer& rects) {
            // Indexed by the slice value, so the order of the entries has to follow
            // SVGSlices::RowSlice.
            static const SVGSurface::TEXT_ALIGN kRowAlignments[3] = {SVGSurface::MIDDLE_LEFT, SVGSurface::MIDDLE_RIGHT, SVGSurface::MIDDLE_CENTRE};
            takeAlignment(kRowAlignments[slice]);
            if (slice == SVGSlices::Middle) {
                const RectangleDescription* mask = rects.getRectangle(WidgetStandardNames::MASK_ROW_MIDDLE);
                if (mask != nullptr) middleMask = mask->rect;
            }
        };
        IVRARect centre = slices.row("", whole, m_rects, m_rects, m_rects, after);
        const RectangleDescription* textPos = m_rects.getRectangle(WidgetStandardNames::TEXT_POSITION);
        // The height test also keeps the division below from dividing by zero; without a usable
        // mask the text place is taken unstretched at the end of the method.
        if (textPos != nullptr && middleMask.height() > 0) {
            // A middle mask shorter than the box stretches the text place by the same ratio.
            RectangleDescription stretched = *textPos;
            float ratio = float(centre.height()) / float(middleMask.height());
            IVRARect& r = stretched.rect;
            // The top edge stays and the height grows: with a mask 20 high and a centre 40 high, a
            // text place at y 3 with height 14 ends at 3 + 28 = 31.
            r = IVRARect(r.topLeft().x, r.topLeft().y, r.bottomRight().x, r.topLeft().y + int(float(r.height()) * ratio));
            m_textPosition = stretched;
            return;
        }
    } else {
        // The corners come first because their sizes bound the other five slices. In a box 200
        // wide with corners 10 and 12 wide, the top middle runs from x 10 to 188.
        IVRARect topL = slices.anchored(WidgetStandardNames::GROUP_TOP_LEFT, WidgetStandardNames::MASK_TOP_LEFT, m_rects, whole, MaskPositioningTransform::TOP_LEFT);
        takeAlignment(SVGSurface::TOP_LEFT);
        IVRARect topR = slices.anchored(WidgetStandardNames::GROUP_TOP_RIGHT, WidgetStandardNames::MASK_TOP_RIGHT, m_rects, whole, MaskPositioningTransform::TOP_RIGHT);
        takeAlignment(SVGSurface::TOP_RIGHT);
        IVRARect botL = slices.anchored(WidgetStandardNames::GROUP_BOTTOM_LEFT, WidgetStandardNames::MASK_BOTTOM_LEFT, m_rects, whole, MaskPositioningTransform::BOTTOM_LEFT);
        takeAlignment(SVGSurface::BOTTOM_LEFT);
        IVRARect botR = slices.anchored(WidgetStandardNames::GROUP_BOTTOM_RIGHT, WidgetStandardNames::MASK_BOTTOM_RIGHT, m_rects, whole, MaskPositioningTransform::BOTTOM_RIGHT);
        takeAlignment(SVGSurface::BOTTOM_RIGHT);
        slices.stretched(WidgetStandardNames::GROUP_TOP_MIDDLE, WidgetStandardNames::MASK_TOP_MIDDLE, m_rects, IVRARect(topL.width(), 0, width - topR.width(), height), SVGSlices::Horizontal);
        takeAlignment(SVGSurface::TOP_CENTRE);
        slices.stretched(WidgetStandardNames::GROUP_BOTTOM_MIDDLE, WidgetStandardNames::MASK_BOTTOM_MIDDLE, m_rects,
                         IVRARect(botL.width(), height - botL.height(), width - botR.width(), height), SVGSlices::Horizontal);
        takeAlignment(SVGSurface::BOTTOM_CENTRE);
        // Both side columns and the middle share this vertical span, which is taken from the left
        // corners alone.
        int y0 = topL.height(), y1 = height - botL.height();
        slices.stretched(WidgetStandardNames::GROUP_ROW_LEFT, WidgetStandardNames::MASK_ROW_LEFT, m_rects, IVRARect(0, y0, topL.width(), y1), SVGSlices::Vertical);
        takeAlignment(SVGSurface::MIDDLE_LEFT);
        slices.stretched(WidgetStandardNames::GROUP_ROW_RIGHT, WidgetStandardNames::MASK_ROW_RIGHT, m_rects, IVRARect(width - topR.width(), y0, width, y1), SVGSlices::Vertical);
        takeAlignment(SVGSurface::MIDDLE_RIGHT);
        // Looked up before the middle slice is drawn, so a scroll place named there is not seen.
        const RectangleDescription* scrollPos = m_rects.getRectangle(WidgetStandardNames::SCROLL_POSITION);
        if (scrollPos != nullptr) m_scrollBar.create(0, scrollPos->rect, this);
        slices.stretched(WidgetStandardNames::GROUP_ROW_MIDDLE, WidgetStandardNames::MASK_ROW_MIDDLE, m_rects, IVRARect(topL.width(), y0, width - topR.width(), y1), SVGSlices::Both);
        takeAlignment(SVGSurface::MIDDLE_CENTRE);
    }
    const RectangleDescription* textPos = m_rects.getRectangle(WidgetStandardNames::TEXT_POSITION);
    // A layout without a text place leaves the previous one in force.
    if (textPos != nullptr) m_textPosition = *textPos;
}

void SVGTextBox::renderForeground() {
    IVRARect textRect = onScreen(m_textPosition.rect);
    // The text surface covers just the text place, not the whole box. If it cannot be resized,
    // font, line height and total stay as they were.
    if (!m_textSurface.resizeUISurface(textRect)) return;
    rgba_drawing_colour ink = m_coloursOverridden ? m_overrideText : m_textPosition.strokeColour;
    rgba_drawing_colour paper = m_coloursOverridden ? m_overrideBackground : m_textPosition.fillColour;
    // The font is chosen from the text height and the visible lines, then kept until the window
    // height changes or findFont(true) asks again. A font given by setFont() switches this off.
    if (!m_fontFixed && m_fontNeedsChoosing) {
        m_font = unsigned(findSVGFont(m_context, textRect.height(), m_visibleLines));
        m_fontNeedsChoosing = false;
    }
    if (m_visibleLines < 0) return;
    m_textSurface.clearUISurface();
    int spacing = 0;
    // Zero visible lines pass a spacing of 0 and count the whole text height as one line;
    // otherwise a text place 60 high with 3 lines gives 20 for both.
    if (m_visibleLines == 0) {
        m_lineHeight = textRect.height();
    } else {
        m_lineHeight = textRect.height() / m_visibleLines;
        spacing = m_lineHeight;
    }
    m_totalLines = int(m_textSurface.drawText(m_text, int(m_font), m_ellipsis, spacing, ink, paper, m_wrap, m_alignment, unsigned(m_visibleLines), unsigned(textRect.width()),
                                              unsigned(textRect.height()), -1));
    // A redraw keeps the lines scrolled to.
    if (m_scrollPosition != 0) m_textSurface.scrollText(m_scrollPosition * m_lineHeight);
    if (m_visibleLines > 0) updateScrollbar();
}

void SVGTextBox::scrollTo(int position) {
    trace_output(&s_tracer, 4, 1, 0, trace_string("text box %d: line %d of %d\n", id(), position, m_totalLines));
    m_scrollPosition = position;
    m_textSurface.scrollText(m_scrollPosition * m_lineHeight);
    updateScrollbar();
}

void SVGTextBox::scrollText(int lines) {
    if (m_visibleLines >= m_totalLines) return;
    // Widened so that a large step cannot overflow before it is clamped. With 10 lines, 4 visible
    // and position 5, a page down gives 9, which is cut to 6, the last position that still fills
    // the box.
    long long p = (long long)m_scrollPosition + lines;
    scrollTo(int(std::min<long long>(std::max<long long>(p, 0), m_totalLines - m_visibleLines)));
}

void SVGTextBox::autoScrollText() {
    if (m_visibleLines >= m_totalLines) return;
    // With 10 lines and 4 visible the positions run 0, 4, 6, 0: 8 is cut to 6 so that the last
    // page is full, and 6 + 4 reaches the total and starts over.
    int p = m_scrollPosition + m_visibleLines;
    if (p < 0 || p == m_totalLines) p = 0;
    else if (p > m_totalLines - m_visibleLines) p = m_totalLines - m_visibleLines;
    scrollTo(p);
}

void SVGTextBox::updateScrollbar() { m_scrollBar.setScrollPosition(m_totalLines, m_visibleLines, m_scrollPosition); }

// A scroll key counts as handled even when the text is already at its end. With 0 visible lines
// there is no page size, so the page keys are handed back unhandled.
bool SVGTextBox::onKeyPress(const UIKeyPressMessage& message) {
    ZAZ_keypressId key = message.key();
    if (key == m_scrollDownKey) scrollText(1);
    else if (key == m_scrollUpKey) scrollText(-1);
    else if ((key == m_pageDownKey || key == m_pageUpKey) && m_visibleLines == 0) return false;
    else if (key == m_pageDownKey) scrollText(m_visibleLines);
    else if (key == m_pageUpKey) scrollText(-m_visibleLines);
    else return false;
    return true;
}

bool SVGTextBox::setText(const UString& text) {
    if (!isCreated()) return false;
    m_text = text;
    // Reset before drawing, because renderForeground() shifts a fresh text to the stored position.
    m_scrollPosition = 0;
    renderForeground();
    return true;
}

bool SVGTextBox::setText(int textId) {
    UString text;
    UIResourceManager* resources = m_framework.resourceManager();
    if (resources == nullptr || !resources->lookupString(textId, text)) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("text box %d: no string %d\n", id(), textId));
        return false;
    }
    return setText(text);
}

void SVGTextBox::setTextAlignment(SVGSurface::TEXT_ALIGN alignment) {
    m_alignment = alignment;
    // The default value hands the choice back to the layout at the next background drawing.
    m_alignmentFixed = alignment != 0;
    if (alignment == SVGSurface::MIDDLE_CENTRE) m_ellipsis = false;
}

void SVGTextBox::setElipses(bool ellipsis) {
    // The layout may have chosen middle-centre as well; the ellipsis is refused then too.
    if (ellipsis && m_alignment == SVGSurface::MIDDLE_CENTRE) return;
    m_ellipsis = ellipsis;
}

void SVGTextBox::setFont(unsigned fontId) {
    m_font = fontId;
    // Nothing in this class takes this back, so later height changes keep the font.
    m_fontFixed = true;
}

void SVGTextBox::overrideTextColours(rgba_drawing_colour text, rgba_drawing_colour background) {
    m_overrideText = text;
    m_overrideBackground = background;
    m_coloursOverridden = true;
}

int SVGTextBox::getTextWidth() {
    int font = findSVGFont(m_context, m_textPosition.rect.height(), m_visibleLines);
    return calculateTextWidth(m_text, font, false, 0, rgba_drawing_colour(), rgba_drawing_colour(), true, 0, 0, 0);
}

int SVGTextBox::calculateTextWidth(const UString& text, int font, bool ellipsis, int lineSpacing, rgba_drawing_colour textColour, rgba_drawing_colour backgroundColour, bool wrap,
                                   unsigned, unsigned, unsigned) {
    return measureSVGTextWidth(m_framework, m_context, text, font, ellipsis, lineSpacing, textColour, backgroundColour, wrap);
}

// Another state may use another layout with its own text place and colours, so both surfaces are
// redrawn, background first.
void SVGTextBox::setActive(bool active) {
    if (changeActive(active)) {
        renderBackground();
        renderForeground();
    }
}

void SVGTextBox::setFocus(bool focus) {
    if (changeFocus(focus)) {
        renderBackground();
        renderForeground();
    }
}

bool SVGTextBox::setWindowRect(const IVRARect& rect) {
    if (!isCreated()) return false;
    // Read before the base class stores the new rectangle. A change of width alone keeps the font.
    int before = getWindowRect().height();
    SVGWindow::setWindowRect(rect);
    // renderBackground() takes its measures from this surface, so it is resized first; the text
    // surface follows in renderForeground().
    m_background.resizeUISurface(rect);
    if (rect.height() != before) m_fontNeedsChoosing = true;
    renderBackground();
    renderForeground();
    return true;
}

void SVGTextBox::destroy() {
    SVGWindow::destroy();
    // The surfaces are not owned, just forgotten. SVGSurface accepts a new one only while it holds
    // none, so a later create() depends on this.
    m_background.setCleanUISurface();
    m_textSurface.setCleanUISurface();
}
