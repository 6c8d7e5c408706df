// FreeType fonts over the graphics factory's FreeType set-up: DejaVu Sans at three sizes in the
// four render modes beside python3-freetype's own figures (extremes, advances, kerning, run
// widths), the character decisions, blank spaces, creation failures; MHEG FreeType fonts: their
// scalers for 720 x 576 and 1280 x 720 outputs, the default metrics, a bitmap-only face (no units
// per em), shrinking until the glyphs fit, the unscaled metrics and horizontal squeezes; the
// extremes taken again only for the same bytes, size and characters.
#include "hal/AllCharacterFilter.h"
#include "hal/Factory.h"
#include "hal/FreeTypeCreator.h"
#include "hal/MhegFreeTypeFont.h"
#include "hal/TextControls.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace freetypefonttest {

// A file that cannot be opened gives an empty vector and no error here; it shows up later, when no
// font can be made from it.
std::vector<unsigned char> dejaVu() {
    std::ifstream in(QUOLT_DEJAVU_SANS, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Justification is the one setting the width tests vary; everything else is held at fixed values
// for a 720 x 576 output.
hal::TextControls controls(hal::justification horizontal) {
    return hal::TextControls(URect(), 0, 0, zaze::ColourData(0), zaze::ColourData(0), hal::left_to_right, horizontal,
                             hal::justify_start, 720, 576, false, hal::clip_whole_glyphs, nullptr, -1, false, 0);
}

// A BDF font of one 16-pixel strike (ascent 12, descent 4): a space, a no-break space and a
// figure space whose glyphs are fully inked, an "A", and a "T" whose ink rises tall pixels above
// the baseline.
std::vector<unsigned char> bdfFont(int tall = 12) {
    // The bitmap needs as many strings as rows, each of two hexadecimal digits for 8 pixels. The
    // box is placed descent pixels below the baseline, so a glyph rises rows - descent above it.
    auto glyph = [](const char* name, int code, int rows, int descent, const std::vector<std::string>& bitmap) {
        std::ostringstream s;
        s << "STARTCHAR " << name << "\nENCODING " << code << "\nSWIDTH 500 0\nDWIDTH 8 0\nBBX 8 " << rows << " 0 -"
          << descent << "\nBITMAP\n";
        for (const std::string& row : bitmap) s << row << "\n";
        s << "ENDCHAR\n";
        return s.str();
    };
    // The counts after STARTPROPERTIES and CHARS must match the lines and glyphs that follow. The
    // ISO10646 registry makes the codes Unicode, so that 160 and 8199 are found as the two special
    // spaces.
    std::string s =
        "STARTFONT 2.1\nFONT -quolt-test-medium-r-normal--16-160-72-72-c-80-iso10646-1\nSIZE 16 72 72\n"
        "FONTBOUNDINGBOX 8 16 0 -4\nSTARTPROPERTIES 5\nPIXEL_SIZE 16\nFONT_ASCENT 12\nFONT_DESCENT 4\n"
        "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\nCHARS 5\n";
    // Real spaces carry no ink. These are fully inked so that a test can tell whether the font
    // clears them.
    s += glyph("space", 32, 16, 4, std::vector<std::string>(16, "FF"));
    s += glyph("nbspace", 160, 16, 4, std::vector<std::string>(16, "FF"));
    s += glyph("figurespace", 8199, 16, 4, std::vector<std::string>(16, "FF"));
    s += glyph("A", 65, 16, 4, {"00", "18", "24", "42", "42", "7E", "42", "42", "42", "42", "00", "00", "00", "00", "00", "00"});
    // The rows grow with tall while the descent stays at 4, so the top is always tall pixels above
    // the baseline: 16 rows by default, 20 for a tall of 16.
    s += glyph("T", 84, tall + 4, 4, std::vector<std::string>(size_t(tall + 4), "18"));
    s += "ENDFONT\n";
    return std::vector<unsigned char>(s.begin(), s.end());
}

class NothingAllowed : public hal::AnyFontCharacterFilter {
public:
    // Leaves a font with no character to measure, which makes its creation fail.
    bool isCharacterAllowed(unsigned) const override { return false; }
};

// Capital letters only: none of DejaVu Sans's descenders.
class CapitalsOnly : public hal::AnyFontCharacterFilter {
public:
    bool isCharacterAllowed(unsigned code) const override { return code >= 'A' && code <= 'Z'; }
};

class FreeTypeFonts : public ::testing::Test {
protected:
    // A creator makes no fonts before initialise() has succeeded, so the tests stop here if it
    // fails.
    void SetUp() override { ASSERT_TRUE(creator.initialise()); }

    // Sizes are passed in 64ths of a pixel, so 23 pixels become 1472. The caller owns the font
    // that comes back, and null means that it could not be made.
    hal::FreeTypeFont* font(int pixels, bool greyscale, bool hinting,
                            const hal::AnyFontCharacterFilter& filter = hal::AllCharacterFilter::instance()) {
        return creator.createFont(bytes.data(), bytes.size(), pixels * 64, pixels * 64, greyscale, hinting, filter);
    }
    hal::MhegFreeTypeFont* mheg(const std::vector<unsigned char>& data, unsigned char size, unsigned w, unsigned h,
                                bool greyscale, bool wide, bool useFaceMetrics) {
        return creator.createMhegFont(data.data(), data.size(), size, w, h, greyscale, true, wide, useFaceMetrics,
                                      hal::AllCharacterFilter::instance());
    }

    // Declared before the creator and so destroyed after it. FreeType does not copy the bytes of a
    // face opened from memory, so they have to outlast the fonts.
    std::vector<unsigned char> bytes = dejaVu();
    hal::FreeTypeCreator creator;
};

}  // namespace freetypefonttest

using freetypefonttest::FreeTypeFonts;

TEST_F(FreeTypeFonts, DejaVuSansAtThreeSizesAsPythonFreeTypeMeasuresIt) {
    std::string expected = testRootFolder() + "/freetype.txt";
    // The sizes given to the script must be those of the loop below: a line for a size and flags
    // without a font would make fonts.at() throw.
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_HAL_PEERS) + "/freetype_check.py",
                              std::string(QUOLT_DEJAVU_SANS) + " " + expected + " 16 23 34"));
    // The load flags of each mode, as the font chooses them.
    const std::map<long, std::pair<bool, bool>> modes = {
        {12, {true, true}}, {135172, {false, true}}, {14, {true, false}}, {4102, {false, false}}};
    std::map<std::pair<int, long>, std::unique_ptr<hal::FreeTypeFont>> fonts;
    for (int size : {16, 23, 34}) {
        for (const auto& mode : modes) {
            hal::FreeTypeFont* f = font(size, mode.second.first, mode.second.second);
            ASSERT_NE(nullptr, f);
            EXPECT_EQ(mode.first, f->glyphLoadFlags());
            // The map owns the twelve fonts and keeps them until all lines are checked.
            fonts[{size, mode.first}].reset(f);
        }
    }
    std::ifstream in(expected);
    std::string line;
    int checked = 0;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string kind;
        int size;
        long flags;
        s >> kind >> size >> flags;
        const hal::FreeTypeFont& f = *fonts.at({size, flags});
        std::string where = line;
        if (kind == "extremes") {
            int top, left, bottom, right, advance;
            s >> top >> left >> bottom >> right >> advance;
            const hal::GlyphDimensions& e = f.getExtremes();
            EXPECT_EQ(top, e.top) << where;
            EXPECT_EQ(left, e.left) << where;
            EXPECT_EQ(bottom, e.bottom) << where;
            EXPECT_EQ(right, e.right) << where;
            EXPECT_EQ(advance, e.advance) << where;
            // Tops are negative above the baseline. The logical offset is the same distance as a
            // positive number, and the height runs from top to bottom: a top of -20 and a bottom
            // of 5 give 20 and 25.
            EXPECT_EQ(-top, f.getLogicalYOffsetTop()) << where;
            EXPECT_EQ(bottom - top, f.getHeightInPixels()) << where;
        } else if (kind == "advance") {
            unsigned code;
            long advance;
            s >> code >> advance;
            // With neither a next character nor a squeeze ratio this is the plain advance in 64ths
            // of a pixel. The width in pixels drops the fraction: 700 becomes 10.
            EXPECT_EQ(advance, f.getGlyphAdvanceWithKerning(static_cast<unsigned short>(code), nullptr, nullptr)) << where;
            EXPECT_EQ(int(advance >> 6), f.getCharacterWidth(static_cast<unsigned short>(code))) << where;
        } else if (kind == "kern") {
            unsigned short leftCode, rightCode;
            long kerning;
            s >> leftCode >> rightCode >> kerning;
            // The kerning is found as the difference between the advance before a given next
            // character and the advance with none, because getKerning() of this kind of font
            // returns 0.
            EXPECT_EQ(kerning, f.getGlyphAdvanceWithKerning(leftCode, &rightCode, nullptr) -
                                   f.getGlyphAdvanceWithKerning(leftCode, nullptr, nullptr))
                << where;
        } else if (kind == "width") {
            int start;
            // The text is given in hexadecimal, so a space within it does not split the field when
            // the stream reads up to the next blank.
            std::string hex;
            long width, overhang;
            s >> start >> hex >> width >> overhang;
            std::string utf8;
            // Two digits make one byte: c3a9 becomes the two bytes of one character.
            for (size_t i = 0; i + 1 < hex.size(); i += 2) utf8 += char(std::stoi(hex.substr(i, 2), nullptr, 16));
            std::vector<unsigned short> codes;
            const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8.data());
            for (size_t i = 0; i < utf8.size();) {
                // The length of a sequence follows from its first byte: below 0x80 one byte, below
                // 0xE0 two, otherwise three. Four-byte sequences do not occur here, as the font
                // would refuse them.
                unsigned n = p[i] < 0x80 ? 1 : p[i] < 0xE0 ? 2 : 3;
                unsigned short code = 0;
                ASSERT_TRUE(f.getPrintableCharacterFromUTF8(code, p + i, int(n))) << where;
                codes.push_back(code);
                i += n;
            }
            // Starts at -1 so that a call that leaves it unwritten does not look like an overhang
            // of 0.
            long left = -1;
            // The expected width depends on the justification, so the start field of the line
            // selects it; the overhang on the left comes back through the pointer, also in 64ths.
            EXPECT_EQ(width, f.getPhysicalTextWidthIn64thsPixels(
                                 codes.data(), int(codes.size()),
                                 freetypefonttest::controls(start ? hal::justify_start : hal::justify_centre), &left, nullptr))
                << where;
            EXPECT_EQ(overhang, left) << where;
        } else {
            ADD_FAILURE() << "unknown line " << line;
        }
        ++checked;
    }
    // Without this count an empty or shortened file would pass with nothing compared.
    EXPECT_EQ(384, checked);
}

