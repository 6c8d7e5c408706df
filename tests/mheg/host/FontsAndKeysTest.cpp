// The engine's fonts over a counting factory (size snapping, the variant cache and its bound,
// slots and names) and the built-in font rendered by the graphics layer's MHEG FreeType font at
// 1280x720, a glyph's height beside python3-freetype's for the same face and size; the multi-tap
// letter entry's cycles, filters and time-out.
#include "hal/AnyBitmapFont.h"
#include "hal/Factory.h"
#include "hal/GlyphData.h"
#include "hal/MhegFreeTypeFont.h"
#include "mheg/host/MhegFonts.h"
#include "mheg/host/MultitapKeypadTranslator.h"
#include "tests/support/TestRootFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace fontstest {

// A bitmap font that is only an identity for the cache tests.
class NamedFont : public hal::AnyBitmapFont {
public:
    // The size is what the tests read back, through getPointSize(), to see which size the provider
    // really asked its factory for. The other answers are fixed, and no glyph can be drawn.
    explicit NamedFont(int size) : size(size) {}
    const hal::GlyphDimensions& getExtremes() const override { return extremes; }
    bool getGlyphDataForChar(hal::GlyphData&, unsigned short, const Ratio*) const override { return false; }
    long getGlyphAdvanceWithKerning(unsigned short, const unsigned short*, const Ratio*) const override { return 0; }
    void releaseGlyphData(hal::GlyphData&) const override {}
    bool isGreyScale() const override { return true; }
    int getXOffsetLeft() const override { return 0; }
    int getLogicalXOffsetLeft() const override { return 0; }
    int getMinTabWidth() const override { return 0; }
    int getLogicalHeightInPixels() const override { return size; }
    int getHeightInPixels() const override { return size; }
    long getPhysicalTextWidthIn64thsPixels(const unsigned short*, int, const hal::TextControls&, long*,
                                           const Ratio*) const override {
        return 0;
    }
    bool getPrintableCharacterFromUTF8(unsigned short&, const unsigned char*, int) const override { return false; }
    unsigned short getSpaceCharCode() const override { return 32; }
    int getCharacterWidth(unsigned short) const override { return 0; }
    int getKerning(unsigned short, unsigned short) const override { return 0; }
    int getMetricsResolution() const override { return 0; }
    int getPointSize() const override { return size; }
    Ratio pixelAspectRatio() const override { return Ratio(1, 1); }
    int getLogicalYOffsetTop() const override { return 0; }
    bool horizontalScalingSupported() const override { return false; }
    int pixelTolerance() const override { return 0; }
    int size;
    // A member because getExtremes() returns a reference to it.
    hal::GlyphDimensions extremes{};
};

// Stands in for the FreeType factory and ignores the font data, so the tests can tell a cached
// font from a new one by the created count.
class CountingFactory : public AnyFontFactory {
public:
    bool initialise(hal::AnyFactory*, unsigned, unsigned, bool) override {
        ++initialised;
        return true;
    }
    // Counts before it looks at fail, so a refused creation is counted too. Each success is a new
    // object, which makes comparing pointers a test of the cache.
    hal::AnyBitmapFont* createFont(const unsigned char*, unsigned, const FontAttributes& attributes) override {
        ++created;
        return fail ? nullptr : new NamedFont(attributes.size);
    }
    int initialised = 0, created = 0;
    bool fail = false;
};

// Not a usable font; it serves wherever the counting factory is in use.
const unsigned char kData[] = {1, 2, 3};

// The size used is the largest listed one that does not exceed the request: 30 gives 26, since 31
// is already too large, and 50 gives 36. A request below the whole list, such as 12, takes the
// smallest, 24.
TEST(MhegFonts, SizesSnapDownToTheProfilesList) {
    auto* factory = new CountingFactory;
    DynamicFreetypeFontProvider provider("rec://font/uk1", kData, 3, factory);
    const int sizes[] = {24, 26, 31, 36};
    provider.setFontSizes(4, sizes);
    struct Case {
        int requested, rendered;
    } cases[] = {{25, 24}, {30, 26}, {31, 31}, {50, 36}, {12, 24}, {24, 24}, {36, 36}, {26, 26}, {35, 31}};
    for (const Case& c : cases) {
        hal::AnyBitmapFont* font = provider.getFont(0, c.requested, 0, 0);
        ASSERT_NE(nullptr, font) << c.requested;
        EXPECT_EQ(c.rendered, font->getPointSize()) << c.requested;
    }
    EXPECT_EQ(4, factory->created);  // one variant per snapped size
    // An empty list switches snapping off for later requests.
    provider.setFontSizes(0, nullptr);
    EXPECT_EQ(29, provider.getFont(0, 29, 0, 0)->getPointSize());  // no list: as asked
}

