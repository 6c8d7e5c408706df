// The text layout: reading (line breaks, tabs, word wrap at spaces and soft hyphens, markup and
// "\x" escapes, cursors, damaged input laid out without reading past its length), horizontal
// placement (alignment, justification, MHEG's logical truncation and squeeze), vertical placement
// (including line spacings of 0 and less), the layout report, and the text factory: background,
// what is not worth drawing, and logical 720 x 576 text placed on a 1280 x 720 output.
#include "hal/ARGB8888ColourAPI.h"
#include "hal/AllCharacterFilter.h"
#include "hal/Factory.h"
#include "hal/MhegBitmapFont.h"
#include "hal/MhegFreeTypeFont.h"
#include "hal/RectCommand.h"
#include "hal/TextCommand.h"
#include "hal/TextMarkup.h"
#include "hal/TextMetrics.h"
#include "hal/TextRenderer.h"
#include "tests/hal/HalTestSupport.h"
#include "tests/hal/TextTestFonts.h"
#include "tests/support/TestPaletteAPI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace textlayouttest {

// Controls::make gives kWhite to each layout as the text's own colour, so the markup cases expect
// it wherever no colour markup is in force. Code that changes make must keep the two in step.
const uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000;

// The bytes of a literal, zero bytes included.
template <size_t N>
std::string bytes(const char (&literal)[N]) {
    // N counts the literal's closing zero, so N - 1 leaves just that one out. Building the string
    // from a plain pointer would stop at the first zero byte and cut colour markup such as ff 00
    // 00 00 short.
    return std::string(literal, N - 1);
}

// The rectangle carries four distances here, not two corners: right and bottom are measured
// inwards from the far edges, as Layout::inner subtracts them from the width and height.
URect margins(int left, int top, int right, int bottom) {
    URect m;
    m.left = left;
    m.top = top;
    m.right = right;
    m.bottom = bottom;
    return m;
}

// The settings of one layout, with defaults that leave out everything optional. A test changes the
// fields it cares about and hands the object over. Layout calls make() while it is constructed, so
// a field changed afterwards counts only for the next Layout built from the same object.
struct Controls {
    URect margin;
    int lineSpacing = 14;
    // Metric units, not pixels: LogicalLengthFromMetricUnits sets 512 to get 2 logical pixels
    // between characters.
    int charSpacing = 0;
    uint32_t background = 0;
    hal::justification horizontal = hal::justify_start;
    hal::justification vertical = hal::justify_start;
    unsigned outputWidth = 720, outputHeight = 576;
    bool wrap = false;
    hal::CharClipping clipping = hal::clip_whole_glyphs;
    hal::CursorStyle cursor;
    int cursorPosition = -1;
    bool markup = false;

    // The result may be given the address of this object's cursor, so a Controls object has to
    // stay alive while its result is in use. The tests declare it before the Layout or draw into
    // surfaces while it is still in scope.
    hal::TextControls make() const {
        return hal::TextControls(margin, lineSpacing, charSpacing, zaze::ColourData(kWhite), zaze::ColourData(background),
                                 hal::left_to_right, horizontal, vertical, outputWidth, outputHeight, wrap, clipping,
                                 cursor.type != hal::cursor_none ? &cursor : nullptr, cursorPosition, markup, 0);
    }
};

// One colour API is shared by all the layouts. The palette is declared first because the API is
// created from it: function statics are destroyed in reverse order, so the palette outlives the
// API.
const hal::AnyColourAPI& colourAPI() {
    static TestPaletteAPI palette;
    static std::unique_ptr<hal::AnyColourAPI> api(hal::createColourAPI_ARGB8888(palette));
    return *api;
}

// The text laid out in a box of the size (the surface at 0, 0, no scaling); the bytes are handed
// over in a buffer of exactly their length, so that reading past it is caught by the ASan build.
class Layout {
public:
    // Does the whole layout at once: the renderer is built, the text processed, and the accessors
    // below then only read the finished lines. The logical and the physical box are the same and
    // both ratios are 1/1, so positions come out in surface pixels without scaling.
    Layout(const hal::AnyBitmapFont& font, const Controls& c, int width, int height, const std::string& text)
        : m_controls(c.make()),
          m_renderer(width, URect(UPoint(0, 0), USize(width, height)), URect(UPoint(0, 0), USize(width, height)),
                     inner(c, width, height), inner(c, width, height), Ratio(1, 1), Ratio(1, 1), font, m_controls) {
        // The array has at least one element, but process is still given length 0 for an empty
        // text.
        std::unique_ptr<unsigned char[]> bytes(new unsigned char[text.size() > 0 ? text.size() : 1]);
        std::copy(text.begin(), text.end(), bytes.get());
        // The buffer is freed when the constructor ends. What the tests look at later are the
        // characters stored in the renderer's blocks, not the input.
        m_renderer.process(bytes.get(), int(text.size()), colourAPI());
    }