TEST_F(FreeTypeFonts, KerningOfAVAndToNarrowsThePair) {
    std::unique_ptr<hal::FreeTypeFont> f(font(23, true, true));
    ASSERT_NE(nullptr, f);
    // The next character is passed by address, since null stands for no next character; hence the
    // named constants.
    const unsigned short V = 'V', o = 'o';
    EXPECT_LT(f->getGlyphAdvanceWithKerning('A', &V, nullptr), f->getGlyphAdvanceWithKerning('A', nullptr, nullptr));
    EXPECT_LT(f->getGlyphAdvanceWithKerning('T', &o, nullptr), f->getGlyphAdvanceWithKerning('T', nullptr, nullptr));
    EXPECT_EQ(0, f->getKerning('A', 'V')) << "a plain FreeType font measures in pixels without kerning";
    EXPECT_EQ(1, f->getMetricsResolution());
}

TEST_F(FreeTypeFonts, CodesOfUtf8Text) {
    freetypefonttest::NothingAllowed none;
    std::unique_ptr<hal::FreeTypeFont> f(font(23, true, true));
    ASSERT_NE(nullptr, f);
    struct Case {
        const char* bytes;
        int bytesLeft;
        bool printable;
        unsigned short code;
    } cases[] = {
        {"A", 1, true, 'A'},
        {"\x7f", 1, false, 0},
        {"\n", 1, false, 0},
        {"\xc3\xa9", 2, true, 0xE9},
        {"\xe2\x82\xac", 3, true, 0x20AC},
        {"\xd0\x96", 2, true, 0x416},
        {"\xf0\x9f\x98\x80", 4, false, 0},  // four-byte sequences are refused
        {"\xe2\x82", 2, false, 0},
        {"\xc3" "A", 2, false, 0},           // a sequence cut short
        {"\xee\x80\x80", 3, false, 0},       // a private-use character without a glyph
    };
    // The code is compared for printable cases only; for the others the test makes no demand on
    // what is left in it.
    for (const Case& c : cases) {
        unsigned short code = 0;
        EXPECT_EQ(c.printable, f->getPrintableCharacterFromUTF8(code, reinterpret_cast<const unsigned char*>(c.bytes), c.bytesLeft))
            << c.bytes;
        if (c.printable) {
            EXPECT_EQ(c.code, code);
        }
    }
    hal::GlyphData glyph;
    // DejaVu Sans is expected to have no glyph for this private-use code. The result is then a
    // plain false and an advance of 0, not a substitute box.
    EXPECT_FALSE(f->getGlyphDataForChar(glyph, 0xE000, nullptr));
    EXPECT_EQ(0, f->getGlyphAdvanceWithKerning(0xE000, nullptr, nullptr));
    // A "g" reaches both above and below the baseline, so its top must be negative and its bottom
    // positive.
    ASSERT_TRUE(f->getGlyphDataForChar(glyph, 'g', nullptr));
    EXPECT_LT(glyph.dimensions.top, 0) << "the pen's y is the baseline";
    EXPECT_GT(glyph.dimensions.bottom, 0);
    EXPECT_EQ(glyph.dimensions.right - glyph.dimensions.left, glyph.pitch) << "greyscale rows are packed";
    f->releaseGlyphData(glyph);
    // Release leaves a marker in the handle in place of the old value. The bitmap has to be read
    // before this, as the tests here do.
    EXPECT_EQ(reinterpret_cast<void*>(0xdeadbeef), glyph.handle);
}