// The cache is searched with the size after snapping, so requests for 30 and 28 both find the font
// made for 26.
TEST(MhegFonts, VariantsAreCachedBySizeAndFirstFlagUpToTwenty) {
    auto* factory = new CountingFactory;
    DynamicFreetypeFontProvider provider("rec://font/uk1", kData, 3, factory);
    const int sizes[] = {24, 26, 31, 36};
    provider.setFontSizes(4, sizes);
    hal::AnyBitmapFont* a = provider.getFont(0, 30, 0, 0);
    EXPECT_EQ(a, provider.getFont(0, 28, 0, 0));
    EXPECT_EQ(a, provider.getFont(0, 30, 0, 1));  // the second flag is not compared
    EXPECT_NE(a, provider.getFont(0, 30, 1, 0));
    EXPECT_EQ(2, factory->created);
    // With the list still set, the sizes 101 to 118 would all snap to 36 and share one variant.
    provider.setFontSizes(0, nullptr);
    std::vector<hal::AnyBitmapFont*> kept;
    // Eighteen new sizes join the two variants already made for 26, which dropping the list did
    // not discard, and so reach the limit of 20.
    for (int size = 1; size <= 18; ++size) kept.push_back(provider.getFont(0, 100 + size, 0, 0));
    EXPECT_EQ(20u, provider.slot(0)->variants());
    EXPECT_EQ(nullptr, provider.getFont(0, 200, 0, 0)) << "a 21st variant is refused";
    EXPECT_EQ(kept[0], provider.getFont(0, 101, 0, 0)) << "nothing was evicted";
    factory->fail = true;
    EXPECT_EQ(nullptr, provider.getFont(0, 201, 0, 0));
}

// A slot index stays valid as an identity for its name: removal empties the slot but does not move
// the others or forget the name.
TEST(MhegFonts, SlotsKeepTheirNamesAfterRemoval) {
    auto* factory = new CountingFactory;
    DynamicFreetypeFontProvider provider("rec://font/uk1", kData, 3, factory);
    EXPECT_TRUE(provider.hasFont());
    EXPECT_EQ(0, provider.getFontIndex("rec://font/uk1"));
    // The constructor's font took slot 0, so nine more fill the ten slots and the next one gets
    // -1.
    for (int i = 1; i < 10; ++i) EXPECT_EQ(i, provider.addFont(("f" + std::to_string(i)).c_str(), kData, 3));
    EXPECT_EQ(-1, provider.addFont("eleventh", kData, 3));
    EXPECT_TRUE(provider.removeFont(3));
    EXPECT_EQ(3, provider.getFontIndex("f3"));
    EXPECT_EQ(nullptr, provider.getFont(3, 24, 0, 0));
    // An index outside 0 to 9 gives null, just as an emptied slot does.
    EXPECT_EQ(nullptr, provider.getFont(10, 24, 0, 0));
    EXPECT_EQ(nullptr, provider.getFont(-1, 24, 0, 0));
    EXPECT_FALSE(provider.removeFont(10));
    // Null data and zero length are each refused, and the slot keeps its old name.
    EXPECT_FALSE(provider.replaceFont(3, "x", nullptr, 3));
    EXPECT_FALSE(provider.replaceFont(3, "x", kData, 0));
    // An emptied slot can be filled again this way. The new name takes the place of the old one,
    // so "f3" is no longer found.
    EXPECT_TRUE(provider.replaceFont(3, "g3", kData, 3));
    EXPECT_EQ(3, provider.getFontIndex("g3"));
    EXPECT_EQ(-1, provider.getFontIndex("f3"));
    // Names are compared with regard to case.
    EXPECT_EQ(-1, provider.getFontIndex("rec://font/UK1"));
    // The provider's own factory takes over downloaded fonts once initialised.
    EXPECT_TRUE(provider.initialise(nullptr, 1280, 720, true));
    EXPECT_EQ(1, factory->initialised);
}

// The limit is tested from both sides, 255 and 256, on a factory already initialised, so the
// second refusal can only be due to the size.
TEST(MhegFonts, TheFactoryRefusesSizesOf256AndMore) {
    FreetypeFontFactory factory(nullptr);
    FontAttributes attributes;
    attributes.size = 24;
    EXPECT_EQ(nullptr, factory.createFont(mhegBuiltInFontData(), mhegBuiltInFontLength(), attributes)) << "not initialised";
    const hal::AnyPaletteAPI* none = nullptr;
    std::unique_ptr<hal::Factory> hal(hal::createFactory(hal::ScreenSize(720, 576), zaze::ColourModel::ARGB8888, none));
    ASSERT_TRUE(factory.initialise(hal.get(), 720, 576, true));
    attributes.size = 256;
    EXPECT_EQ(nullptr, factory.createFont(mhegBuiltInFontData(), mhegBuiltInFontLength(), attributes));
    attributes.size = 255;
    // The caller owns a font from createFont. Declared last, it is destroyed before the hal
    // factory and the font factory it came from.
    std::unique_ptr<hal::AnyBitmapFont> big(factory.createFont(mhegBuiltInFontData(), mhegBuiltInFontLength(), attributes));
    EXPECT_NE(nullptr, big);
}