    // Follows the linked list of lines to the given index, counted from 0, and gathers that line's
    // blocks in order. A line past the last one gives an empty vector. The pointers belong to the
    // renderer and are valid only as long as this Layout.
    std::vector<const hal::LineObj*> blocks(int line) const {
        std::vector<const hal::LineObj*> out;
        const hal::Line* l = m_renderer.firstLine();
        for (int i = 0; l != nullptr && i < line; ++i) l = l->next();
        for (const hal::LineObj* b = l != nullptr ? l->first() : nullptr; b != nullptr; b = b->next()) out.push_back(b);
        return out;
    }
    // at() throws when the line has no such block, which fails the test instead of reading through
    // a wild pointer. The vector is a temporary, but the returned reference is to the renderer's
    // block and so outlives it.
    const hal::LineObj& block(int line, int index = 0) const { return *blocks(line).at(size_t(index)); }
    int lines() const { return m_renderer.lineCount(); }
    // The block's characters, ASCII as itself and others as "?".
    static std::string text(const hal::LineObj& b) {
        std::string s;
        for (int i = 0; i < b.getTextLen(); ++i) s += b.getText()[i] < 127 ? char(b.getText()[i]) : '?';
        return s;
    }
    std::string lineText(int line) const {
        std::string s;
        // The bar goes in only once some text has been gathered, so an empty block at the start of
        // a line leaves no trace in the result.
        for (const hal::LineObj* b : blocks(line)) s += (s.empty() ? "" : "|") + text(*b);
        return s;
    }
    hal::TextRenderer& renderer() { return m_renderer; }

private:
    // The text box inside the surface. With margins 5, 3, 5, 3 a surface of 400 x 200 gives the
    // corners (5, 3) and (395, 197).
    static URect inner(const Controls& c, int width, int height) {
        return URect(UPoint(c.margin.left, c.margin.top), UPoint(width - c.margin.right, height - c.margin.bottom));
    }

    // Must stay declared before m_renderer. Members are initialised in the order of their
    // declaration, and the renderer's constructor is given m_controls.
    hal::TextControls m_controls;
    hal::TextRenderer m_renderer;
};

bool rendered(const hal::LineObj& b, int* tolerance = nullptr) { return b.shouldRenderText(tolerance); }