TEST_F(FreeTypeFonts, SpacesNeverMarkTheSurfaceEvenWhenTheirGlyphHasInk) {
    std::vector<unsigned char> bdf = freetypefonttest::bdfFont();
    // The size must be that of the single strike, 16 pixels, because a bitmap face cannot be
    // scaled to another.
    std::unique_ptr<hal::FreeTypeFont> f(creator.createFont(bdf.data(), bdf.size(), 16 * 64, 16 * 64, false, true,
                                                            hal::AllCharacterFilter::instance()));
    ASSERT_NE(nullptr, f);
    hal::GlyphData glyph;
    for (unsigned short blank : {32, 160, 8199}) {
        ASSERT_TRUE(f->getGlyphDataForChar(glyph, blank, nullptr)) << blank;
        ASSERT_EQ(16, glyph.dimensions.bottom - glyph.dimensions.top) << blank << ": the space's box is kept";
        // With the box still 16 rows high, pitch x 16 takes in every byte of the bitmap, padding
        // included.
        for (int i = 0; i < glyph.pitch * 16; ++i) ASSERT_EQ(0, glyph.bitmap[i]) << blank << " at " << i;
        f->releaseGlyphData(glyph);
    }
    // The counter-check: an ordinary character of the same font keeps its ink, so the clearing is
    // confined to blanks.
    ASSERT_TRUE(f->getGlyphDataForChar(glyph, 'A', nullptr));
    int ink = 0;
    for (int i = 0; i < glyph.pitch * 16; ++i) ink += glyph.bitmap[i] != 0;
    EXPECT_GT(ink, 0);
    f->releaseGlyphData(glyph);
    std::unique_ptr<hal::FreeTypeFont> dejavu(font(23, true, true));
    for (unsigned short blank : {32, 160, 8199}) {
        ASSERT_TRUE(dejavu->getGlyphDataForChar(glyph, blank, nullptr)) << blank;
        // Greyscale rows are packed, so width x height is the number of bytes. It may be 0 for an
        // outline font's space, and then there is nothing to look at.
        int area = (glyph.dimensions.right - glyph.dimensions.left) * (glyph.dimensions.bottom - glyph.dimensions.top);
        for (int i = 0; i < area; ++i) ASSERT_EQ(0, glyph.bitmap[i]) << blank;
        dejavu->releaseGlyphData(glyph);
    }
}