// The built-in font through the MHEG FreeType font at 1280x720; python3-freetype renders "H" of
// the embedded face at the font's own scaler and gives the same height.
TEST(MhegFonts, TheBuiltInFontRendersAtTheSnappedSizesAsFreeTypeDrawsIt) {
    const hal::AnyPaletteAPI* none = nullptr;
    std::unique_ptr<hal::Factory> hal(hal::createFactory(hal::ScreenSize(1280, 720), zaze::ColourModel::ARGB8888, none));
    DynamicFreetypeFontProvider provider("rec://font/uk1", mhegBuiltInFontData(), mhegBuiltInFontLength(),
                                         new FreetypeFontFactory(new AllPassFontCharacterFilter));
    const int sizes[] = {24, 26, 31, 36};
    provider.setFontSizes(4, sizes);
    ASSERT_TRUE(provider.initialise(hal.get(), 1280, 720, true));
    std::string face = testRootFolder() + "/face.ttf";
    // The stream is a temporary, so the file is closed and complete at the end of this statement,
    // before the script reads it; the same goes for the script below.
    std::ofstream(face, std::ios::binary).write(reinterpret_cast<const char*>(mhegBuiltInFontData()), mhegBuiltInFontLength());
    // Arguments are the face, then the width and height in 1/64 points. At 72 dpi a point is a
    // pixel, so the scaler's values can be passed on unchanged. The script prints the number of
    // rows in the bitmap of "H".
    std::ofstream(testRootFolder() + "/glyph.py") << "import freetype,sys\n"
                                                     "f=freetype.Face(sys.argv[1])\n"
                                                     "f.set_char_size(int(sys.argv[2]),int(sys.argv[3]),72,72)\n"
                                                     "f.load_char('H',freetype.FT_LOAD_RENDER|freetype.FT_LOAD_NO_BITMAP|freetype.FT_LOAD_NO_HINTING)\n"
                                                     "print(f.glyph.bitmap.rows)\n";
    struct Case {
        int requested, snapped;
    } cases[] = {{25, 24}, {30, 26}, {50, 36}};
    for (const Case& c : cases) {
        hal::AnyBitmapFont* font = provider.getFont(0, c.requested, 0, 0);
        ASSERT_NE(nullptr, font) << c.requested;
        EXPECT_EQ(c.snapped, font->getPointSize());
        hal::GlyphData glyph{};
        ASSERT_TRUE(font->getGlyphDataForChar(glyph, 'H', nullptr));
        // Taken before the glyph is released, as its data must not be used afterwards.
        int height = glyph.dimensions.bottom - glyph.dimensions.top;
        font->releaseGlyphData(glyph);
        // The cast relies on the provider having been given the FreeType factory above. The font's
        // real scaler is used because it may be smaller than the nominal size, and the two heights
        // are comparable only at the same scale.
        const FTC_ScalerRec& scaler = static_cast<hal::MhegFreeTypeFont*>(font)->scaler();
        std::string out = testRootFolder() + "/rows.txt";
        std::string command = "/usr/bin/python3 " + testRootFolder() + "/glyph.py " + face + " " + std::to_string(scaler.width) + " " +
                              std::to_string(scaler.height) + " > " + out;
        // A missing interpreter or freetype module ends the test here and not in a puzzling height
        // mismatch.
        ASSERT_EQ(0, std::system(command.c_str()));
        // Output that is empty or cannot be opened leaves -1, which matches no height.
        int rows = -1;
        std::ifstream(out) >> rows;
        EXPECT_EQ(rows, height) << c.requested;
        // Two empty bitmaps would also agree, so the height must be above zero.
        EXPECT_GT(height, 0);
        // Sized for the 720-line output from the 576-line scene (shrunk only to fit its metrics).
        EXPECT_LE(scaler.height, unsigned(c.snapped * 64 * 720 / 576)) << c.requested;
        // Together the two bounds show that the size was scaled up for the output: for 24 the
        // height lies above 24 * 64 = 1536 and at most at 1536 * 720 / 576 = 1920.
        EXPECT_GT(scaler.height, unsigned(c.snapped * 64)) << c.requested;
    }
}

