// The text draw command, pixel by pixel on a frame buffer in memory, with the test font of solid
// blocks: drawing from the last character for end-justified text, "..." for text cut at the box,
// whole-glyph and pixel clipping with the vertical tolerance (and MHEG profile 4's), the cursor,
// colour changes drawn backwards, scrolling, and an ellipsis over a block without ink past the box.
#include "hal/MhegProfile.h"
#include "hal/TextCommand.h"
#include "hal/LineObj.h"
#include "tests/hal/HalTestSupport.h"
#include "tests/hal/TextTestFonts.h"

#include <gtest/gtest.h>

#include <string>

namespace textcommandtest {

const uint32_t kInk = 0xFFFFFFFF, kGreen = 0xFF00FF00, kRed = 0xFFFF0000;

URect margins(int left, int top, int right, int bottom) {
    URect m;
    m.left = left;
    m.top = top;
    m.right = right;
    m.bottom = bottom;
    return m;
}

hal::TextControls controls(hal::justification horizontal, hal::CharClipping clipping, const URect& margin = URect(),
                           int charSpacing = 0, bool wrap = false, const hal::CursorStyle* cursor = nullptr,
                           int cursorPosition = -1, bool markup = false, int tolerance = 0) {
    return hal::TextControls(margin, 14, charSpacing, zaze::ColourData(kInk), zaze::ColourData(0), hal::left_to_right,
                             horizontal, hal::justify_start, 720, 576, wrap, clipping, cursor, cursorPosition, markup,
                             tolerance);
}

// Wrapped text cut with an ellipsis, a bottom margin of 5 and a vertical tolerance of 1.
hal::TextControls wrappedWithEllipsis() {
    return controls(hal::justify_start, hal::clip_with_ellipsis, margins(0, 0, 0, 5), 0, true, nullptr, -1, false, 1);
}

class TextOnScreen : public ::testing::Test {
protected:
    // The text drawn on a surface at the screen's top-left corner, rendered.
    void draw(const std::string& text, const hal::TextControls& c, int width, int height,
              const hal::TextScroller* scroller = nullptr) {
        surface = screen.surface(0, 0, width, height);
        hal::TextCommand::drawText(*surface, screen.api(), reinterpret_cast<const unsigned char*>(text.data()),
                                   int(text.size()), *grid, c, scroller, nullptr, nullptr);
        ASSERT_TRUE(screen.renderer->render(false));
    }
    // One block drawn by a command of its own on a surface at the top-left corner.
    void drawBlock(hal::LineObj* block, const hal::TextControls& c, int width, int height) {
        surface = screen.surface(0, 0, width, height);
        ASSERT_TRUE(hal::DrawCommand::addCommandToSurface(*surface, new hal::TextCommand(width, height, *grid, *block, c, false, nullptr)));
        ASSERT_TRUE(screen.renderer->render(false));
    }
    // The screen cleared and the text rendered again scrolled to y.
    void scrollTo(hal::TextScroller& scroller, int y) {
        screen.context->lockOsd();
        screen.context->fillRegionNoBlending(haltest::rect(0, 0, 160, 60), zaze::ColourData(0));
        screen.context->unlockOsd(URect());
        scroller.setScrollPosition(*surface, 0, y);
        ASSERT_TRUE(screen.renderer->render(false));
    }
    bool ink(int x, int y, uint32_t colour = kInk) const { return screen.pixel(x, y) == colour; }
    // The columns of row y in [from, to) holding the colour, as a string of "#" and ".".
    std::string row(int y, int from, int to, uint32_t colour = kInk) const {
        std::string s;
        for (int x = from; x < to; ++x) s += ink(x, y, colour) ? '#' : '.';
        return s;
    }
    unsigned count(uint32_t colour) const { return screen.count(colour, URect(UPoint(0, 0), USize(screen.width, screen.height))); }

    texttest::GridFont grid;
    haltest::Screen screen{zaze::ColourModel::ARGB8888, 160, 60};
    hal::AnySurface* surface = nullptr;
};

hal::LineObj* block(int x, int y, const std::string& text, int tolerance, hal::justification horizontal = hal::justify_start) {
    hal::LineObj* b = new hal::LineObj(x, y, 32, horizontal);
    for (char c : text) b->addChar(static_cast<unsigned short>(c));
    b->setRender(tolerance);
    return b;
}

}  // namespace textcommandtest