TEST_F(FreeTypeFonts, FontsThatCannotBeMadeAreNull) {
    freetypefonttest::NothingAllowed none;
    std::vector<unsigned char> garbage(1000, 0x5A);
    EXPECT_EQ(nullptr, creator.createFont(garbage.data(), garbage.size(), 1536, 1536, true, true, hal::AllCharacterFilter::instance()));
    EXPECT_EQ(nullptr, font(23, true, true, none)) << "no character allowed: empty extremes";
    // The string is passed without a length, so its layout is fixed. It differs from the one
    // accepted further down in its third and last characters.
    const unsigned char bad[] = {'F', 'T', '2', 24, '1', '1'};
    EXPECT_EQ(nullptr, creator.createFont(bad, bytes.data(), unsigned(bytes.size())));
    std::vector<unsigned char> bdf = freetypefonttest::bdfFont();
    EXPECT_EQ(nullptr, creator.createFont(bdf.data(), bdf.size(), 20 * 64, 20 * 64, false, true, hal::AllCharacterFilter::instance()))
        << "a bitmap face without a 20-pixel strike cannot be sized";
    hal::FreeTypeCreator uninitialised;
    EXPECT_EQ(nullptr, uninitialised.createFont(bytes.data(), bytes.size(), 1536, 1536, true, true, hal::AllCharacterFilter::instance()));
}

