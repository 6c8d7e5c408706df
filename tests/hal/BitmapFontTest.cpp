// The bitmap fonts: the built-in system font's tables (rendered by the build from DejaVu Sans)
// checked against FreeType's own figures by python3-freetype, its sets and codes, "EF" fonts made
// with python's struct, the MHEG bitmap font's metrics and filter, the FreeType font information
// string, the character extractor of DVB text, and FreeType's allocation hooks.
#include "hal/AllCharacterFilter.h"
#include "hal/BitmapFont.h"
#include "hal/CharacterExtractor.h"
#include "hal/Factory.h"
#include "hal/FreeTypeFontInfo.h"
#include "hal/FreeTypeMemory.h"
#include "hal/MhegBitmapFont.h"
#include "hal/SystemFont.h"
#include "hal/TextControls.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace bitmapfonttest {

// Fixes everything but justification, character spacing and output width, so a difference between
// two measured runs can come from no other setting. The output height stays at 576 throughout.
hal::TextControls controls(hal::justification horizontal, int charSpacing = 0, unsigned outputWidth = 720) {
    return hal::TextControls(URect(), 0, charSpacing, zaze::ColourData(0), zaze::ColourData(0), hal::left_to_right,
                             horizontal, hal::justify_start, outputWidth, 576, false, hal::clip_whole_glyphs, nullptr,
                             -1, false, 0);
}

// The code point of a bitmap font code: itself for ASCII, else the UTF-8 sequence of the table.
unsigned codePoint(unsigned short code) {
    // Codes 32 to 126 equal their ASCII values. From 127 on, a code is an index into the table:
    // 127 means entry 0, the no-break space, and not the ASCII delete character. The code must
    // have an entry, as the index is not checked here.
    if (code < 127) return code;
    unsigned packed = hal::SystemFontUTF8Characters[code - 127];
    // Two-byte sequences are packed with the lead byte high. 0xC2A0 gives (0xC2 & 0x1F) << 6 =
    // 0x80, and 0x20 from the trailing byte, together U+00A0.
    if (packed <= 0xFFFF) return ((packed >> 8) & 0x1F) << 6 | (packed & 0x3F);
    // Three bytes carry 4 + 6 + 6 bits: 0xE29C97 gives 0x2000, 0x700 and 0x17, together U+2717.
    return ((packed >> 16) & 0x0F) << 12 | ((packed >> 8) & 0x3F) << 6 | (packed & 0x3F);
}

std::vector<unsigned char> readFile(const std::string& path) {
    // A file that cannot be opened yields an empty vector, not an error, which is why the callers
    // assert that the data is not empty before they use it.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Refuses the code points it was given and allows the rest, and counts the questions, so that a
// test can tell whether a font or extractor consulted it at all.
class CountingFilter : public hal::AnyFontCharacterFilter {
public:
    explicit CountingFilter(std::vector<unsigned> refused) : m_refused(std::move(refused)) {}
    bool isCharacterAllowed(unsigned code) const override {
        // Counted before the answer is known, so refused and allowed characters both add one. The
        // counter is mutable because the interface's method is const.
        ++asked;
        return std::find(m_refused.begin(), m_refused.end(), code) == m_refused.end();
    }
    mutable int asked = 0;

private:
    std::vector<unsigned> m_refused;
};

}  // namespace bitmapfonttest