using textcommandtest::TextOnScreen;

// "c" extends 7 pixels right of its pen: in a box whose right edge is 100 it is drawn at 93, and
// "b" and "a" to its left by their advances plus the spacing (2 pixels).
TEST_F(TextOnScreen, EndJustifiedTextIsDrawnFromItsLastCharacter) {
    draw("abc", textcommandtest::controls(hal::justify_end, hal::clip_whole_glyphs, URect(), 2 * 14336 / 45), 100, 20);
    ASSERT_EQ(2, textcommandtest::controls(hal::justify_end, hal::clip_whole_glyphs, URect(), 2 * 14336 / 45).charSpacingInPixels());
    EXPECT_EQ("#######.....#######.....#######", row(5, 69, 100));
    EXPECT_FALSE(ink(68, 5));
}

TEST_F(TextOnScreen, TextCutAtTheBoxEndsWithAnEllipsisThatFits) {
    // 12 characters, 117 pixels, in 100: 9 characters (87 pixels) and three dots of 4.
    draw("abcdefghijkl", textcommandtest::controls(hal::justify_start, hal::clip_with_ellipsis), 100, 20);
    EXPECT_EQ(std::string(7, '#') + "...", row(5, 80, 90));
    EXPECT_EQ(std::string(10, '.'), row(5, 90, 100));
    EXPECT_EQ("##..##..##", row(11, 90, 100)) << "the dots";
    EXPECT_EQ(9u * 7 * 12 + 3 * 4, count(textcommandtest::kInk));
}

TEST_F(TextOnScreen, WithoutEllipsisGlyphsCrossingTheBoxAreNotDrawnUnlessClippedByPixel) {
    draw("abcdefghijkl", textcommandtest::controls(hal::justify_start, hal::clip_whole_glyphs), 95, 20);
    EXPECT_EQ("#######.....", row(5, 80, 92));
    EXPECT_EQ(9u * 7 * 12, count(textcommandtest::kInk)) << "the tenth glyph crosses the edge at 95";
}

TEST_F(TextOnScreen, PixelClippingCutsGlyphsAtTheBox) {
    draw("abcdefghijkl", textcommandtest::controls(hal::justify_start, hal::clip_pixels), 95, 20);
    EXPECT_EQ("#######...#####", row(5, 80, 95));
    EXPECT_EQ(9u * 7 * 12 + 5 * 12, count(textcommandtest::kInk));
}

// The box: 5 to 20 of a 40-pixel target; the glyph (12 high at y 9) ends 1 pixel below it.
TEST_F(TextOnScreen, AGlyphWithinTheToleranceIsDrawnClippedToTheBox) {
    struct Case {
        int y, tolerance;
        unsigned rows;
    } cases[] = {{8, 0, 12}, {9, 0, 0}, {9, 1, 11}, {10, 1, 0}, {3, 2, 10}, {2, 2, 0}};
    for (const auto& c : cases) {
        haltest::Screen fresh(zaze::ColourModel::ARGB8888, 160, 60);
        hal::AnySurface* s = fresh.surface(0, 0, 60, 40);
        ASSERT_TRUE(hal::DrawCommand::addCommandToSurface(
            *s, new hal::TextCommand(60, 40, *grid, *textcommandtest::block(0, c.y, "a", c.tolerance),
                                     textcommandtest::controls(hal::justify_start, hal::clip_whole_glyphs,
                                                               textcommandtest::margins(0, 5, 0, 20)),
                                     false, nullptr)));
        ASSERT_TRUE(fresh.renderer->render(false));
        EXPECT_EQ(c.rows * 7, fresh.count(textcommandtest::kInk, haltest::rect(0, 5, 60, 15))) << "y " << c.y << " tolerance " << c.tolerance;
        EXPECT_EQ(c.rows * 7, fresh.count(textcommandtest::kInk, haltest::rect(0, 0, 160, 60))) << "nothing outside the box";
    }
}