// Binary mode keeps the font's bytes unchanged on platforms that translate line ends. A file that
// cannot be opened gives an empty vector here, not an error.
std::vector<unsigned char> dejaVu() {
    std::ifstream in(QUOLT_DEJAVU_SANS, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace textlayouttest

using textlayouttest::Controls;
using textlayouttest::Layout;

TEST(TextLayout, ReadsLinesTabsAndCharacters) {
    texttest::GridFont grid;
    // Several literals are split after a hex escape, as in "\xad" "cd". A C++ hex escape takes as
    // many hex digits as follow, so without the split the letters c and d would become part of the
    // number.
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;  // blocks of a line joined by "|"
    } cases[] = {
        {"line break", "AB\rCD", {"AB", "CD"}},
        {"a line feed is no break and is dropped", "AB\nCD", {"ABCD"}},
        {"empty lines vanish, their lines stay", "A\r\rB", {"A", "", "B"}},
        {"a tab splits the line", "ab\t\tc", {"ab|c"}},
        {"unknown characters are skipped", "a\xe4\xb8\xad" "b", {"ab"}},
        {"the font's own sequences", "\xc3\xa9\xe2\x82\xac", {"??"}},
        {"a soft hyphen is not stored", "ab\xc2\xad" "cd", {"abcd"}},
        {"a zero byte is skipped", std::string("a\0b", 3), {"ab"}},
        {"a stray escape is dropped", "a\x1b" "Cb", {"aCb"}},
        {"control characters are dropped", "a\x01\x7f" "b", {"ab"}},
    };
    for (const auto& c : cases) {
        Controls controls;
        Layout layout(*grid, controls, 400, 200, c.text);
        // The count is asserted before the lines are compared one by one. For the empty middle
        // line of "A\r\rB" lineText gives "", so only this count shows that the line is there.
        ASSERT_EQ(int(c.lines.size()), layout.lines()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(c.lines[i], layout.lineText(int(i))) << c.name;
    }
}

TEST(TextLayout, LinesFollowOneLineSpacingApart) {
    texttest::GridFont grid;
    Controls controls;
    controls.margin = textlayouttest::margins(5, 3, 5, 3);
    controls.lineSpacing = 17;
    Layout layout(*grid, controls, 400, 200, "AB\rCD\rEF");
    ASSERT_EQ(3, layout.lines());
    // The first line starts at the top margin, 3, and the next ones at 3 + 17 = 20 and 3 + 2 x 17
    // = 37. The glyphs' height plays no part in the distance.
    EXPECT_EQ(3, layout.block(0).getYPos());
    EXPECT_EQ(20, layout.block(1).getYPos());
    EXPECT_EQ(37, layout.block(2).getYPos());
    EXPECT_EQ(5, layout.block(1).getXPos());
}

// Two tabs after a block at logical x 10 whose logical length is 20 (minimum tab width 0).
TEST(TextLayout, TabsStopEvery45LogicalPixels) {
    texttest::GridFont grid;
    Controls controls;
    controls.margin = textlayouttest::margins(10, 0, 0, 0);
    // A run of tabs starts a single new block, placed after all of its tabs have been counted:
    // "ab\t\tc\td" gives three blocks, not four.
    Layout layout(*grid, controls, 400, 100, "ab\t\tc\td");
    ASSERT_EQ(3u, layout.blocks(0).size());
    EXPECT_EQ(10, layout.block(0, 0).getXPos());
    EXPECT_EQ(90, layout.block(0, 1).getXPos());   // (2 - 1 + (10 + 20 + 44) / 45) x 45
    EXPECT_EQ(135, layout.block(0, 2).getXPos());  // (0 + (90 + 10 + 44) / 45) x 45
    struct Case {
        int tabs, x, width, result;
    } cases[] = {{0, 17, 5, 17}, {-1, 17, 5, 17}, {1, 0, 0, 0}, {1, 0, 1, 45}, {1, 10, 20, 45}, {2, 10, 20, 90}, {3, 44, 1, 135}};
    // Adding 44 before dividing by 45 rounds up to the next stop, and each further tab adds 45.
    // For {3, 44, 1} that is (44 + 1 + 44) / 45 = 1, plus 2 is 3, times 45 is 135. A text that
    // ends exactly on a stop stays there with one tab, as {1, 0, 0} shows, and a count of 0 or
    // less returns x unchanged.
    for (const auto& c : cases) EXPECT_EQ(c.result, hal::advanceByTabs(c.tabs, c.x, c.width)) << c.tabs << " " << c.x;
    controls.horizontal = hal::justify_centre;
    Layout centred(*grid, controls, 400, 100, "ab\tc");
    EXPECT_EQ("ab c", centred.lineText(0)) << "a tab outside start-justified text is a space";
}

TEST(TextLayout, WrapsAtSpacesAndSoftHyphensButNeverInsideAWord) {
    texttest::GridFont grid;
    // The widths follow from an advance of 10 pixels a character. "aaa bbb ccc" needs about 110 of
    // 100, so the cut falls back to the space before "ccc". "abcdefghij" needs about 100 of 50 but
    // has no place to break, so it overhangs the box and only "xy" moves down. At a soft hyphen
    // the line breaks without a hyphen being stored.
    struct Case {
        const char* name;
        int width;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"at the last space that fits", 100, "aaa bbb ccc ddd", {"aaa bbb", "ccc ddd"}},
        {"spaces at the cut are dropped", 70, "aaa   bbbbb", {"aaa", "bbbbb"}},
        {"a word longer than the box stays whole", 50, "abcdefghij xy", {"abcdefghij", "xy"}},
        {"after a soft hyphen", 60, "abcd\xc2\xad" "efgh", {"abcd", "efgh"}},
        {"a line break starts over", 100, "aaa bbb ccc\rd", {"aaa bbb", "ccc", "d"}},
    };
    for (const auto& c : cases) {
        Controls controls;
        controls.wrap = true;
        Layout layout(*grid, controls, c.width, 200, c.text);
        ASSERT_EQ(int(c.lines.size()), layout.lines()) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(c.lines[i], layout.lineText(int(i))) << c.name;
    }
}

TEST(TextLayout, MarkupColoursRunsAndEscapesConvert) {
    texttest::GridFont grid;
    // Markup is an escape byte, a letter, a count and that many parameter bytes; the lower-case
    // letter ends it and has no count. The fourth parameter of "C" is transparency, not opacity: 0
    // gives alpha 0xFF, and 0x80 gives 0xFF - 0x80 = 0x7F, hence 0x7F0000FF.
    struct Case {
        const char* name;
        std::string text;
        bool markup;
        std::string shown;
        // Each pair is the index of the first character that has the colour, counted among the
        // stored characters and not the input bytes, and the colour. Markup before the first
        // character leaves one change at 0 with the new colour, not a white one followed by a red
        // one.
        std::vector<std::pair<int, uint32_t>> changes;
    } cases[] = {
        {"colour markup", textlayouttest::bytes("\x1b" "C\x04\xff\x00\x00\x00red\x1b" "cplain"), true, "redplain", {{0, textlayouttest::kRed}, {3, textlayouttest::kWhite}}},
        {"written as escapes", "\\x1b\\x43\\x04\\xff\\x00\\x00\\x00red\\x1b\\x63plain", true, "redplain",
         {{0, textlayouttest::kRed}, {3, textlayouttest::kWhite}}},
        {"half transparent", textlayouttest::bytes("a\x1b" "C\x04\x00\x00\xff\x80" "b"), true, "ab", {{0, textlayouttest::kWhite}, {1, 0x7F0000FF}}},
        {"an unbalanced end keeps the text colour", "a\x1b" "cb", true, "ab", {{0, textlayouttest::kWhite}}},
        {"other markup is skipped with its parameters", "a\x1b" "D\x02xyb\x1b" "db", true, "abb", {{0, textlayouttest::kWhite}}},
        {"parameters past the end are not applied", "ab\x1b" "C\x04\xff", true, "ab", {{0, textlayouttest::kWhite}}},
        {"without the markup flag the escape alone goes", "a\x1b" "C\x04" "b", false, "aCb", {{0, textlayouttest::kWhite}}},
        {"escapes are not converted without the flag", "\\x41", false, "\\x41", {{0, textlayouttest::kWhite}}},
    };
    for (const auto& c : cases) {
        Controls controls;
        controls.markup = c.markup;
        Layout layout(*grid, controls, 400, 100, c.text);
        ASSERT_EQ(1, layout.lines()) << c.name;
        EXPECT_EQ(c.shown, layout.lineText(0)) << c.name;
        std::vector<std::pair<int, uint32_t>> changes;
        // The changes form a linked list owned by the block. Comparing the whole list also catches
        // a change too many, such as a second white one after an unbalanced end.
        for (const hal::StyleChange* s = layout.block(0).getStyleChanges(); s != nullptr; s = s->next())
            changes.push_back({s->index(), s->style().colour().value()});
        EXPECT_EQ(c.changes, changes) << c.name;
    }
}

// An escape takes one or two lower-case hex digits. With a single digit the value is that digit,
// so "\x4g" becomes the byte 4 and then "g". In "x\\x41" the first backslash is not followed by an
// x and stays, while the second one starts the escape, which leaves x, a backslash and A.
TEST(TextMarkup, HexEscapesConvertInPlace) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"\\x1b", "\x1b"},
        {"\\x43\\x63", "Cc"},
        {"a\\x41b", "aAb"},
        {"\\x4g", std::string("\x04g", 2)},
        {"\\x4", std::string("\x04", 1)},  // one digit at the end
        {"\\xZZ", "\\xZZ"},
        {"\\x1B", std::string("\x01", 1) + "B"},  // upper case is no digit
        {"\\x", "\\x"},
        {"\\", "\\"},
        {"x\\\\x41", "x\\A"},
    };
    for (const auto& c : cases) {
        // Sized to the input without a terminator, so a look ahead past the last character, as in
        // "\x4" or a lone backslash, would leave the allocation.
        std::unique_ptr<char[]> buffer(new char[c.in.size()]);
        std::copy(c.in.begin(), c.in.end(), buffer.get());
        // The text can only keep its length or shrink, which is what makes converting in place
        // possible. The new length is returned, and the bytes after it are leftovers that must not
        // be read.
        int n = hal::ConvertMarkupCharactersToHexValues(buffer.get(), int(c.in.size()));
        EXPECT_EQ(c.out, std::string(buffer.get(), size_t(n))) << c.in;
    }
    EXPECT_TRUE(hal::is_hex('0') && hal::is_hex('f') && !hal::is_hex('F') && !hal::is_hex('g'));
    // There is no range check in the conversion: 'G' gives 32, which is no hex digit's value. A
    // caller has to ask is_hex first.
    EXPECT_EQ(32, hal::converthex_onechar('G'));
    EXPECT_EQ(0x4F, hal::converthex_twochars('4', 'f'));
}