TEST(SystemFontTables, HoldAllGlyphsAndTheSortedCharactersFromNoBreakSpaceToTheBallotX) {
    EXPECT_EQ(446, hal::getNbUtf8Characters(false));
    EXPECT_EQ(hal::SystemFontUTF8Characters, hal::getUtf8Characters(true));
    const unsigned* table = hal::getUtf8Characters(false);
    // The sequences are packed first byte highest, so sorting them as numbers also sorts them by
    // code point, and two-byte sequences come before three-byte ones.
    EXPECT_EQ(0xC2A0u, table[0]);        // U+00A0
    EXPECT_EQ(0xE29C97u, table[445]);    // U+2717
    // std::is_sorted fails when the comparison holds for (next, previous). With <= it therefore
    // also fails on two equal neighbours, so a duplicated character is caught as well as a
    // misplaced one.
    EXPECT_TRUE(std::is_sorted(table, table + 446, [](unsigned a, unsigned b) { return a <= b; })) << "strictly ascending";
    EXPECT_TRUE(hal::isFontGreyscale(false));
    EXPECT_EQ(hal::SystemFontKerningData_count, hal::getNbKerningPairs(false));
    EXPECT_GT(hal::getNbKerningPairs(false), 1000) << "DejaVu Sans kerns its Latin capitals";
    const hal::FontKerningPair* pairs = hal::getKerningPairs(false);
    EXPECT_TRUE(std::is_sorted(pairs, pairs + hal::getNbKerningPairs(false), [](const hal::FontKerningPair& a, const hal::FontKerningPair& b) {
        // Ordered by the left character and, among equal left characters, by the right one.
        return a.left != b.left ? a.left < b.left : a.right < b.right;
    }));
}

// The test's tables beside FreeType's own rendering of DejaVu Sans at each size.
TEST(SystemFontTables, AreDejaVuSansAsPythonFreeTypeRendersIt) {
    std::string path = testRootFolder() + "/system-font.txt";
    {
        // The enclosing block ends before Python starts, so the stream's destructor has flushed
        // and closed the file by the time the peer reads it.
        std::ofstream out(path);
        // The two arrays run in parallel: font number 22 selects the set labelled 21, number 31
        // the set labelled 29, and so on. The label goes into the dump and the number into the
        // lookups, so a change to one array needs the same change in the other.
        const int sizes[] = {21, 23, 25, 29, 34};
        const int numbers[] = {22, 24, 26, 31, 36};
        for (int s = 0; s < 5; ++s) {
            const hal::GlyphDimensions& e = hal::getFontExtremes(numbers[s], false);
            out << "set " << sizes[s] << " " << int(e.top) << " " << int(e.left) << " " << int(e.bottom) << " "
                << int(e.right) << " " << int(e.advance) << "\n";
            const hal::GlyphDimensions* records = hal::getGlyphDimensions(numbers[s], false);
            const unsigned char* data = hal::getGlyphData(numbers[s], false);
            for (int i = 0; i < hal::SystemFontGlyphCount; ++i) {
                const hal::GlyphDimensions& g = records[i];
                long sum = 0;
                // A greyscale glyph takes one byte per pixel, its rows packed without gaps from
                // dataOffset on: a box 3 wide and 2 high has 6 bytes. An empty box sums to 0. The
                // dump holds this total, not the single pixels.
                for (int b = 0; b < (g.right - g.left) * (g.bottom - g.top); ++b) sum += data[g.dataOffset + b];
                // Record i belongs to code 32 + i, so the ASCII glyphs fill records 0 to 94 and
                // the table's characters follow. The dump names them by code point, which does not
                // depend on the order of the font's own table.
                out << "glyph " << sizes[s] << " " << bitmapfonttest::codePoint(static_cast<unsigned short>(32 + i)) << " "
                    << int(g.top) << " " << int(g.left) << " " << int(g.bottom) << " " << int(g.right) << " "
                    << int(g.advance) << " " << sum << "\n";
            }
        }
        for (int i = 0; i < hal::SystemFontGlyphCount; ++i)
            out << "width " << bitmapfonttest::codePoint(static_cast<unsigned short>(32 + i)) << " "
                << hal::getFontCharacterWidths(false)[i] << "\n";
        // The pairs are stored as font codes too, and both sides are translated to code points for
        // the dump.
        for (int i = 0; i < hal::getNbKerningPairs(false); ++i) {
            const hal::FontKerningPair& p = hal::getKerningPairs(false)[i];
            out << "kern " << bitmapfonttest::codePoint(p.left) << " " << bitmapfonttest::codePoint(p.right) << " "
                << p.adjustment << "\n";
        }
    }
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_HAL_PEERS) + "/system_font_check.py",
                              std::string(QUOLT_DEJAVU_SANS) + " " + path));
}