TEST_F(TextOnScreen, UnderMhegProfile4GlyphsHaveATolerenceOfTwo) {
    hal::setMhegProfileQuery([] { return 4; });
    drawBlock(textcommandtest::block(0, 10, "a", 0), textcommandtest::controls(hal::justify_start, hal::clip_whole_glyphs, textcommandtest::margins(0, 5, 0, 20)), 60, 40);
    EXPECT_EQ(10u * 7, count(textcommandtest::kInk)) << "2 pixels below, drawn clipped";
    hal::setMhegProfileQuery([] { return 0; });
    screen.context->lockOsd();
    screen.context->fillRegionNoBlending(haltest::rect(0, 0, 160, 60), zaze::ColourData(0));
    screen.context->unlockOsd(URect());
    surface->notifyDirtyRegion(surface->getBounds());
    ASSERT_TRUE(screen.renderer->render(false));
    EXPECT_EQ(0u, count(textcommandtest::kInk)) << "another profile: the block's own tolerance, 0";
    hal::setMhegProfileQuery(nullptr);
    EXPECT_EQ(-1, hal::currentMhegProfile());
}

TEST_F(TextOnScreen, CursorAtTheStartOfAnEmptyTextHasTheSpacesSize) {
    hal::CursorStyle cursor(hal::cursor_block, 0, 12, hal::corner_top_left, UPoint(0, 0), zaze::ColourData(textcommandtest::kGreen), nullptr);
    draw("", textcommandtest::controls(hal::justify_start, hal::clip_whole_glyphs, textcommandtest::margins(4, 3, 0, 0), 0, false, &cursor, 0), 100, 20);
    EXPECT_EQ(10u * 12, screen.count(textcommandtest::kGreen, haltest::rect(4, 3, 10, 12)));
    EXPECT_EQ(10u * 12, count(textcommandtest::kGreen));
}

TEST_F(TextOnScreen, CursorsHangFromTheirCornerBeforeTheirCharacterOrAfterTheText) {
    struct Case {
        hal::CursorType type;
        hal::Corner corner;
        int position;
        URect expected;
    } cases[] = {
        {hal::cursor_block, hal::corner_bottom_left, 1, haltest::rect(10, 12, 7, 2)},      // under "b"
        {hal::cursor_block, hal::corner_bottom_left, 3, haltest::rect(30, 12, 10, 2)},     // after the text: the space's advance
        {hal::cursor_bitmap, hal::corner_bottom_right, 0, haltest::rect(7, 12, 3, 2)},     // the font's right extreme, 7
        {hal::cursor_bitmap, hal::corner_bottom_left, 2, haltest::rect(20 + 1, 12 + 1, 3, 2)},  // moved by the offset
    };
    unsigned char bits[] = {0xFF};
    for (const auto& c : cases) {
        haltest::Screen fresh(zaze::ColourModel::ARGB8888, 160, 60);
        hal::AnySurface* s = fresh.surface(0, 0, 100, 20);
        UPoint offset = c.position == 2 ? UPoint(1, 1) : UPoint(0, 0);
        hal::CursorStyle cursor(c.type, 3, 2, c.corner, offset, zaze::ColourData(textcommandtest::kGreen), bits);
        hal::TextCommand::drawText(*s, fresh.api(), reinterpret_cast<const unsigned char*>("abc"), 3, *grid,
                                   textcommandtest::controls(hal::justify_start, hal::clip_pixels, URect(), 0, false, &cursor, c.position),
                                   nullptr, nullptr, nullptr);
        ASSERT_TRUE(fresh.renderer->render(false));
        unsigned area = unsigned(c.expected.Width() * c.expected.Height());
        EXPECT_EQ(area, fresh.count(textcommandtest::kGreen, c.expected)) << "position " << c.position;
        EXPECT_EQ(area, fresh.count(textcommandtest::kGreen, haltest::rect(0, 0, 160, 60))) << "position " << c.position;
    }
}