// ---- Multi-tap ----

uint32_t s_now = 10000;
// A time source the tests move by hand. It is shared by the multi-tap tests and just runs forward,
// so each run on this clock starts with a long gap to be clear of earlier presses.
uint32_t clock() { return s_now; }

// One key press: the milliseconds that pass before it, the character it should give (0 for none),
// and whether that character replaces the one before it or is added after it.
struct Press {
    char key;
    uint32_t after;
    char expected;
    bool replaces;
};

// Feeds the presses to one translator in order, so each result depends on those before it.
void run(MultitapKeypadTranslator& translator, const std::vector<Press>& presses, const char* what) {
    for (size_t i = 0; i < presses.size(); ++i) {
        s_now += presses[i].after;
        // Filled beforehand so that an output left unwritten shows up as '?'; even a key that
        // gives nothing has to write a terminated, empty string.
        char out[2] = {'?', '?'};
        bool replaces = translator.passInKey(presses[i].key, out, 2);
        EXPECT_EQ(presses[i].expected, out[0]) << what << " press " << i;
        EXPECT_EQ(0, out[1]);
        EXPECT_EQ(presses[i].replaces, replaces) << what << " press " << i;
    }
}

// A repeated key steps on and replaces its character; another key, or a pause that reaches the
// time-out, starts a new one. The last two presses of 3 mark the edge: 1500 ms gives a fresh 'd',
// 1499 ms goes on to 'e'.
TEST(Multitap, KeysCycleThroughTheirCharactersByFilter) {
    MultitapKeypadTranslator any(KeypadAnyCharacter, 1500);
    any.setClock(clock);
    run(any, {{'2', 5000, 'a', false}, {'2', 100, 'b', true}, {'2', 100, 'c', true}, {'2', 100, 'A', true}, {'2', 100, 'B', true},
              {'2', 100, 'C', true}, {'2', 100, '2', true}, {'2', 100, 'a', true}, {'3', 100, 'd', false}, {'3', 1600, 'd', false},
              {'3', 1500, 'd', false}, {'3', 1499, 'e', true}},
        "any");
    // Without the digit the cycle of 2 wraps from 'C' straight to 'a'. Key 1 has no letters, gives
    // nothing and leaves the cycle alone, so the next 2 still replaces 'a' with 'b'.
    MultitapKeypadTranslator letters(KeypadLetters, 1500);
    letters.setClock(clock);
    run(letters, {{'2', 5000, 'a', false}, {'2', 100, 'b', true}, {'2', 100, 'c', true}, {'2', 100, 'A', true}, {'2', 100, 'B', true},
                  {'2', 100, 'C', true}, {'2', 100, 'a', true}, {'1', 100, 0, false}, {'2', 100, 'b', true}},
        "letters");
    // One character is left for the key, so a quick repeat adds a second 7 and replaces nothing.
    // The result does not hang on time, and no clock is set.
    MultitapKeypadTranslator digits(KeypadDigits, 1500);
    run(digits, {{'7', 0, '7', false}, {'7', 0, '7', false}}, "digits");
    MultitapKeypadTranslator list(KeypadFilterList, 1500);
    list.setClock(clock);
    // The list narrows what a key offers and does not put its characters on every key: 9 goes
    // through x, y and z, while 5 has none of them and gives nothing.
    list.setFilterList("xyz");
    run(list, {{'9', 5000, 'x', false}, {'9', 100, 'y', true}, {'9', 100, 'z', true}, {'9', 100, 'x', true}, {'5', 100, 0, false}}, "list");
    // In list mode with no list set, nothing passes the filter.
    MultitapKeypadTranslator none(KeypadFilterList, 1500);
    none.setClock(clock);
    run(none, {{'9', 5000, 0, false}}, "no list");
}

// One byte cannot hold a character and its terminator, so nothing is written and false is
// returned. The press still counts as 'g', which is why the next 4 gives 'h' as a replacement.
TEST(Multitap, AShortOutputIsNotWrittenYetTheStateMoves) {
    MultitapKeypadTranslator any(KeypadAnyCharacter, 1500);
    any.setClock(clock);
    s_now += 5000;
    char out = '?';
    EXPECT_FALSE(any.passInKey('4', &out, 1));
    EXPECT_EQ('?', out);
    run(any, {{'4', 100, 'h', true}}, "after a short output");
    // An unknown key gives an empty string and not null, so the result can be walked without a
    // check.
    EXPECT_STREQ("", MultitapKeypadTranslator::keyCharacters('x'));
    EXPECT_STREQ(" .,-?!':;/1", MultitapKeypadTranslator::keyCharacters('1'));
}

}  // namespace fontstest