TEST(BitmapFont, FontNumbersChooseTheFiveSets) {
    // The numbers 22, 26, 31 and 36 have sets of their own. The others tried here, 0, 23, 24 and
    // 35, take the 23 set, so a number without a set still gives a usable font.
    struct Case {
        int number;
        const hal::GlyphDimensions* records;
    } cases[] = {{22, hal::SystemFont21GlyphDimensions}, {24, hal::SystemFont23GlyphDimensions},
                 {23, hal::SystemFont23GlyphDimensions}, {26, hal::SystemFont25GlyphDimensions},
                 {31, hal::SystemFont29GlyphDimensions}, {36, hal::SystemFont34GlyphDimensions},
                 {0, hal::SystemFont23GlyphDimensions},  {35, hal::SystemFont23GlyphDimensions}};
    for (const Case& c : cases) {
        hal::BitmapFont font(c.number, false);
        hal::GlyphData glyph;
        ASSERT_TRUE(font.getGlyphDataForChar(glyph, 'A', nullptr)) << c.number;
        EXPECT_EQ(c.records['A' - 32].right, glyph.dimensions.right) << c.number;
        EXPECT_EQ(c.records['A' - 32].bottom, glyph.dimensions.bottom) << c.number;
        EXPECT_EQ(0, glyph.pitch);
        // The font reports the number it was asked for, not that of the set it draws with: number
        // 35 uses the 23 set and still answers 35.
        EXPECT_EQ(c.number, font.getMetricsResolution());
        EXPECT_EQ(c.number, font.getPointSize());
    }
}

TEST(BitmapFont, CodesOfUtf8Text) {
    hal::BitmapFont font(24, false);
    struct Case {
        const char* bytes;
        int bytesLeft;
        bool printable;
        unsigned short code;
    } cases[] = {
        {"A", 1, true, 'A'},
        {" ", 1, true, 32},
        {"~", 1, true, 126},
        {"\x7f", 1, false, 0},
        {"\x1f", 1, false, 0},
        {"\xc2\xa0", 2, true, 127},  // the first sequence of the table
        {"\xe2\x9c\x97", 3, true, 127 + 445},
        {"\xc3\xa9", 2, true, 0},   // é: checked against its index below
        {"\xc3\xa9", 1, false, 0},  // cut short: one byte, not ASCII
        {"\xe2\x82", 2, false, 0},  // a three-byte sequence cut short
        {"\xe4\xb8\xad", 3, false, 0},  // a character the font lacks
        {"\xf0\x9f\x98\x80", 4, false, 0},
        {"AB", 2, false, 0},  // ASCII with more bytes behind is looked up in the table
        {"\xa9", 1, false, 0},
    };
    const unsigned* table = hal::getUtf8Characters(false);
    // The position of é is searched for, not written down, as it depends on which characters the
    // table holds. The two table entries with fixed codes above are its first, 127, and its last,
    // 127 + 445 = 572.
    unsigned short eacute = static_cast<unsigned short>(127 + (std::find(table, table + 446, 0xC3A9u) - table));
    for (const Case& c : cases) {
        unsigned short code = 0;
        EXPECT_EQ(c.printable, font.getPrintableCharacterFromUTF8(code, reinterpret_cast<const unsigned char*>(c.bytes), c.bytesLeft))
            << c.bytes;
        if (c.printable) {
            // A printable case with code 0 stands for é, whose code is not known until the search
            // above has run; 0 is no printable code, so it cannot be mistaken for a real
            // expectation.
            EXPECT_EQ(c.code != 0 ? c.code : eacute, code) << c.bytes;
        }
    }
    unsigned short code = 0;
    // Null text and a length of zero are both answered with false.
    EXPECT_FALSE(font.getPrintableCharacterFromUTF8(code, nullptr, 3));
    EXPECT_FALSE(font.getPrintableCharacterFromUTF8(code, reinterpret_cast<const unsigned char*>("A"), 0));
    hal::GlyphData glyph;
    // The valid codes run from 32 to 31 + SystemFontGlyphCount. Both neighbours of that range must
    // be refused, or the lookup would index outside the records.
    EXPECT_FALSE(font.getGlyphDataForChar(glyph, 31, nullptr));
    EXPECT_FALSE(font.getGlyphDataForChar(glyph, 32 + hal::SystemFontGlyphCount, nullptr)) << "no record past the table";
    EXPECT_TRUE(font.getGlyphDataForChar(glyph, 31 + hal::SystemFontGlyphCount, nullptr));
}