TEST_F(TextOnScreen, ColourChangesApplyDrawingBackwardsToo) {
    static const char markup[] = "a\x1b" "C\x04\xff\x00\x00\x00" "b\x1b" "cc";
    const std::string text(markup, sizeof markup - 1);  // the colour's zero bytes included
    for (hal::justification j : {hal::justify_start, hal::justify_end}) {
        haltest::Screen fresh(zaze::ColourModel::ARGB8888, 160, 60);
        hal::AnySurface* s = fresh.surface(0, 0, 100, 20);
        hal::TextCommand::drawText(*s, fresh.api(), reinterpret_cast<const unsigned char*>(text.data()), int(text.size()),
                                   *grid, textcommandtest::controls(j, hal::clip_whole_glyphs, URect(), 0, false, nullptr, -1, true),
                                   nullptr, nullptr, nullptr);
        ASSERT_TRUE(fresh.renderer->render(false));
        int first = j == hal::justify_start ? 0 : 100 - 7 - 20;
        EXPECT_EQ(textcommandtest::kInk, fresh.pixel(first + 3, 5)) << j;
        EXPECT_EQ(textcommandtest::kRed, fresh.pixel(first + 13, 5)) << j;
        EXPECT_EQ(textcommandtest::kInk, fresh.pixel(first + 23, 5)) << j;
    }
}

TEST_F(TextOnScreen, ScrollingUpByALineHidesTheFirstLine) {
    hal::TextScroller scroller;
    draw("ab\rcd", textcommandtest::controls(hal::justify_start, hal::clip_whole_glyphs), 100, 30, &scroller);
    EXPECT_EQ(4u * 7 * 12, count(textcommandtest::kInk));
    EXPECT_TRUE(ink(0, 14));
    scrollTo(scroller, -14);
    EXPECT_EQ(2u * 7 * 12, count(textcommandtest::kInk)) << "only the second line, moved up";
    EXPECT_TRUE(ink(0, 0));
    EXPECT_FALSE(ink(0, 14));
}

TEST_F(TextOnScreen, TheLastVisibleLineOfAWrappedTextEndsWithAnEllipsis) {
    hal::TextScroller scroller;
    draw("aaa bbb ccc ddd eee", textcommandtest::wrappedWithEllipsis(),
         80, 30, &scroller);
    // The second line overhangs the box by a pixel (the tolerance): its last row is cut off.
    EXPECT_EQ("##..##..##", row(14 + 10, 70, 80)) << "after \"ccc ddd\"";
    EXPECT_EQ(std::string(10, '.'), row(10, 70, 80)) << "the first line has none";
    EXPECT_EQ(std::string(80, '.'), row(14 + 11, 0, 80)) << "cut at the box";
}

// Scrolled down by a line, the box shows the second and third lines of four: the second, now at
// the top, ends without "...", and the third, now the last visible one, ends with it.
TEST_F(TextOnScreen, AScrolledWrappedTextEndsItsLastVisibleLineWithTheEllipsis) {
    hal::TextScroller scroller;
    draw("aaa bbb ccc ddd eee fff ggg", textcommandtest::wrappedWithEllipsis(),
         80, 30, &scroller);
    EXPECT_EQ("##..##..##", row(14 + 10, 70, 80)) << "unscrolled, after \"ccc ddd\"";
    scrollTo(scroller, -14);
    EXPECT_EQ(std::string(10, '.'), row(10, 70, 80)) << "\"ccc ddd\" at the top, whole";
    EXPECT_NE(std::string(70, '.'), row(10, 0, 70)) << "\"ccc ddd\" drawn";
    EXPECT_EQ("##..##..##", row(14 + 10, 70, 80)) << "after \"eee fff\"";
}

// An ellipsis for a block whose characters have no ink and that lies past the box's right edge:
// no width to divide by, nothing drawn before the "...".
TEST_F(TextOnScreen, EllipsisOfABlockWithoutInkPastTheBox) {
    hal::TextControls c = textcommandtest::controls(hal::justify_start, hal::clip_with_ellipsis);
    for (const char* text : {"__", "   "}) {
        hal::TextCommand command(100, 20, *grid, *textcommandtest::block(150, 0, text, 0), c, false, nullptr);
        EXPECT_EQ(0, command.ellipsisPosition(haltest::rect(0, 0, 100, 20))) << text;
    }
    drawBlock(textcommandtest::block(150, 0, "__", 0), c, 100, 20);
    EXPECT_EQ(0u, count(textcommandtest::kInk));
}