// Damaged text is laid out from exactly its bytes (the ASan build reports any read past them).
TEST(TextLayout, DamagedTextNeverReadsPastItsLength) {
    texttest::GridFont grid;
    const std::string cases[] = {
        "ab\xc3",                       // a two-byte sequence cut by the end
        "ab\xe2\x82",                   // a three-byte one
        "\xf8\x88\x80\x80\x80",         // a five-byte lead
        "\x1b",                         // an escape at the end
        "a\x1b" "C",                    // a start code without its count
        textlayouttest::bytes("a\x1b" "C\x04\xff\x00"),  // parameters past the end
        "a\x1b" "Z\xff",                // a count past the end
        std::string("\0\0a\0", 4),      // zero bytes
        "\\x", "\\x4",                  // escapes cut by the end
        "\x80\xbf\xc0",                 // continuation bytes out of place, then a bare lead
        "\t\t\t",                       // tabs to the end
        "\xc2",                         // a soft hyphen cut short
    };
    // Each text is laid out four times, as markup and wrapping are separate switches and each
    // brings its own looking ahead in the input.
    for (bool markup : {false, true}) {
        for (bool wrap : {false, true}) {
            for (const std::string& text : cases) {
                Controls controls;
                controls.markup = markup;
                controls.wrap = wrap;
                // A cursor is set as well, so that finding its place runs over the damaged bytes
                // too.
                controls.cursor = hal::CursorStyle(hal::cursor_block, 2, 12, hal::corner_top_left, UPoint(0, 0), zaze::ColourData(textlayouttest::kRed), nullptr);
                controls.cursorPosition = 1;
                Layout layout(*grid, controls, 30, 100, text);
                // The number of lines is a weak check on purpose of generality: even a text that
                // stores no character leaves one line. The point of the loop is that process
                // returns without having left the buffer.
                EXPECT_GE(layout.lines(), 1);
            }
        }
    }
    // The same with a font other than the grid font. The complete two-byte character is stored and
    // reads as "?", while the two bytes left of a three-byte one add nothing.
    hal::BitmapFont dejaVu(24, false);
    Controls controls;
    controls.markup = true;
    Layout layout(dejaVu, controls, 200, 100, "\xc3\xa9\xe2\x82");
    EXPECT_EQ("?", layout.lineText(0));
}