// A font made again takes the extremes measured for the same font before; another filter,
// another size, or other bytes laid in the same memory are measured anew.
TEST_F(FreeTypeFonts, ExtremesAreMeasuredAgainForOtherCharactersSizesAndBytes) {
    // Takes ownership and returns a copy, so the font is gone before the next is made and whatever
    // is remembered must outlive it. On null it records the failure and returns zeros, so the test
    // can go on.
    auto extremes = [](hal::FreeTypeFont* made) {
        std::unique_ptr<hal::FreeTypeFont> f(made);
        EXPECT_NE(nullptr, f);
        return f != nullptr ? f->getExtremes() : hal::GlyphDimensions{0, 0, 0, 0, 0, 0};
    };
    auto same = [](const hal::GlyphDimensions& a, const hal::GlyphDimensions& b) {
        return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right && a.advance == b.advance;
    };
    freetypefonttest::CapitalsOnly capitals;
    hal::GlyphDimensions all = extremes(font(23, true, true));
    hal::GlyphDimensions upper = extremes(font(23, true, true, capitals));
    EXPECT_LT(upper.bottom, all.bottom) << "capitals have no descenders";
    EXPECT_TRUE(same(all, extremes(font(23, true, true)))) << "made again";
    EXPECT_TRUE(same(upper, extremes(font(23, true, true, capitals))));
    // The two sizes share bytes and filter; a result remembered without its size would make both
    // heights equal.
    EXPECT_LT(all.bottom - all.top, extremes(font(34, true, true)).bottom - extremes(font(34, true, true)).top);

    // The same memory holding a font whose "T" stands on the baseline instead of reaching 4 below.
    std::vector<unsigned char> bdf = freetypefonttest::bdfFont();
    // Captures the vector by reference, so each call reads what the same memory holds at that
    // moment.
    auto mono16 = [&] { return creator.createFont(bdf.data(), bdf.size(), 16 * 64, 16 * 64, false, true, hal::AllCharacterFilter::instance()); };
    hal::GlyphDimensions sunk = extremes(mono16());
    EXPECT_EQ(-12, sunk.top);
    std::string text(bdf.begin(), bdf.end());
    // Every glyph has this very box line, so the search starts at the "T" to avoid changing the
    // first space instead.
    size_t at = text.find("BBX 8 16 0 -4", text.find("STARTCHAR T"));
    ASSERT_NE(std::string::npos, at);
    // Both strings are 13 characters long. The length of the font is unchanged, and "00" is read
    // as an offset of 0.
    text.replace(at, 13, "BBX 8 16 0 00");
    // Copied in place, not assigned, to keep the address. Pointer, length, size and filter then
    // all match the first font and only the contents differ.
    std::copy(text.begin(), text.end(), bdf.begin());
    hal::GlyphDimensions standing = extremes(mono16());
    // The 16 rows of the "T" now all stand above the baseline. The bottom is unchanged, because
    // the other glyphs still reach 4 below.
    EXPECT_EQ(-16, standing.top) << "the other bytes measured";
    EXPECT_EQ(sunk.bottom, standing.bottom);
}