TEST(BitmapFont, RunWidthsCountTheLastCharacterToItsInkAndNoSpacingAfterIt) {
    hal::BitmapFont font(24, false);
    const hal::GlyphDimensions* records = hal::getGlyphDimensions(24, false);
    const hal::GlyphDimensions& A = records['A' - 32];
    const hal::GlyphDimensions& j = records['j' - 32];
    // The overhang checks below rest on this: with a left edge of 0 or more, centred and
    // start-justified text would have the same width and the test would prove nothing.
    ASSERT_LT(j.left, 0) << "the j hangs left of its pen";
    // Spacing 2 pixels: 2 x 14336 / 45 / 256 = 2.49 rounded away from zero.
    hal::TextControls spaced = bitmapfonttest::controls(hal::justify_centre, 2 * 14336 / 45 + 1);
    // The spacing value is 637 + 1 = 638, and 45 x 638 / 14336 = 2.003 goes up to 3, so the
    // expected widths below add 3 pixels.
    ASSERT_EQ(3, spaced.charSpacingInPixels());
    hal::TextControls start = bitmapfonttest::controls(hal::justify_start, 2 * 14336 / 45 + 1);
    const unsigned short a[] = {'A'};
    // Starts at a value that is not expected, so the zero checked below must have been written by
    // the call.
    long overhang = -1;
    // A single character is also the last one: it counts up to its right ink edge instead of its
    // advance, and no spacing is added. Widths are in 64ths of a pixel, hence the factor 64.
    EXPECT_EQ(64L * A.right, font.getPhysicalTextWidthIn64thsPixels(a, 1, spaced, &overhang, nullptr));
    EXPECT_EQ(0, overhang);
    const unsigned short jA[] = {'j', 'A'};
    // Centred text also makes room for the part of the first glyph left of the pen. With j.advance
    // 6, j.left -2 and A.right 15, for instance, the width would be 6 + 3 + 15 + 2 = 26 pixels, or
    // 1664, and the overhang 128.
    EXPECT_EQ(64L * (j.advance + 3 + A.right - j.left), font.getPhysicalTextWidthIn64thsPixels(jA, 2, spaced, &overhang, nullptr));
    EXPECT_EQ(-64L * j.left, overhang);
    EXPECT_EQ(64L * (j.advance + 3 + A.right), font.getPhysicalTextWidthIn64thsPixels(jA, 2, start, &overhang, nullptr))
        << "start-justified text has no overhang";
    EXPECT_EQ(0, overhang);
    // An empty run has no width, and a caller that does not need the overhang may pass null for
    // it.
    EXPECT_EQ(0, font.getPhysicalTextWidthIn64thsPixels(jA, 0, spaced, nullptr, nullptr));
    // A neighbouring character is passed, yet the plain advance comes back: this font applies no
    // kerning. The MHEG font below answers -131 for the pair A, V where this one answers 0.
    EXPECT_EQ(64L * A.advance, font.getGlyphAdvanceWithKerning('A', &jA[0], nullptr));
    EXPECT_EQ(A.advance, font.getCharacterWidth('A'));
    EXPECT_EQ(0, font.getKerning('A', 'V'));
}

TEST(TextControls, CharacterSpacingInOutputPixels) {
    // The value becomes 45 x spacing / 14336, rounded away from zero, then is scaled by width /
    // 720 and cut. So 318 gives 0.998 and 1 pixel, 319 gives 1.001 and 2, and -2560 gives -8.04,
    // thus -9, which on 1920 pixels is -24.
    struct Case {
        int spacing;
        unsigned width;
        int pixels;
    } cases[] = {{0, 720, 0}, {256, 720, 1}, {-256, 720, -1}, {318, 720, 1}, {319, 720, 2},
                 {320, 720, 2}, {2560, 720, 9}, {2560, 1280, 16}, {-2560, 1920, -24}, {1, 720, 1},
                 // 45 x 1500 / 14336 = 4.7 gives 5, and 5 x 1280 / 720 = 8.9 is cut to 8, not rounded.
                 {1500, 1280, 8}};
    for (const Case& c : cases) {
        hal::TextControls t = bitmapfonttest::controls(hal::justify_start, c.spacing, c.width);
        EXPECT_EQ(c.pixels, t.charSpacingInPixels()) << c.spacing << " at " << c.width;
    }
    // The bitmap font puts exactly that between two characters of a run on a 1280-pixel output.
    hal::BitmapFont font(24, false);
    const hal::GlyphDimensions& A = hal::getGlyphDimensions(24, false)['A' - 32];
    const unsigned short AA[] = {'A', 'A'};
    // The first A counts with its full advance, the second to its ink edge, with the 8 pixels
    // between them.
    EXPECT_EQ(64L * (A.advance + 8 + A.right),
              font.getPhysicalTextWidthIn64thsPixels(AA, 2, bitmapfonttest::controls(hal::justify_start, 1500, 1280), nullptr, nullptr));
}