TEST(TextLayout, CursorStandsBeforeItsCharacterOrAtTheEnd) {
    texttest::GridFont grid;
    struct Case {
        std::string text;
        int position;
        int line, block, index;
    } cases[] = {
        {"abc", 0, 0, 0, 0},
        {"abc", 2, 0, 0, 2},
        {"abc", 3, 0, 0, 3},
        {"", 0, 0, 0, 0},
        {"ab\rcd", 2, 0, 0, 2},   // before the line break: the end of the first line
        {"ab\rcd", 4, 1, 0, 1},
        {"ab\tcd", 3, 0, 1, 0},
        {"a\t\tcd", 2, 0, 1, 0},  // on the second tab of a run
    };
    for (const auto& c : cases) {
        Controls controls;
        controls.cursor = hal::CursorStyle(hal::cursor_block, 2, 12, hal::corner_top_left, UPoint(0, 0), zaze::ColourData(textlayouttest::kRed), nullptr);
        controls.cursorPosition = c.position;
        Layout layout(*grid, controls, 400, 100, c.text);
        EXPECT_EQ(c.index, layout.block(c.line, c.block).getCursorPosition()) << c.text << " at " << c.position;
    }
    Controls none;
    none.cursorPosition = 0;
    Layout layout(*grid, none, 400, 100, "");
    // With a cursor style the empty text above does get a block, which carries the cursor. Code
    // that takes the first block of a line must therefore allow for a line without one.
    EXPECT_TRUE(layout.blocks(0).empty()) << "no cursor style: nothing";
}

TEST(TextLayout, HorizontalAlignment) {
    texttest::GridFont grid;
    // The box runs from 10 to 190. "abc" inks 10 + 10 + 7 = 27 pixels, so centred it starts at 10
    // + 153 / 2 = 86. For end-justified text the block's x is not its left edge but the pen of its
    // last character, 183, from which drawing goes backwards.
    struct Case {
        hal::justification horizontal;
        std::string text;
        int x;
    } cases[] = {
        {hal::justify_start, "abc", 10},
        {hal::justify_centre, "abc", 10 + (180 - 27) / 2},  // 27 pixels inked
        {hal::justify_end, "abc", 190 - 7},                // the pen of the last character
    };
    for (const auto& c : cases) {
        Controls controls;
        controls.margin = textlayouttest::margins(10, 0, 10, 0);
        controls.horizontal = c.horizontal;
        Layout layout(*grid, controls, 200, 100, c.text);
        EXPECT_EQ(c.x, layout.block(0).getXPos()) << c.horizontal;
    }
    // A centred block wider than the box loses characters at both ends until it fits.
    Controls controls;
    controls.horizontal = hal::justify_centre;
    // One character goes from each end at a time: ten ink 97 pixels, eight 77, six 57 and four 37,
    // the first width that fits into 50. The slice is then centred at 13 / 2 = 6.
    Layout wide(*grid, controls, 50, 100, "abcdefghij");
    EXPECT_EQ("defg", textlayouttest::Layout::text(wide.block(0)));  // 37 of 50 pixels
    EXPECT_EQ((50 - 37) / 2, wide.block(0).getXPos());
    // "abcd" inks 37 pixels and "bc" still 17, more than 15, and after that no character would be
    // left. The block then keeps all its text and starts at the box's left edge.
    Layout narrow(*grid, controls, 15, 100, "abcd");
    EXPECT_EQ("abcd", textlayouttest::Layout::text(narrow.block(0))) << "no slice fits: kept whole";
    EXPECT_EQ(0, narrow.block(0).getXPos());
}

TEST(TextLayout, JustifiedLinesSpreadTheirWordsButNotTheLastWrappedLine) {
    texttest::GridFont grid;
    Controls controls;
    controls.horizontal = hal::justify_justified;
    controls.wrap = true;
    Layout layout(*grid, controls, 100, 200, "aa bb cc dd ee ff");
    ASSERT_EQ(2, layout.lines());  // "aa bb cc" (80 logical pixels), "dd ee ff"
    // Words of 17 pixels, three on the first line: 100 - 51 = 49 spread over two gaps.
    std::vector<const hal::LineObj*> first = layout.blocks(0);
    // Spreading splits the line into one block a word. The spaces are no longer stored as
    // characters but are given by the distance between the blocks.
    ASSERT_EQ(3u, first.size());
    EXPECT_EQ(0, first[0]->getXPos());
    // Half of 49 is cut to 24, so the second word starts at 41. The third starts at 82 and its 17
    // pixels end at 99, one short of the box's right edge.
    EXPECT_EQ(17 + 49 / 2, first[1]->getXPos());
    EXPECT_EQ(34 + 49 - 1, first[2]->getXPos()) << "the last word one pixel left";
    std::vector<const hal::LineObj*> last = layout.blocks(1);
    ASSERT_EQ(1u, last.size()) << "the last line stays as it was read";
    EXPECT_EQ("dd ee ff", textlayouttest::Layout::text(*last[0]));
    EXPECT_EQ(0, last[0]->getXPos());
    controls.wrap = false;
    Layout one(*grid, controls, 100, 200, "word");
    EXPECT_EQ(1u, one.blocks(0).size()) << "a single word is left alone";
}