TEST_F(FreeTypeFonts, TheFactoryMakesFontsFromAnInformationStringAndFromPixelSizes) {
    const hal::AnyPaletteAPI* none = nullptr;
    // Fonts need no colour API, so a factory without a palette is enough here.
    std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(64, 48), zaze::ColourModel::ARGB8888, none));
    const unsigned char info[] = {'F', 'T', '1', 24, '1', '0'};
    std::unique_ptr<hal::AnyBitmapFont> f(factory->createFreetypeFont(info, bytes.data(), unsigned(bytes.size())));
    ASSERT_NE(nullptr, f);
    const hal::FreeTypeFont& ft = static_cast<const hal::FreeTypeFont&>(*f);
    // The fourth byte, 24, is the height in pixels. 2880 / 56 is 64 x 45 / 56, so the width is
    // narrowed to 1234 against a height of 1536.
    EXPECT_EQ(24u * 2880 / 56, ft.scaler().width);
    EXPECT_EQ(24u * 64, ft.scaler().height);
    EXPECT_EQ(hal::FreeTypeFont::loadFlags(true, false), ft.glyphLoadFlags());
    // This overload takes whole pixels. Width and height differ so that a swap would show: 20
    // gives 1280 and 30 gives 1920.
    std::unique_ptr<hal::AnyBitmapFont> g(
        factory->createFreetypeFont(bytes.data(), bytes.size(), 20, 30, false, true, hal::AllCharacterFilter::instance()));
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(20u * 64, static_cast<const hal::FreeTypeFont&>(*g).scaler().width);
    EXPECT_EQ(30u * 64, static_cast<const hal::FreeTypeFont&>(*g).scaler().height);
    EXPECT_FALSE(g->isGreyScale());
    const unsigned char refused[] = {'F', 'T', '2', 24, '1', '0'};
    EXPECT_EQ(nullptr, factory->createFreetypeFont(refused, bytes.data(), unsigned(bytes.size())));
    std::unique_ptr<hal::AnyBitmapFont> m(factory->createMhegFreetypeFont(bytes.data(), bytes.size(), 24, 720, 576, true,
                                                                          true, false, true, hal::AllCharacterFilter::instance()));
    EXPECT_NE(nullptr, m);
    // EXPECT_NE does not end the test, so the pointer is checked again before it is used.
    EXPECT_TRUE(m != nullptr && m->horizontalScalingSupported());
}

TEST_F(FreeTypeFonts, MhegScalersFollowTheOutput) {
    struct Case {
        unsigned width, height;
        bool wide;
        // The products are integers with the division last. For 720 lines the height is 24 x 720 /
        // 576 = 30 pixels, or 1920; for 1080 lines it is 45 pixels, or 2880.
        unsigned scalerWidth, scalerHeight;
    } cases[] = {
        {720, 576, false, 24 * 64 * 45 / 56, 24 * 64},   // 1234
        {720, 576, true, 24 * 64 * 45 / 64, 24 * 64},    // 1080
        {1280, 720, false, 1920 * 8 / 7, 1920},          // the height scaled to 720 lines
        {1280, 720, true, 1920, 1920},
        {1920, 1080, false, 2880 * 8 / 7, 2880},
    };
    for (const Case& c : cases) {
        std::unique_ptr<hal::MhegFreeTypeFont> f(mheg(bytes, 24, c.width, c.height, true, c.wide, true));
        ASSERT_NE(nullptr, f) << c.width;
        EXPECT_EQ(c.scalerWidth, f->scaler().width) << c.width << (c.wide ? " wide" : "");
        EXPECT_EQ(c.scalerHeight, f->scaler().height) << c.width << (c.wide ? " wide" : "") << ": not shrunk";
        // The ratio belongs to the 720 x 576 picture and is the same for every output. On the
        // larger ones pixels are 64/45 as narrow, so 45/56 becomes 8/7 and 45/64 becomes 1.
        EXPECT_EQ(c.wide ? Ratio(45, 64) : Ratio(45, 56), f->pixelAspectRatio());
        EXPECT_EQ(c.width > 720 ? 1 : 0, f->pixelTolerance());
        // The metric scaler stays at 720 x 576 whatever the output, so text is measured alike on
        // all of them.
        EXPECT_EQ(24u * 64, f->metricScaler().height);
        EXPECT_EQ(c.wide ? 24u * 64 * 45 / 64 : 24u * 64 * 45 / 56, f->metricScaler().width);
        EXPECT_EQ(24, f->getPointSize());
    }
}