TEST(MhegBitmapFont, MeasuresInFontUnitsWithTheFontsKerningAndAsksItsFilter) {
    // The font consults this very object, as the count at the end shows, so the filter has to
    // outlive the font. Declaring it first ensures that, since locals are destroyed in reverse
    // order.
    bitmapfonttest::CountingFilter filter({0xE9});
    hal::MhegBitmapFont font(26, filter);
    // Widths and kerning are given in units of a 2048-unit em, independent of the point size; the
    // glyph images still come from a pixel set chosen by the number 26. The two scales must not be
    // mixed in one sum.
    EXPECT_EQ(2048, font.getMetricsResolution());
    EXPECT_EQ(26, font.getPointSize());
    EXPECT_EQ(Ratio(45, 56), font.pixelAspectRatio());
    EXPECT_EQ(hal::getFontCharacterWidths(false)['A' - 32], font.getCharacterWidth('A'));
    EXPECT_EQ(1401, font.getCharacterWidth('A')) << "DejaVu Sans's own advance of A";
    // Negative values pull the pair together, positive ones push it apart, and a pair without an
    // entry, such as H, H, counts as 0.
    EXPECT_EQ(-131, font.getKerning('A', 'V'));
    EXPECT_EQ(57, font.getKerning('A', 'A'));
    EXPECT_EQ(0, font.getKerning('H', 'H'));
    hal::GlyphData glyph;
    ASSERT_TRUE(font.getGlyphDataForChar(glyph, 'A', nullptr));
    EXPECT_EQ(hal::SystemFont25GlyphDimensions['A' - 32].right, glyph.dimensions.right);
    unsigned short code = 0;
    // The system font has é, so this refusal can only come from the filter. The filter is asked
    // about the code point 0xE9, not about the sequence 0xC3A9 or the font's own code.
    EXPECT_FALSE(font.getPrintableCharacterFromUTF8(code, reinterpret_cast<const unsigned char*>("\xc3\xa9"), 2))
        << "é refused by the filter";
    EXPECT_TRUE(font.getPrintableCharacterFromUTF8(code, reinterpret_cast<const unsigned char*>("\xc3\xa8"), 2));
    EXPECT_TRUE(font.getPrintableCharacterFromUTF8(code, reinterpret_cast<const unsigned char*>("A"), 1));
    EXPECT_EQ('A', code);
    // Three characters were looked up and the filter was asked once for each. Measuring and
    // fetching glyphs did not ask it.
    EXPECT_EQ(3, filter.asked);
}

