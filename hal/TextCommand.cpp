/*
 * Draws one laid-out text block onto a surface each time the command is executed. The constructor
 * keeps the metrics of the space and the full stop; doExecute then works out the box, drops a line
 * that must not show, and picks a helper that walks the codes in drawing order. renderText takes
 * index and pen from that helper and passes each glyph to drawCharacter, which cuts it to the box
 * and the redraw area. RenderState carries the final colour, index and pen x back, so that the
 * dots of an ellipsis can continue where the text stopped.
 */
#include "hal/TextCommand.h"

#include "hal/MhegProfile.h"
#include "hal/TextFactory.h"
#include "hal/TextMarkup.h"

#include <algorithm>

namespace hal {

namespace {

// Pixels, rounding toward minus infinity, of a pen kept in 64ths.
int wholePixels(long pen64) { return int(pen64 >= 0 ? pen64 / 64 : -((-pen64 + 63) / 64)); }

URect glyphBox(const UPoint& pen, const GlyphDimensions& g) {
    return URect(UPoint(pen.x + g.left, pen.y + g.top), UPoint(pen.x + g.right, pen.y + g.bottom));
}

URect intersection(URect a, const URect& b) {
    a.IntersectWith(b);
    return a;
}

}  // namespace

// ---- Draw-text helpers ----

TextCommand::LeftToRightDrawTextHelper::LeftToRightDrawTextHelper(const AnyBitmapFont& font, const unsigned short* codes,
                                                                  int first, int last, int spacing, int startX)
    : m_font(font), m_codes(codes), m_next(first), m_last(last), m_spacing64(long(spacing) * 64),
      m_pen64(long(startX) * 64) {}

// The pen is reported before it is moved, so each code gets its own start. With start 10, spacing
// 1 and an advance of 640 (10 pixels), the first code is at 10 and the next at 21. Keeping the sum
// in 64ths stops rounding errors from adding up along the line.
const unsigned short* TextCommand::LeftToRightDrawTextHelper::nextCharacter(int& index, int& penX, const Ratio* scale) {
    penX = wholePixels(m_pen64);
    if (m_codes == nullptr || m_next > m_last) {
        // The end index tells doExecute that the walk reached its cut. For an empty range (last =
        // -1) index is left alone, and renderText's initial 0 then matches an ellipsis position of
        // 0.
        if (m_last != -1) index = m_last + 1;
        return nullptr;
    }
    index = m_next;
    const unsigned short* code = &m_codes[m_next];
    const unsigned short* following = m_next < m_last ? code + 1 : nullptr;
    m_pen64 += m_font.getGlyphAdvanceWithKerning(*code, following, scale) + m_spacing64;
    ++m_next;
    return code;
}

TextCommand::RightToLeftDrawTextHelper::RightToLeftDrawTextHelper(const AnyBitmapFont& font, const unsigned short* codes,
                                                                  int first, int last, int spacing, int startX)
    : m_font(font), m_codes(codes), m_first(first), m_next(last), m_spacing64(long(spacing) * 64),
      m_pen64(long(startX) * 64) {}

const unsigned short* TextCommand::RightToLeftDrawTextHelper::nextCharacter(int& index, int& penX, const Ratio* scale) {
    penX = wholePixels(m_pen64);
    if (m_codes == nullptr || m_next < m_first) return nullptr;
    index = m_next;
    const unsigned short* code = &m_codes[m_next];
    // The first code has no earlier one, so the pen stays put there. After the walk it therefore
    // stands at the leftmost character, not past the end of the text.
    if (m_next > m_first) m_pen64 -= m_font.getGlyphAdvanceWithKerning(code[-1], code, scale) + m_spacing64;
    --m_next;
    return code;
}

// ---- The command ----

TextCommand::TextCommand(int surfaceWidth, int surfaceHeight, const AnyBitmapFont& font, const AnyLineObj& block,
                         const TextControls& controls, bool moreLines, const TextScroller* scroller)
    : DrawCommand(URect(UPoint(0, 0), USize(surfaceWidth, surfaceHeight))), m_font(font),
      m_block(const_cast<AnyLineObj*>(&block)), m_controls(controls), m_moreLines(moreLines), m_hasSpace(false),
      m_space{0, 0, 0, 0, 0, 0}, m_hasFullStop(false), m_fullStop{0, 0, 0, 0, 0, 0}, m_scroller(scroller) {
    // Only the dimensions are copied, so each glyph can be released at once. The flags record
    // whether the font had the glyph; without them the zeroed metrics would look like a real
    // glyph.
    GlyphData glyph;
    if (font.getGlyphDataForChar(glyph, font.getSpaceCharCode(), block.getHorizontalRatio())) {
        m_hasSpace = true;
        m_space = glyph.dimensions;
        font.releaseGlyphData(glyph);
    }
    // The full stop is fetched without the block's horizontal ratio, exactly as doExecute draws
    // the dots, so the width reserved for them matches the width they take.
    if (font.getGlyphDataForChar(glyph, fullstop_character, nullptr)) {
        m_hasFullStop = true;
        m_fullStop = glyph.dimensions;
        font.releaseGlyphData(glyph);
    }
}

// The block came in as a const reference but is deleted here, so it must have been created with
// new and must not be deleted elsewhere.
TextCommand::~TextCommand() { delete m_block; }

int TextCommand::drawText(AnySurface& surface, const AnyColourAPI& colourAPI, const unsigned char* text, int length,
                          const AnyBitmapFont& font, const TextControls& controls, const TextScroller* scroller,
                          TextInfo* info, URect* logicalBox) {
    TextFactory factory(surface, font, controls, scroller);
    return factory.createTextCommands(text, length, colourAPI, info, logicalBox);
}

// Without a scroller the block's own answer stands. With one, the answer depends on the current
// scroll position and is worked out anew at each drawing.
bool TextCommand::shouldRenderText(int y, const URect& target, const URect& box, int* tolerance) const {
    if (m_scroller == nullptr) return m_block->shouldRenderText(tolerance);
    y += m_scroller->getYPosition();
    if (tolerance != nullptr) *tolerance = m_controls.verticalTolerance();
    if (m_controls.clipping() == clip_pixels) return true;
    // The block's y is its pen line (the baseline of an outline font); the line itself starts the
    // font's logical top offset above it, and it is that line which must fit in the target.
    int top = y - m_font.getLogicalYOffsetTop();
    int height = m_font.getHeightInPixels();
    // With a target 100 high and a font 20 high, a line is shown for tops 0 to 80 and dropped at
    // 81. A box lower than one line shows nothing.
    return top >= 0 && top <= target.Height() - height && box.Height() >= height;
}

// Returns false only for a block that reports characters but has no codes; a line that is not to
// be shown counts as success.
bool TextCommand::doExecute(AnyDrawContext& context, const URect& parent, const URect& clip) {
    const unsigned short* codes = m_block->getText();
    const int n = m_block->getTextLen();
    if (codes == nullptr && n > 0) return false;
    const URect target = absolute(parent);
    const URect& margins = m_controls.margins();
    URect box(UPoint(target.left + margins.left, target.top + margins.top),
              UPoint(target.right - margins.right, target.bottom - margins.bottom));
    int tolerance = 0;
    // The unscrolled y is passed because shouldRenderText adds the scroll offset itself;
    // scrolledY() here would count it twice.
    if (!shouldRenderText(m_block->getYPos(), target, box, &tolerance)) return true;
    box.IntersectWith(target);
    int y = target.top + scrolledY();
    UPoint pen(target.left + m_block->getXPos(), y);
    const Ratio* scale = m_block->getHorizontalRatio();
    const int spacing = m_controls.charSpacingInPixels();
    RenderState state;
    switch (m_block->getHorizontalJustification()) {
    case justify_end: {
        RightToLeftDrawTextHelper helper(m_font, codes, 0, n - 1, spacing, pen.x);
        renderText(context, clip, helper, box, pen, scale, tolerance, state);
        break;
    }
    case justify_centre: {
        LeftToRightDrawTextHelper helper(m_font, codes, 0, n - 1, spacing, pen.x);
        renderText(context, clip, helper, box, pen, scale, tolerance, state);
        break;
    }
    case justify_start:
    case justify_justified: {
        // Only start and justified text can end in dots. A result of 7 draws indexes 0 to 6, and
        // the helper then reports 7, which the test below compares; -1 draws the whole block.
        int e = ellipsisPosition(target);
        LeftToRightDrawTextHelper helper(m_font, codes, 0, e < 0 ? n - 1 : e - 1, spacing, pen.x);
        renderText(context, clip, helper, box, pen, scale, tolerance, state);
        if (e >= 0 && m_hasFullStop && state.lastIndex == e) {
            const URect screen(UPoint(0, 0), USize(context.getFullScreenWidth(), context.getFullScreenHeight()));
            int x = state.endX;
            for (int dot = 0; dot < 3; ++dot) {
                GlyphData glyph;
                if (!m_font.getGlyphDataForChar(glyph, fullstop_character, nullptr)) break;
                if (glyph.bitmap != nullptr)
                    drawCharacter(context, screen, UPoint(x, pen.y), glyph.bitmap, glyph.dimensions, glyph.pitch,
                                  state.colour, clip, box, tolerance);
                m_font.releaseGlyphData(glyph);
                // The step is the same one getPhysicalTextWidthWithEllipsis reserves, and must
                // stay so for the dots to end within the box.
                x += m_fullStop.advance + spacing;
            }
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void TextCommand::renderText(AnyDrawContext& context, const URect& redraw, AnyDrawTextHelper& helper, const URect& box,
                             const UPoint& pen, const Ratio* scale, int tolerance, RenderState& state) const {
    const URect screen(UPoint(0, 0), USize(context.getFullScreenWidth(), context.getFullScreenHeight()));
    const URect cursorClip = intersection(intersection(box, screen), redraw);
    const int cursor = m_block->getCursorPosition();
    const int n = m_block->getTextLen();
    state.colour = m_controls.textColour();
    state.lastIndex = 0;
    state.endX = pen.x;
    int firstIndex = -1, firstX = pen.x;
    bool cursorDrawn = false;
    int index = 0, x = pen.x;
    for (;;) {
        const unsigned short* code = helper.nextCharacter(index, x, scale);
        state.lastIndex = index;
        if (code == nullptr) break;
        // The first index is noted before the glyph lookup, so the cursor can still be placed
        // there when the font lacks that glyph.
        if (firstIndex < 0) {
            firstIndex = index;
            firstX = x;
        }
        // The last of several changes at one index wins.
        for (const StyleChange* change = m_block->getStyleChanges(); change != nullptr; change = change->next()) {
            if (change->index() == index) state.colour = change->style().colour();
        }
        GlyphData glyph;
        // The helper has already moved the pen past this code, so a missing glyph leaves a gap of
        // its advance and later characters keep their places.
        if (!m_font.getGlyphDataForChar(glyph, *code, scale)) continue;
        UPoint at(x, pen.y);
        // The cursor goes down before the character, which is then drawn over it.
        if (cursor == index) {
            drawCursor(context, at, glyph.dimensions, cursorClip);
            cursorDrawn = true;
        }
        if (glyph.bitmap != nullptr)
            drawCharacter(context, screen, at, glyph.bitmap, glyph.dimensions, glyph.pitch, state.colour, redraw, box,
                          tolerance);
        m_font.releaseGlyphData(glyph);
    }
    state.endX = x;
    // A cursor with no glyph to stand before: at the start of the text, or after its last character.
    if (m_hasSpace && cursor >= 0 && !cursorDrawn) {
        // The space's metrics give a block cursor its width here. End-justified text is excluded
        // because its x is by now the pen of the first character; an empty block of that kind
        // takes the second branch, at the starting pen.
        if (cursor == n && m_block->getHorizontalJustification() != justify_end)
            drawCursor(context, UPoint(x, pen.y), m_space, cursorClip);
        else if (cursor == (firstIndex < 0 ? 0 : firstIndex))
            drawCursor(context, UPoint(firstIndex < 0 ? pen.x : firstX, pen.y), m_space, cursorClip);
    }
}

void TextCommand::drawCharacter(AnyDrawContext& context, const URect& screen, const UPoint& pen,
                                const unsigned char* bitmap, const GlyphDimensions& glyph, int pitch,
                                const zaze::ColourData& colour, const URect& redraw, const URect& box,
                                int tolerance) const {
    const URect rect = glyphBox(pen, glyph);
    const URect boxOnScreen = intersection(box, screen);
    // Inside means wholly within the visible box and touching the redraw area. Such a glyph skips
    // the tolerance test below, as does one that touches the box under clip_pixels.
    bool inside = boxOnScreen.InRect(rect) && rect.Intersects(redraw);
    if (!(m_controls.clipping() == clip_pixels && rect.Intersects(box)) && !inside) {
        // Whole glyphs only, unless within the vertical tolerance (always 2 under MHEG profile 4).
        int allowed = currentMhegProfile() == 4 ? 2 : tolerance;
        if (allowed <= 0) return;
        // With 2 allowed and a box top of 100, a glyph starting at 98 passes and one at 97 is
        // dropped. Only top and bottom are tested, so a glyph crossing a side edge passes too.
        if (rect.top < box.top - allowed || rect.bottom > box.bottom + allowed) return;
        if (!rect.Intersects(box)) return;
    }
    URect cut = rect;
    // The tolerance decides whether a glyph is shown, not how far it may spill: the part beyond
    // the box is still cut off.
    if (!inside) cut.IntersectWith(boxOnScreen);
    if (!redraw.InRect(cut)) cut.IntersectWith(redraw);
    // A glyph that passed the tolerance test but lies outside the redraw area ends here.
    if (cut.IsEmpty()) return;
    if (m_font.isGreyScale())
        context.drawGreyScaleGlyph(pen, glyph, bitmap, colour, &cut);
    else
        context.drawGlyph(pen, glyph, pitch, bitmap, colour, &cut);
}

void TextCommand::drawCursor(AnyDrawContext& context, const UPoint& pen, const GlyphDimensions& glyph,
                             const URect& clip) const {
    const CursorStyle& style = m_controls.cursorStyle();
    if (style.type == cursor_none) return;
    // The corner offsets come from the font's extremes rather than the glyph's, so the cursor
    // keeps one height along the line whatever character it stands before.
    const GlyphDimensions& extremes = m_font.getExtremes();
    UPoint at(pen.x + style.offset.x, pen.y + style.offset.y);
    switch (style.corner) {
    case corner_top_left: break;
    case corner_top_right: at.x += extremes.right; break;
    case corner_bottom_left: at.y += extremes.bottom; break;
    case corner_bottom_right:
        at.x += extremes.right;
        at.y += extremes.bottom;
        break;
    default: return;
    }
    int width = style.width;
    const unsigned char* bits = style.bitmap;
    if (style.type == cursor_block) {
        width = glyph.right - glyph.left;
        // A blank such as a space may have no inked width; its advance keeps the block cursor
        // visible.
        if (width == 0) width = glyph.advance;
        at.x += glyph.left;
        bits = nullptr;
    }
    // The dimensions are stored as int8_t, so the width is held to 0 to 127; 200 would otherwise
    // turn into -56.
    width = std::min(std::max(width, 0), 127);
    GlyphDimensions box = {0, 0, int8_t(std::min<int>(style.height, 127)), int8_t(width), int8_t(width), 0};
    if (clip.IsEmpty()) return;
    context.drawGlyph(at, box, 0, bits, style.colour, &clip);
}

// ---- Ellipsis ----

long TextCommand::getPhysicalTextWidthWithEllipsis(int count) const {
    long width = count > 0 ? m_font.getPhysicalTextWidthIn64thsPixels(m_block->getText(), count, m_controls, nullptr,
                                                                       m_block->getHorizontalRatio())
                           : 0;
    // Every dot brings its own spacing, the first one's separating it from the text. With spacing
    // 1 and an advance of 6 this adds 64 x 3 x 7 = 1344, or 21 pixels.
    return width + 64L * 3 * (m_controls.charSpacingInPixels() + m_fullStop.advance);
}

int TextCommand::scrolledY() const { return m_block->getYPos() + (m_scroller != nullptr ? m_scroller->getYPosition() : 0); }

// Where the text is scrolled, the line at the bottom of the box is the one that many lines further
// down: the block's y is taken where the scroller moves it, as for drawing it. Taking the block's
// own y would end every line past the box's first page with "..." once the text is scrolled.
bool TextCommand::lastVisibleWrappedLine(const URect& target) const {
    // With a target 100 high, a bottom margin of 10 and a font height of 20, the line counts as
    // the last visible one from y = 71 on.
    return m_controls.wrap() && m_moreLines && scrolledY() > target.Height() - m_controls.margins().bottom - m_font.getHeightInPixels();
}

// Estimates the count from the average character width, corrects it by measuring, then moves the
// cut back to a word's end where needed.
int TextCommand::ellipsisPosition(const URect& target) const {
    if (m_controls.clipping() != clip_with_ellipsis) return -1;
    const unsigned short* codes = m_block->getText();
    const unsigned short space = m_font.getSpaceCharCode();
    int n = m_block->getTextLen();
    while (n > 0 && codes[n - 1] == space) --n;
    int right = m_controls.margins().right;
    // The block's x is already relative to the target, so this is the room from the block's start
    // to the right margin. It is negative for a block that starts beyond the margin.
    long available = long(target.Width() - (right >= 0 ? right : 0) - m_block->getXPos()) * 64;
    bool lastVisible = lastVisibleWrappedLine(target);
    long width = n > 0 ? m_font.getPhysicalTextWidthIn64thsPixels(codes, n, m_controls, nullptr, m_block->getHorizontalRatio()) : 0;
    long k;
    if (width <= available) {
        // Text that fits still gets dots when it is the last visible line and more lines follow.
        if (!lastVisible) return -1;
        k = n;
    } else {
        // No inked width to divide by (a block of blanks past the box's edge): start from nothing.
        k = width > 0 ? long((long long)n * available / width) : 0;
    }
    // Negative room would give a negative count. Ordinarily 20 characters of width 12800 in a room
    // of 9600 start the search at 15.
    k = std::max(0L, std::min(k, long(n)));
    bool decreased = false;
    while (k > 0 && getPhysicalTextWidthWithEllipsis(int(k)) > available) {
        --k;
        decreased = true;
    }
    // If the count had to shrink, one more character was just found too wide, so only an untouched
    // estimate may grow.
    if (!decreased) {
        while (k < n && getPhysicalTextWidthWithEllipsis(int(k) + 1) <= available) ++k;
    }
    // Blanks before the cut are dropped so that the dots follow the last word directly.
    if (k > 0 && codes[k - 1] == space) {
        while (k > 0 && codes[k - 1] == space) --k;
    } else if (lastVisible && k > 0 && k < n && codes[k] != space) {
        // Cutting "hello world" at 8 would split the second word, so the search goes back to the
        // blank at 5 and "hello..." remains. A line without an earlier blank keeps no characters,
        // only the dots.
        long j = k - 1;
        while (j >= 0 && codes[j] != space) --j;
        k = j >= 0 ? j : 0;
    }
    return int(k);
}

}  // namespace hal