TEST_F(FreeTypeFonts, MhegLogicalMetricsFromTheDefaultsWhenTheFacesAreNotUsed) {
    std::unique_ptr<hal::MhegFreeTypeFont> f(mheg(bytes, 24, 1280, 720, true, false, false));
    ASSERT_NE(nullptr, f);
    // yMax 231, yMin -62, xMin -40, xMax 271 of 256 units, rounded away from zero.
    const hal::MhegFreeTypeFont::LogicalMetrics& l = f->logical720x576();
    EXPECT_EQ(22, l.ascent);   // 231 x 24 / 256 = 21.7
    EXPECT_EQ(6, l.descent);   // 62 x 24 / 256 = 5.8
    EXPECT_EQ(-4, l.left);     // -40 x 45/56 x 24 / 256 = -3.01
    EXPECT_EQ(21, l.right);    // 271 x 45/56 x 24 / 256 = 20.4
    const hal::MhegFreeTypeFont::LogicalMetrics& o = f->outputMetrics();
    EXPECT_EQ(28, o.ascent);   // o = 24 x 720 / 576 = 30: 27.07
    EXPECT_EQ(8, o.descent);   // 7.27
    EXPECT_EQ(-6, o.left);     // aspect 8/7: -5.36
    EXPECT_EQ(37, o.right);    // 36.29
    // Ascent plus descent of the 720 x 576 set, 22 + 6. That the output ascent is also 28 is a
    // coincidence; the output height would be 36.
    EXPECT_EQ(28, f->getLogicalHeightInPixels());
    EXPECT_EQ(22, f->getLogicalYOffsetTop());
    EXPECT_EQ(4, f->getLogicalXOffsetLeft());
    EXPECT_EQ(4, f->getMinTabWidth());
    // The logical offset above comes from the default metrics, this one from the extremes of the
    // measured glyphs.
    EXPECT_EQ(-f->getExtremes().left, f->getXOffsetLeft());
    EXPECT_EQ(1920u, f->scaler().height) << "not shrunk: the face's metrics are not used on a larger output";
}

// A face of bitmap strikes only has no units per em to scale its metrics by: it takes the
// defaults instead of dividing by zero.
TEST_F(FreeTypeFonts, MhegBitmapOnlyFaceTakesTheDefaultMetrics) {
    std::vector<unsigned char> bdf = freetypefonttest::bdfFont();
    // The last argument asks for the face's own metrics, and the defaults are taken in spite of
    // it.
    std::unique_ptr<hal::MhegFreeTypeFont> f(mheg(bdf, 16, 720, 576, false, false, true));
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(15, f->logical720x576().ascent);  // 231 x 16 / 256 = 14.4
    EXPECT_EQ(4, f->logical720x576().descent);  // 3.9
    // At 720 x 576 no scaling lies between the two sets, so they are equal.
    EXPECT_EQ(f->logical720x576(), f->outputMetrics());
    EXPECT_EQ(19, f->getLogicalHeightInPixels());
    // Code that divides by this resolution has to allow for 0.
    EXPECT_EQ(0, f->getMetricsResolution()) << "no units per em";
    EXPECT_EQ(16u * 64, f->scaler().height) << "its glyphs (12 up, 4 down) fit the defaults";
}

TEST_F(FreeTypeFonts, MhegFontsShrinkUntilTheirGlyphsFit) {
    // DejaVu Sans's tallest glyphs rise far above the default ascent.
    std::unique_ptr<hal::MhegFreeTypeFont> f(mheg(bytes, 24, 720, 576, true, false, false));
    ASSERT_NE(nullptr, f);
    EXPECT_LT(f->scaler().height, 24u * 64);
    // The width is still worked out from the full 24 pixels, so a shrunk font is relatively wider.
    EXPECT_EQ(24u * 64 * 45 / 56, f->scaler().width) << "only the height shrinks";
    EXPECT_LE(f->getExtremes().bottom, f->logical720x576().descent);
    EXPECT_GE(f->getExtremes().top, -f->logical720x576().ascent);
    // A bitmap face whose "T" rises 16 pixels, above the default ascent of 15: shrinking asks for
    // a strike the face does not have, and the font cannot be made.
    std::vector<unsigned char> tall = freetypefonttest::bdfFont(16);
    EXPECT_EQ(nullptr, mheg(tall, 16, 720, 576, false, false, true));
    std::vector<unsigned char> fits = freetypefonttest::bdfFont(15);
    // 15 pixels equal the default ascent exactly, which still fits, so no shrinking is tried and
    // the one strike will do.
    EXPECT_NE(nullptr, std::unique_ptr<hal::MhegFreeTypeFont>(mheg(fits, 16, 720, 576, false, false, true)));
}