TEST(EFBitmapFont, Version4GreyscaleAndVersion3MonochromeDecode) {
    std::string folder = testRootFolder() + "/ef";
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_HAL_PEERS) + "/make_ef_fonts.py", folder));
    const hal::AnyPaletteAPI* none = nullptr;
    std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(64, 48), zaze::ColourModel::ARGB8888, none));
    // The boxes list top, left, bottom, right, advance and data offset. In v4 the A is 3 x 2
    // pixels at one byte each, so é starts at byte 6. In v3 the A is 10 x 2 pixels at one bit
    // each, 20 bits in three bytes, so é starts at byte 3.
    struct Case {
        const char* file;
        bool greyscale;
        hal::GlyphDimensions A, eacute;
        std::vector<unsigned char> Abytes;
    } cases[] = {
        {"v4.ef", true, {2, 0, 4, 3, 4, 0}, {1, 0, 3, 1, 2, 6}, {0x00, 0x11, 0x22, 0x33, 0x44, 0x55}},
        {"v3.ef", false, {0, 1, 2, 11, 12, 0}, {1, 0, 3, 4, 5, 3}, {0xFF, 0xC0, 0x0F}},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> data = bitmapfonttest::readFile(folder + "/" + c.file);
        ASSERT_FALSE(data.empty()) << c.file;
        // The glyph bitmaps point into this buffer, as the offset check below shows. The data must
        // therefore stay alive and unmoved while the font is in use, and it is declared before the
        // font for that reason.
        std::unique_ptr<hal::AnyBitmapFont> font(factory->createBitmapFont(data.data(), data.size()));
        ASSERT_NE(nullptr, font) << c.file;
        EXPECT_EQ(c.greyscale, font->isGreyScale()) << c.file;
        EXPECT_EQ(1, font->getMetricsResolution());
        // The extremes describe the font as a whole: the A of v4 ends at 3, yet its right extreme
        // is 11.
        EXPECT_EQ(11, font->getExtremes().right);
        EXPECT_EQ(4, font->getHeightInPixels());
        hal::GlyphData glyph;
        ASSERT_TRUE(font->getGlyphDataForChar(glyph, 'A', nullptr));
        EXPECT_EQ(c.A.right, glyph.dimensions.right) << c.file;
        EXPECT_EQ(c.A.advance, glyph.dimensions.advance) << c.file;
        EXPECT_EQ(0, std::memcmp(c.Abytes.data(), glyph.bitmap, c.Abytes.size())) << c.file;
        unsigned short code = 0;
        ASSERT_TRUE(font->getPrintableCharacterFromUTF8(code, reinterpret_cast<const unsigned char*>("\xc3\xa9"), 2));
        // An EF font numbers its own characters: é and the euro sign are the two it holds beyond
        // ASCII, so they get 127 and 128 whatever their codes in the system font.
        EXPECT_EQ(127, code);
        ASSERT_TRUE(font->getPrintableCharacterFromUTF8(code, reinterpret_cast<const unsigned char*>("\xe2\x82\xac"), 3));
        EXPECT_EQ(128, code);
        ASSERT_TRUE(font->getGlyphDataForChar(glyph, 127, nullptr));
        EXPECT_EQ(c.eacute.bottom, glyph.dimensions.bottom) << c.file;
        // Offsets count from the start of the glyph data, which lies 8 bytes into the version 4
        // file and 5 bytes into the version 3 file. In v4 the é is at byte 14 and 14 - 8 = 6; in
        // v3 it is at byte 8 and 8 - 5 = 3.
        EXPECT_EQ(c.eacute.dataOffset, unsigned(glyph.bitmap - data.data()) - (c.greyscale ? 8u : 5u)) << c.file;
        // 95 ASCII characters and two more make 97 records, for codes 32 to 128.
        EXPECT_FALSE(font->getGlyphDataForChar(glyph, 129, nullptr)) << "97 records only";
    }
}

// Each spoiled font is refused, and nothing is left allocated (the ASan build's leak check).
TEST(EFBitmapFont, SpoiledFontsAreRefused) {
    std::string folder = testRootFolder() + "/ef";
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_HAL_PEERS) + "/make_ef_fonts.py", folder));
    for (const char* file : {"bad-magic.ef", "bad-version.ef", "no-utf.ef", "no-dim.ef", "zero-count.ef", "past-data.ef"}) {
        std::vector<unsigned char> data = bitmapfonttest::readFile(folder + "/" + file);
        ASSERT_FALSE(data.empty()) << file;
        hal::GlyphDimensions extremes;
        hal::GlyphDimensions* records = nullptr;
        unsigned char* glyphs = nullptr;
        unsigned short count = 0;
        unsigned* sequences = nullptr;
        bool greyscale = false;
        // Called directly, since the factory would show no more than a null font, while here the
        // output pointers can be looked at after the refusal.
        EXPECT_FALSE(hal::BitmapFont::decodeBitmapFont(data.data(), data.size(), extremes, &records, &glyphs, &count, &sequences,
                                                       &greyscale))
            << file;
        // Both pointers stay null after a refusal, so the caller has nothing to release.
        EXPECT_EQ(nullptr, records) << file;
        EXPECT_EQ(nullptr, sequences) << file;
    }
    const hal::AnyPaletteAPI* none = nullptr;
    std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(64, 48), zaze::ColourModel::ARGB8888, none));
    std::vector<unsigned char> data = bitmapfonttest::readFile(folder + "/no-dim.ef");
    EXPECT_EQ(nullptr, factory->createBitmapFont(data.data(), data.size()));
}