TEST(TextLayout, VerticalPlacement) {
    texttest::GridFont grid;  // lines 12 high
    struct Case {
        const char* name;
        hal::justification vertical;
        hal::CharClipping clipping;
        int lines, spacing, boxHeight;
        std::vector<int> y;
        std::vector<bool> shown;
    } cases[] = {
        {"start", hal::justify_start, hal::clip_whole_glyphs, 2, 20, 100, {0, 20}, {true, true}},
        {"end", hal::justify_end, hal::clip_whole_glyphs, 2, 20, 100, {68, 88}, {true, true}},
        {"centre", hal::justify_centre, hal::clip_whole_glyphs, 2, 20, 100, {34, 54}, {true, true}},
        // Five lines in a box that holds exactly three: centred on those that fit.
        {"centre, too many", hal::justify_centre, hal::clip_whole_glyphs, 5, 20, 52, {0, 20, 40, 60, 80},
         {true, true, true, false, false}},
        {"centre, too many, pixel clipping", hal::justify_centre, hal::clip_pixels, 5, 20, 52, {-20, 0, 20, 40, 60},
         {false, true, true, true, false}},
        {"justified", hal::justify_justified, hal::clip_whole_glyphs, 3, 20, 100, {0, 44, 88}, {true, true, true}},
        // A spacing of 0 or less: all lines fit when the first does.
        {"centre, spacing 0", hal::justify_centre, hal::clip_whole_glyphs, 3, 0, 52, {20, 20, 20}, {true, true, true}},
        {"centre, spacing -4", hal::justify_centre, hal::clip_whole_glyphs, 3, -4, 52, {24, 20, 16}, {true, true, true}},
        {"centre, spacing 0, box lower than a line", hal::justify_centre, hal::clip_pixels, 2, 0, 8, {-2, -2}, {false, false}},
    };
    for (const auto& c : cases) {
        Controls controls;
        controls.vertical = c.vertical;
        controls.clipping = c.clipping;
        controls.lineSpacing = c.spacing;
        std::string text = "a";
        for (int i = 1; i < c.lines; ++i) text += "\ra";
        Layout layout(*grid, controls, 100, c.boxHeight, text);
        ASSERT_EQ(c.lines, layout.lines()) << c.name;
        for (int i = 0; i < c.lines; ++i) {
            EXPECT_EQ(c.y[size_t(i)], layout.block(i).getYPos()) << c.name << " line " << i;
            // A line outside the box is marked as not to be drawn, but it stays in the list and
            // keeps its computed position, so y is checked for hidden lines as well.
            EXPECT_EQ(c.shown[size_t(i)], textlayouttest::rendered(layout.block(i))) << c.name << " line " << i;
        }
    }
}

TEST(TextLayout, ReportGivesEachLinesWidthAndTheTextHeight) {
    texttest::GridFont grid;
    Controls controls;
    controls.margin = textlayouttest::margins(10, 0, 20, 0);
    Layout layout(*grid, controls, 300, 100, "abc\ra");
    hal::TextInfo info;
    // A leftover entry, to show that getTextInfo replaces what the report held: the count below is
    // 2, not 3.
    info.addLine(99);
    layout.renderer().getTextInfo(info);
    ASSERT_EQ(2, info.nbLines());
    // The box is 300 - 10 - 20 = 270 wide, so the margins come back as 30 and the line's 27 make
    // 57. An index outside the lines gives -1.
    EXPECT_EQ(300 + 27 - 270, info.lineWidth(0));  // the surface less the box, plus the line
    EXPECT_EQ(300 + 7 - 270, info.lineWidth(1));
    EXPECT_EQ(-1, info.lineWidth(5));
    EXPECT_EQ(-1, info.lineWidth(-1));
    EXPECT_EQ(12, info.textHeight());
    controls.horizontal = hal::justify_centre;
    Layout centred(*grid, controls, 300, 100, "abc");
    centred.renderer().getTextInfo(info);
    // Centred text is reported one pixel wider than the same line start-justified, 58 instead of
    // 57.
    EXPECT_EQ(300 + 1 + 27 - 270, info.lineWidth(0));
}

TEST(TextLayout, LogicalLengthFromMetricUnits) {
    texttest::GridFont grid;
    hal::MhegBitmapFont mheg(24, hal::AllCharacterFilter::instance());
    Controls controls;
    controls.charSpacing = 512;  // 2 logical pixels
    hal::TextControls t = controls.make();
    // Spacing goes between characters only: three have two gaps, so 30 + 2 x 2 = 34, and a single
    // one has none. The grid font already measures in pixels, so the 30 is not converted.
    EXPECT_EQ(30 + 4, hal::getLogicalLengthInPixels(30, 3, *grid, t)) << "pixels: W + s";
    EXPECT_EQ(30, hal::getLogicalLengthInPixels(30, 1, *grid, t));
    // 2048 units at 24 points: q = 24; with aspect 45/56: 56 x (24 + 4) / 45 = 34.8 -> 35.
    EXPECT_EQ(35, hal::getLogicalLengthInPixels(2048, 3, mheg, t));
    hal::GlyphDimensions e = {0, 0, 1, 1, 1, 0};
    hal::BitmapFont zero(e, nullptr, nullptr, 0, nullptr, true, false, 0);
    // A font built from null tables and zeros still reports a resolution of 1, so dividing by it
    // is defined.
    EXPECT_EQ(1, zero.getMetricsResolution());
}