TEST_F(FreeTypeFonts, MhegMetricsAreUnscaledAndGlyphsSqueezeByTheRatio) {
    std::unique_ptr<hal::MhegFreeTypeFont> f(mheg(bytes, 24, 720, 576, true, false, true));
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(2048, f->getMetricsResolution());
    // Widths and kerning here are in font units, 2048 to the em, not in pixels: 1401 is about 16.4
    // pixels at 24 pixels an em, before the aspect ratio is applied.
    EXPECT_EQ(1401, f->getCharacterWidth('A'));
    EXPECT_EQ(-131, f->getKerning('A', 'V'));
    // A character without a glyph has neither kerning nor width, and asking for it is no error.
    EXPECT_EQ(0, f->getKerning('A', 0xE000));
    EXPECT_EQ(0, f->getCharacterWidth(0xE000));
    hal::GlyphData whole, half;
    ASSERT_TRUE(f->getGlyphDataForChar(whole, 'W', nullptr));
    Ratio ratio(1, 2);
    // The ratio is passed by address, with null for no squeeze, and acts on the width alone: the
    // heights below must agree.
    ASSERT_TRUE(f->getGlyphDataForChar(half, 'W', &ratio));
    int wholeWidth = whole.dimensions.right - whole.dimensions.left, halfWidth = half.dimensions.right - half.dimensions.left;
    // Bitmaps have whole columns, so half the width is matched to within 2 pixels.
    EXPECT_NEAR(wholeWidth / 2.0, halfWidth, 2.0);
    EXPECT_EQ(whole.dimensions.bottom - whole.dimensions.top, half.dimensions.bottom - half.dimensions.top);
    f->releaseGlyphData(whole);
    f->releaseGlyphData(half);
    // The advance is squeezed as well, or the narrowed glyphs would stand too far apart.
    EXPECT_LT(f->getGlyphAdvanceWithKerning('W', nullptr, &ratio), f->getGlyphAdvanceWithKerning('W', nullptr, nullptr));
}

// The UI's fonts (the menus' and the guide's: DejaVu Sans narrowed to 45/56 of its width,
// greyscale and hinted, 16 to 40 pixels): "rn" is drawn with at least one column without ink
// between the "r" and the "n" and is wider than "m", where the narrow hinted "r" and the pair's
// kerning used to close the gap ("Intemet", "Moming Report").
TEST_F(FreeTypeFonts, RAndNOfTheUIFontsKeepABlankColumnBetweenThem) {
    for (int px : {16, 18, 20, 22, 24, 26, 28, 32, 36, 40}) {
        // The width is px x 64 x 45 / 56 in whole 64ths: 16 pixels give 822 against a height of
        // 1024.
        std::unique_ptr<hal::FreeTypeFont> f(creator.createFont(bytes.data(), bytes.size(), px * 2880 / 56, px * 64, true, true,
                                                                hal::AllCharacterFilter::instance()));
        ASSERT_NE(nullptr, f) << px;
        const unsigned short rn[] = {'r', 'n'}, m[] = {'m'};
        const hal::TextControls start = freetypefonttest::controls(hal::justify_start);
        EXPECT_GT(f->getPhysicalTextWidthIn64thsPixels(rn, 2, start, nullptr, nullptr), f->getPhysicalTextWidthIn64thsPixels(m, 1, start, nullptr, nullptr))
            << px;
        // The columns with ink of the "r" at pen 0 and of the "n" at the pen the pair moves to.
        std::set<int> rColumns, nColumns;
        // Collects columns on the line of text by adding the pen and the glyph's left edge to x.
        // An ASSERT in here leaves just the lambda; the checks for empty sets below then end the
        // test.
        auto inked = [&](unsigned short code, int pen, std::set<int>& columns) {
            hal::GlyphData glyph;
            ASSERT_TRUE(f->getGlyphDataForChar(glyph, code, nullptr));
            int w = glyph.dimensions.right - glyph.dimensions.left, h = glyph.dimensions.bottom - glyph.dimensions.top;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (glyph.bitmap[y * glyph.pitch + x] >= 64) columns.insert(pen + glyph.dimensions.left + x);
            f->releaseGlyphData(glyph);
        };
        inked('r', 0, rColumns);
        // The pen for the "n" is the advance of the "r" with the "n" as its next character,
        // kerning included, cut to whole pixels.
        inked('n', int(f->getGlyphAdvanceWithKerning('r', &rn[1], nullptr) >> 6), nColumns);
        // An empty set has no first or last element, so begin() and rbegin() may not be read
        // before this.
        ASSERT_FALSE(rColumns.empty());
        ASSERT_FALSE(nColumns.empty());
        // The sets are sorted, so these are the first column of the "n" and the last of the "r".
        // If they are 8 and 6, column 7 is blank; a difference of 1 would mean that they touch.
        EXPECT_GE(*nColumns.begin() - *rColumns.rbegin(), 2) << px << " pixels: no blank column between r and n";
    }
}