// Every cut of a good font, down to its first four bytes, is refused without a read past the cut
// (each in a buffer of exactly its size, for the ASan build to see).
TEST(EFBitmapFont, EveryCutOfAFontIsRefusedWithinItsBytes) {
    std::string folder = testRootFolder() + "/ef";
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_HAL_PEERS) + "/make_ef_fonts.py", folder));
    const hal::AnyPaletteAPI* none = nullptr;
    std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(64, 48), zaze::ColourModel::ARGB8888, none));
    for (const char* file : {"v4.ef", "v3.ef"}) {
        std::vector<unsigned char> whole = bitmapfonttest::readFile(folder + "/" + file);
        ASSERT_FALSE(whole.empty()) << file;
        // Runs from no bytes at all to one byte short of the whole, so a missing last byte must be
        // noticed too.
        for (size_t n = 0; n < whole.size(); ++n) {
            std::unique_ptr<unsigned char[]> cut(new unsigned char[n > 0 ? n : 1]);
            std::copy(whole.begin(), whole.begin() + long(n), cut.get());
            std::unique_ptr<hal::AnyBitmapFont> font(factory->createBitmapFont(cut.get(), n));
            EXPECT_EQ(nullptr, font) << file << " cut at " << n;
        }
        // The control: the whole file decodes, so the refusals above are due to the cuts and not
        // to a font that would never load.
        std::unique_ptr<hal::AnyBitmapFont> font(factory->createBitmapFont(whole.data(), whole.size()));
        EXPECT_NE(nullptr, font) << file;
    }
}

TEST(FreeTypeFontInfo, DecodesTheInformationString) {
    // The string is three letters, one size byte and two flag characters, read at fixed positions
    // with no length or terminator passed. The size byte is unsigned, so 200 stays 200 and does
    // not become -56. A flag is true for '1'; '0' and 'y' both give false.
    struct Case {
        std::vector<unsigned char> info;
        bool valid;
        int size;
        bool first, second;
    } cases[] = {
        {{'F', 'T', '1', 24, '1', '0'}, true, 24, true, false},
        {{'F', 'T', '1', 200, '0', '1'}, true, 200, false, true},
        {{'F', 'T', '1', 16, 'y', '1'}, true, 16, false, true},
        {{'F', 'T', '2', 24, '1', '1'}, false, 0, false, false},
        {{'f', 'T', '1', 24, '1', '1'}, false, 0, false, false},
        {{'F', 'X', '1', 24, '1', '1'}, false, 0, false, false},
    };
    for (const Case& c : cases) {
        int size = 0;
        bool first = false, second = false;
        EXPECT_EQ(c.valid, hal::decodeFreeTypeFontInfoString(c.info.data(), size, first, second));
        // After a refusal the outputs are not compared; a caller should go by the returned value
        // alone.
        if (!c.valid) continue;
        EXPECT_EQ(c.size, size);
        EXPECT_EQ(c.first, first);
        EXPECT_EQ(c.second, second);
    }
    int size = 0;
    bool a = false, b = false;
    EXPECT_FALSE(hal::decodeFreeTypeFontInfoString(nullptr, size, a, b));
}