TEST(TextFactory, BackgroundAndWhatIsNotWorthDrawing) {
    texttest::GridFont grid;
    haltest::Screen screen(zaze::ColourModel::ARGB8888, 200, 100);
    // The background is a command of its own, so text on a background makes two. A line is 12
    // high: in a box of 11 whole-glyph clipping leaves nothing to draw, while pixel clipping still
    // shows a part. An empty text counts only when a cursor has to be drawn, and a box without
    // height gets no background either.
    struct Case {
        const char* name;
        const unsigned char* text;
        int length;
        uint32_t background;
        bool cursor;
        int height;
        hal::CharClipping clipping;
        size_t commands;
    } cases[] = {
        {"text", reinterpret_cast<const unsigned char*>("ab"), 2, 0, false, 40, hal::clip_whole_glyphs, 1},
        {"text on a background", reinterpret_cast<const unsigned char*>("ab"), 2, 0xFF102030, false, 40, hal::clip_whole_glyphs, 2},
        {"no text", nullptr, 0, 0, false, 40, hal::clip_whole_glyphs, 0},
        {"no text, background", nullptr, 0, 0xFF102030, false, 40, hal::clip_whole_glyphs, 1},
        {"empty text", reinterpret_cast<const unsigned char*>(""), 0, 0, false, 40, hal::clip_whole_glyphs, 0},
        {"empty text with a cursor", reinterpret_cast<const unsigned char*>(""), 0, 0, true, 40, hal::clip_whole_glyphs, 1},
        {"a box lower than a line", reinterpret_cast<const unsigned char*>("ab"), 2, 0, false, 11, hal::clip_whole_glyphs, 0},
        {"pixel clipping shows part of a line", reinterpret_cast<const unsigned char*>("ab"), 2, 0, false, 11, hal::clip_pixels, 1},
        {"no area", reinterpret_cast<const unsigned char*>("ab"), 2, 0xFF102030, false, 0, hal::clip_pixels, 0},
    };
    for (const auto& c : cases) {
        haltest::RecordingSurface surface(haltest::rect(30, 20, 100, c.height));
        Controls controls;
        controls.background = c.background;
        controls.clipping = c.clipping;
        if (c.cursor) controls.cursor = hal::CursorStyle(hal::cursor_block, 2, 12, hal::corner_top_left, UPoint(0, 0), zaze::ColourData(0xFF00FF00), nullptr);
        // Set in each case, but it matters only where a cursor style was given just above.
        controls.cursorPosition = 0;
        // The result is 1 even when no command was added: having nothing to draw is not a failure.
        EXPECT_EQ(1, hal::TextCommand::drawText(surface, screen.api(), c.text, c.length, *grid, controls.make(), nullptr, nullptr, nullptr))
            << c.name;
        EXPECT_EQ(c.commands, surface.commands.size()) << c.name;
        if (c.background != 0 && !surface.commands.empty()) {
            // The background must come first in the list, as commands are drawn in order and it
            // would otherwise cover the text.
            EXPECT_NE(nullptr, dynamic_cast<hal::RectCommand*>(surface.commands[0])) << c.name;
        }
    }
}