TEST(CharacterExtractor, KeepsAllowedCharactersUpToTheLimitAndSkipsInvalidBytes) {
    bitmapfonttest::CountingFilter noEacute({0xE9});
    // A limit of 0 means no limit. Limit and count are in kept characters, not bytes: the kept
    // text of the fourth case has 5 bytes and counts 3. A broken sequence loses its own bytes, but
    // the character that follows it is still examined and kept.
    struct Case {
        const char* text;
        unsigned limit;
        const char* kept;
        unsigned count;
    } cases[] = {
        {"abcde", 3, "abc", 3},
        {"abcde", 0, "abcde", 5},
        {"abcde", 9, "abcde", 5},
        {"a\xc3\xa9" "b\xe2\x82\xac", 0, "ab\xe2\x82\xac", 3},  // é refused
        {"a\xff\x80" "b", 0, "ab", 2},                          // invalid bytes skipped, not counted
        {"\xc3" "A\xe2\x82" "B", 0, "AB", 2},                  // sequences cut short
        {"\xf0\x9f\x98\x80x", 0, "x", 1},                      // four-byte sequences are not characters here
        {"", 3, "", 0},
    };
    for (const Case& c : cases) {
        hal::CharacterExtractor extractor(&noEacute);
        // The string starts with a character of its own to show that extract appends to what is
        // there and does not replace it.
        quolt::String out("<");
        EXPECT_EQ(c.count, extractor.extract(out, c.text, c.limit)) << c.text;
        EXPECT_EQ(std::string("<") + c.kept, std::string(out.charArray(), out.length())) << c.text;
    }
    quolt::String out;
    EXPECT_EQ(2u, hal::CharacterExtractor(nullptr).extract(out, "\xc3\xa9!", 0)) << "no filter: everything";
    EXPECT_EQ(0u, hal::CharacterExtractor(&noEacute).extract(out, nullptr, 0));
}

TEST(FreeTypeMemory, HooksAllocateCopyTheSmallerSizeAndIgnoreNull) {
    unsigned char* block = static_cast<unsigned char*>(quolt_ft_alloc(nullptr, 8));
    ASSERT_NE(nullptr, block);
    for (int i = 0; i < 8; ++i) block[i] = static_cast<unsigned char>(i + 1);
    // The arguments are the current size, the new size and the block. On success the old block is
    // given up and must not be used or freed again, so from here on grown is the one to hold.
    unsigned char* grown = static_cast<unsigned char*>(quolt_ft_realloc(nullptr, 8, 64, block));
    ASSERT_NE(nullptr, grown);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(i + 1, grown[i]);
    // From 64 bytes down to 3, the copy must stop at the smaller size, or it would write past the
    // new block.
    unsigned char* shrunk = static_cast<unsigned char*>(quolt_ft_realloc(nullptr, 64, 3, grown));
    ASSERT_NE(nullptr, shrunk);
    EXPECT_EQ(3, shrunk[2]);
    // One free is enough, as the two reallocations have already taken over the earlier blocks.
    // Freeing null does nothing.
    quolt_ft_free(nullptr, shrunk);
    quolt_ft_free(nullptr, nullptr);
    EXPECT_EQ(nullptr, quolt_ft_alloc(nullptr, 0));
}

// FreeType is given no block above the bound: a broken face whose glyph box came from the file
// rendered into gigabytes (a face the graphics fuzz target found, kept in its corpus); its
// rendering now fails for want of memory, and the old block of a refused growth stays.
TEST(FreeTypeMemory, NoBlockAboveTheBoundIsGiven) {
    // The bound itself is still granted and one byte more is refused. The conversion to long makes
    // the addition happen in that type.
    EXPECT_EQ(nullptr, quolt_ft_alloc(nullptr, long(QUOLT_FT_MAX_BLOCK) + 1));
    void* bound = quolt_ft_alloc(nullptr, QUOLT_FT_MAX_BLOCK);
    EXPECT_NE(nullptr, bound);
    quolt_ft_free(nullptr, bound);
    unsigned char* block = static_cast<unsigned char*>(quolt_ft_alloc(nullptr, 8));
    ASSERT_NE(nullptr, block);
    block[0] = 42;
    // Unlike a successful reallocation, a refused one leaves the old block with the caller: its
    // content is intact and it still has to be freed below.
    EXPECT_EQ(nullptr, quolt_ft_realloc(nullptr, 8, long(QUOLT_FT_MAX_BLOCK) + 1, block));
    EXPECT_EQ(42, block[0]);
    quolt_ft_free(nullptr, block);
}