// MHEG text in the logical 720 x 576 space drawn on a 1280 x 720 output: positions and the box
// scale by 1280/720 and 720/576, relative to the surface's place on the output.
TEST(TextFactory, LogicalTextIsPlacedByTheOutputRatios) {
    texttest::GridFont grid;
    haltest::Screen screen(zaze::ColourModel::ARGB8888, 200, 100);
    URect logical(UPoint(100, 50), USize(200, 100));
    // The surface where the logical box falls on the output: (177, 62) to (533, 187).
    haltest::RecordingSurface surface(URect(UPoint(177, 62), UPoint(533, 187)));
    Controls controls;
    controls.margin = textlayouttest::margins(9, 8, 0, 0);
    controls.outputWidth = 1280;
    controls.outputHeight = 720;
    hal::TextInfo info;
    ASSERT_EQ(1, hal::TextCommand::drawText(surface, screen.api(), reinterpret_cast<const unsigned char*>("ab"), 2, *grid,
                                            controls.make(), nullptr, &info, &logical));
    ASSERT_EQ(1u, surface.commands.size());
    // The cast is unchecked and holds only because no background is set here: with one, the first
    // command would be a RectCommand.
    const hal::AnyLineObj& block = static_cast<hal::TextCommand*>(surface.commands[0])->block();
    // The margin is added in the logical space, then the sum is scaled, and the surface's place on
    // the output is taken off last. Each scaling cuts its fraction: 109 becomes 193 and 58 becomes
    // 72, which leaves (16, 10) on the surface.
    EXPECT_EQ((109 * 1280) / 720 - 177, block.getXPos());  // 193 - 177
    EXPECT_EQ((58 * 720) / 576 - (50 * 720) / 576, block.getYPos());  // 72 - 62
    // The scaled box is 533 - 177 - 16 = 340 wide and "ab" inks 17 pixels, so the report is 356 +
    // 17 - 340 = 33. With the unscaled width of 191 it would be 182.
    EXPECT_EQ(356 + 17 - ((300 * 1280) / 720 - 177 - 16), info.lineWidth(0)) << "the physical box is scaled too";
    // Centred: in the middle of the scaled box (16 to 356 of the surface).
    controls.horizontal = hal::justify_centre;
    haltest::RecordingSurface centred(URect(UPoint(177, 62), UPoint(533, 187)));
    hal::TextCommand::drawText(centred, screen.api(), reinterpret_cast<const unsigned char*>("ab"), 2, *grid, controls.make(),
                               nullptr, nullptr, &logical);
    ASSERT_EQ(1u, centred.commands.size());
    EXPECT_EQ(16 + (340 - 17) / 2, static_cast<hal::TextCommand*>(centred.commands[0])->block().getXPos());
    // Without a logical box nothing is scaled, whatever the output.
    haltest::RecordingSurface plain(URect(UPoint(177, 62), UPoint(533, 187)));
    controls.horizontal = hal::justify_start;
    hal::TextCommand::drawText(plain, screen.api(), reinterpret_cast<const unsigned char*>("ab"), 2, *grid, controls.make(),
                               nullptr, nullptr, nullptr);
    ASSERT_EQ(1u, plain.commands.size());
    // The margins of 9 and 8 are used as they are, although the output size in the controls is
    // still 1280 x 720: the logical box is what turns scaling on.
    EXPECT_EQ(9, static_cast<hal::TextCommand*>(plain.commands[0])->block().getXPos());
    EXPECT_EQ(8, static_cast<hal::TextCommand*>(plain.commands[0])->block().getYPos());
}

// MHEG fonts measure in the logical space: a line is cut where its logical width crosses the box,
// then squeezed until its glyphs fit the scaled box on the output.
TEST(TextLayout, MhegTextIsTruncatedLogicallyAndSqueezedToFit) {
    // Declared before the factory and the font, so the font data outlives both.
    std::vector<unsigned char> bytes = textlayouttest::dejaVu();
    const hal::AnyPaletteAPI* none = nullptr;
    std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(1280, 720), zaze::ColourModel::ARGB8888, none));
    std::unique_ptr<hal::AnyBitmapFont> font(factory->createMhegFreetypeFont(bytes.data(), bytes.size(), 24, 1280, 720, true,
                                                                             true, false, true, hal::AllCharacterFilter::instance()));
    ASSERT_NE(nullptr, font);
    haltest::Screen screen(zaze::ColourModel::ARGB8888, 200, 100);
    URect logical(UPoint(0, 0), USize(300, 60));
    // The logical box on the output: 300 x 1280 / 720 = 533 and 60 x 720 / 576 = 75.
    haltest::RecordingSurface surface(URect(UPoint(0, 0), UPoint(533, 75)));
    Controls controls;
    controls.outputWidth = 1280;
    controls.outputHeight = 720;
    const std::string text = "The quick brown fox jumps over the lazy dog again and again";
    ASSERT_EQ(1, hal::TextCommand::drawText(surface, screen.api(), reinterpret_cast<const unsigned char*>(text.data()),
                                            int(text.size()), *font, controls.make(), nullptr, nullptr, &logical));
    ASSERT_EQ(1u, surface.commands.size());
    const hal::AnyLineObj& block = static_cast<hal::TextCommand*>(surface.commands[0])->block();
    ASSERT_GT(block.getTextLen(), 5);
    EXPECT_LT(block.getTextLen(), int(text.size())) << "cut where the logical width crosses the box";
    // Measures the kept text again in the font's metric units. Kerning belongs to a pair of
    // neighbours, so it is added from the second character on.
    int units = 0;
    for (int i = 0; i < block.getTextLen(); ++i) {
        units += font->getCharacterWidth(block.getText()[i]);
        if (i > 0) units += font->getKerning(block.getText()[i - 1], block.getText()[i]);
    }
    // The first limit, in logical pixels: the characters kept must fit into 300 less the font's
    // left offset, before any squeezing.
    EXPECT_LE(hal::getLogicalLengthInPixels(units, block.getTextLen(), *font, controls.make()), 300 - font->getLogicalXOffsetLeft());
    // The second limit, in output pixels, with the block's own horizontal ratio applied. The width
    // is in 64ths of a pixel, so shifting by 6 gives whole pixels, as 34112 >> 6 = 533.
    long width = font->getPhysicalTextWidthIn64thsPixels(block.getText(), block.getTextLen(), controls.make(), nullptr,
                                                          block.getHorizontalRatio());
    EXPECT_LE(block.getXPos() + (width >> 6), 533) << "its glyphs fit the scaled box";
}
