// The colour APIs of the three models: transparency, conversions, lighter and darker colours,
// fills, copies and conversions of regions (with the palette index beyond the source palette made
// transparent), and compositing, blended fills and copies against the python models over a sweep
// of alphas.
#include "hal/ARGB4444ColourAPI.h"
#include "hal/ARGB8888ColourAPI.h"
#include "hal/CLUT8ColourAPI.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"
#include "tests/support/TestPaletteAPI.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using zaze::Colour;
using zaze::ColourData;
using zaze::ColourModel;

// Gives the tests the three colour APIs over one shared palette, so a palette index and a direct
// colour can be compared across the models.
class ColourAPI : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests refer to these entries by index: 0 is black, 1 grey 42, 2 half-transparent
        // red, 3 the opaque (200, 50, 50), 5 fully transparent, 6 translucent blue and 7 white.
        // Reordering them changes the expected values throughout the tests.
        std::vector<Colour> first = {Colour(255, 0, 0, 0),     Colour(255, 42, 42, 42),  Colour(128, 255, 0, 0),
                                     Colour(255, 200, 50, 50), Colour(255, 10, 20, 30),  Colour(0, 7, 7, 7),
                                     Colour(60, 0, 0, 255),    Colour(255, 255, 255, 255)};
        colours = TestPaletteAPI::standardPalette(first);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with an unset palette.
        ASSERT_TRUE(palette.setPalette(colours.data(), unsigned(colours.size())));
    }

    std::vector<Colour> colours;
    // Must stay declared before the three APIs: members are initialised in order of declaration,
    // and the APIs' initialisers use it.
    TestPaletteAPI palette;
    hal::CLUT8ColourAPI clut8{palette};
    hal::ARGB4444ColourAPI argb4444{palette};
    hal::ARGB8888ColourAPI argb8888{palette};
};

TEST_F(ColourAPI, TransparencyAndConversionsOfEachModel) {
    // A 4-bit channel widens by repeating its digit: 8 becomes 0x88 = 136, C becomes 204 and 4
    // becomes 68.
    EXPECT_EQ(Colour(255, 136, 204, 68), argb4444.toDirectColour(ColourData(0xF8C4)));
    EXPECT_EQ(0xF8C4u, argb4444.fromDirectColour(Colour(255, 136, 204, 68)).value());
    // Narrowing keeps the high four bits: 143 is 0x8F, 207 is 0xCF and 79 is 0x4F, which leaves 8,
    // C and 4 again.
    EXPECT_EQ(0xF8C4u, argb4444.fromDirectColour(Colour(255, 143, 207, 79)).value()) << "truncated";
    EXPECT_EQ(0x80FF0000u, argb8888.fromCLUT8(2).value());
    // Entry 2 has alpha 128, or 0x80, which leaves 8 in four bits; its red 255 becomes F.
    EXPECT_EQ(0x8F00u, argb4444.fromCLUT8(2).value());
    EXPECT_EQ(3, argb8888.toCLUT8(ColourData(0xFFC83232)));
    EXPECT_EQ(3u, clut8.fromDirectColour(Colour(255, 200, 50, 50)).value());
    EXPECT_EQ(255u, clut8.fromDirectColour(Colour(24, 200, 50, 50)).value()) << "alpha 24: the transparent index";
    EXPECT_EQ(Colour(128, 255, 0, 0), clut8.toDirectColour(ColourData(2)));
    // A value wider than an index is cut to its low byte: 0x1207 gives 7.
    EXPECT_EQ(7, clut8.toCLUT8(ColourData(0x1207)));

    // Transparent means any alpha below the full one, fully transparent means alpha 0, whatever
    // the colour bits say. For the palette model the alpha is that of the entry: 255 at index 0,
    // 128 at index 2 and 0 at index 5.
    struct Case {
        const hal::AnyColourAPI* api;
        uint32_t value;
        bool transparent, fully;
    } cases[] = {
        {&clut8, 0, false, false},      {&clut8, 2, true, false},       {&clut8, 5, true, true},
        {&argb4444, 0xF123, false, false}, {&argb4444, 0xE123, true, false}, {&argb4444, 0x0123, true, true},
        {&argb8888, 0xFF000000, false, false}, {&argb8888, 0xFE000000, true, false}, {&argb8888, 0x00FFFFFF, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.transparent, c.api->isTransparent(ColourData(c.value))) << std::hex << c.value;
        EXPECT_EQ(c.fully, c.api->isFullyTransparent(ColourData(c.value))) << std::hex << c.value;
    }
    // The palette model needs an index for transparency and uses 255, while the direct model uses
    // the value 0. Code that clears pixels has to ask the API instead of assuming 0.
    EXPECT_EQ(255u, clut8.getTransparentColour().value());
    EXPECT_EQ(0u, argb8888.getTransparentColour().value());
    EXPECT_EQ(&palette.palette(), clut8.palette());
    EXPECT_EQ(nullptr, argb8888.palette());
    EXPECT_EQ(1, clut8.pixelSize());
    EXPECT_EQ(2, argb4444.pixelSize());
    EXPECT_TRUE(argb4444.directColour());
    EXPECT_FALSE(clut8.directColour());
    EXPECT_EQ(ColourModel::ARGB4444, argb4444.colourModel().model());
}

TEST_F(ColourAPI, LighterAndDarkerColoursForBevels) {
    // 128 x 13 / 10 = 166.4, cut to 166 = 0xA6. Alpha is not scaled.
    EXPECT_EQ(0xFFA6A6A6u, argb8888.makeLighterColour(ColourData(0xFF808080), 13, 10).value());
    // The multiplication comes first: 128 x 7 / 12 = 74.7, cut to 74 = 0x4A. Dividing first would
    // give 10 x 7 = 70.
    EXPECT_EQ(0xFF4A4A4Au, argb8888.makeDarkerColour(ColourData(0xFF808080), 7, 12).value());
    // Red 200 x 13 / 10 = 260 is held at 255 and does not wrap round; green 10 becomes 13 and blue
    // 20 becomes 26.
    EXPECT_EQ(0x80FF0D1Au, argb8888.makeLighterColour(ColourData(0x80C80A14), 13, 10).value()) << "capped, alpha kept";
    EXPECT_EQ(0xFAAAu, argb4444.makeLighterColour(ColourData(0xF888), 13, 10).value());
    // With four bits the order matters even more: 8 x 7 / 12 gives 4, while 8 / 12 first would
    // give 0.
    EXPECT_EQ(0xF444u, argb4444.makeDarkerColour(ColourData(0xF888), 7, 12).value());
    // A black palette entry lightens to the entry nearest grey 42.
    EXPECT_EQ(1u, clut8.makeLighterColour(ColourData(0), 13, 10).value());
    // Grey 126 is taken by the ramp's 122, the first entry within 65. Darker: (122 / 12) x 7 = 70,
    // whose first entry within 65 is the ramp's 66; lighter: 122 x 13 / 10 = 158, the ramp's 154.
    zaze::ColourData grey = clut8.fromDirectColour(Colour(255, 126, 126, 126));
    // Compared as colours, not as indexes, because the test does not fix where in the palette the
    // ramp's greys lie.
    EXPECT_EQ(Colour(255, 122, 122, 122), clut8.toDirectColour(grey));
    EXPECT_EQ(Colour(255, 66, 66, 66), clut8.toDirectColour(clut8.makeDarkerColour(grey, 7, 12)));
    EXPECT_EQ(Colour(255, 154, 154, 154), clut8.toDirectColour(clut8.makeLighterColour(grey, 13, 10)));
}

TEST_F(ColourAPI, CompositingEdgeCases) {
    uint32_t pixel = 0xFF102030;
    argb8888.compositePixel(reinterpret_cast<unsigned char*>(&pixel), ColourData(0xFFAABBCC), 255, false);
    EXPECT_EQ(0xFFAABBCCu, pixel) << "opaque colour, full coverage";
    argb8888.fillRegion(reinterpret_cast<unsigned char*>(&pixel), 1, 1, 4, ColourData(0x00FFFFFF), true);
    EXPECT_EQ(0xFFAABBCCu, pixel) << "alpha 0 blended draws nothing";
    // The destination has alpha 0, so its black must not darken the result.
    uint32_t clear = 0;
    argb8888.fillRegion(reinterpret_cast<unsigned char*>(&clear), 1, 1, 4, ColourData(0x80123456), true);
    EXPECT_EQ(0x80123456u, clear) << "over transparent: the colour with its alpha";
    uint8_t index = 0;
    // A palette pixel cannot hold a mixture here, so coverage decides between keeping the old
    // index and taking the new one: up to 112 keeps it, from 113 on replaces it.
    clut8.compositePixel(&index, ColourData(3), 112, false);
    EXPECT_EQ(0, index);
    clut8.compositePixel(&index, ColourData(3), 113, false);
    EXPECT_EQ(3, index);
}

TEST_F(ColourAPI, FillsAndCopiesOfRegions) {
    std::vector<uint8_t> bytes(12, 9);
    // Three columns by two rows make six bytes, and the six behind them must keep their 9.
    clut8.fillRegion(bytes.data(), 3, 2, 0, ColourData(4), false);
    EXPECT_EQ((std::vector<uint8_t>{4, 4, 4, 4, 4, 4, 9, 9, 9, 9, 9, 9}), bytes) << "stride 0: rows without gaps";
    // With a stride of 6, the rows start at bytes 0 and 6. Bytes 2 to 5 lie between them and keep
    // the 4 of the earlier fill.
    clut8.fillRegion(bytes.data(), 2, 2, 6, ColourData(7), false);
    EXPECT_EQ((std::vector<uint8_t>{7, 7, 4, 4, 4, 4, 7, 7, 9, 9, 9, 9}), bytes);
    clut8.fillRegion(bytes.data(), 2, 1, 6, ColourData(5), true);
    EXPECT_EQ(7, bytes[0]) << "a fully transparent colour blends to nothing";
    clut8.fillRegion(bytes.data(), 1, 1, 6, ColourData(2), true);
    // The order of the arguments matters: first the index being drawn, then the one already there.
    EXPECT_EQ(palette.blendColours(2, 7), bytes[0]) << "through the blend row";

    const uint8_t source[4] = {3, 255, 4, 255};
    uint8_t target[4] = {1, 1, 1, 1};
    // The last two flags are blending and the skipping of transparent pixels. Here the pixels of
    // index 255 are passed over and the target keeps its 1 at those places.
    clut8.copyRegion(target, source, 4, 1, 4, 4, false, true);
    EXPECT_EQ((std::vector<uint8_t>{3, 1, 4, 1}), std::vector<uint8_t>(target, target + 4)) << "transparent index skipped";
    // With blending and without skipping, index 255 goes through the blend as well. The width is
    // 2, so the last two target pixels are not touched.
    clut8.copyRegion(target, source, 2, 1, 4, 4, true, false);
    EXPECT_EQ(palette.blendColours(255, 1), target[1]);

    const uint32_t pixels[3] = {0x00FFFFFF, 0x80FF0000, 0xFF00FF00};
    uint32_t out[3] = {0xFF0000FF, 0xFF0000FF, 0xFF0000FF};
    argb8888.copyRegion(reinterpret_cast<unsigned char*>(out), reinterpret_cast<const unsigned char*>(pixels), 3, 1, 12, 12,
                        false, true);
    EXPECT_EQ(0xFF0000FFu, out[0]);
    // Skipping is not blending: a half-transparent pixel replaces the target whole, alpha
    // included.
    EXPECT_EQ(0x80FF0000u, out[1]) << "skipping only alpha 0";
    EXPECT_EQ(0xFF00FF00u, out[2]);
}

TEST_F(ColourAPI, RegionConversionsBetweenModels) {
    const uint32_t wide[2] = {0xF1E2D3C4, 0x80FF0000};
    uint16_t narrow[2] = {};
    // The source stride comes before the target stride: two 4-byte pixels make 8, two 2-byte
    // pixels make 4.
    argb4444.colourConvertRegion(reinterpret_cast<unsigned char*>(narrow), reinterpret_cast<const unsigned char*>(wide), 2, 1,
                                 8, 4, ColourModel::ARGB8888, nullptr, nullptr);
    // The high digit of each channel survives: F1, E2, D3 and C4 become F, E, D and C.
    EXPECT_EQ(0xFEDCu, narrow[0]);
    uint32_t back[2] = {};
    argb8888.colourConvertRegion(reinterpret_cast<unsigned char*>(back), reinterpret_cast<const unsigned char*>(narrow), 2, 1,
                                 4, 8, ColourModel::ARGB4444, nullptr, nullptr);
    EXPECT_EQ(0xFFEEDDCCu, back[0]);
    // The round trip is not exact: alpha 0x80 narrows to 8 and widens to 0x88.
    EXPECT_EQ(0x88FF0000u, back[1]);

    // Palette sources: the source palette's colours; without one nothing is converted.
    const Colour sourceColours[3] = {Colour(255, 1, 2, 3), Colour(255, 200, 50, 50), Colour(60, 0, 0, 255)};
    hal::StaticPalette sourcePalette(sourceColours, 3);
    const uint8_t indexes[4] = {0, 1, 1, 2};
    // Filled with 7 so that a pixel left alone can be told from a converted one.
    uint32_t converted[4] = {7, 7, 7, 7};
    // Starts as true, so the false expected below must have been written by a conversion.
    bool transparency = true;
    argb8888.colourConvertRegion(reinterpret_cast<unsigned char*>(converted), indexes, 4, 1, 4, 16, ColourModel::CLUT8,
                                 nullptr, &transparency);
    EXPECT_EQ(7u, converted[0]);
    // The width of 3 leaves out the last index, whose colour has alpha 60. The three pixels
    // converted are opaque, and the flag reports that.
    argb8888.colourConvertRegion(reinterpret_cast<unsigned char*>(converted), indexes, 3, 1, 4, 16, ColourModel::CLUT8,
                                 &sourcePalette, &transparency);
    EXPECT_EQ(0xFF010203u, converted[0]);
    EXPECT_EQ(0xFFC83232u, converted[2]);
    EXPECT_FALSE(transparency);
    // Now the translucent entry is included: alpha 60 is 0x3C, and one such pixel is enough to set
    // the flag.
    argb8888.colourConvertRegion(reinterpret_cast<unsigned char*>(converted), indexes, 4, 1, 4, 16, ColourModel::CLUT8,
                                 &sourcePalette, &transparency);
    EXPECT_EQ(0x3C0000FFu, converted[3]);
    EXPECT_TRUE(transparency);

    uint8_t mapped[4] = {};
    // Both sides are palette models, but the indexes are not simply copied: source index 1 is
    // (200, 50, 50), which the destination palette holds at index 3.
    clut8.colourConvertRegion(mapped, indexes, 3, 1, 4, 4, ColourModel::CLUT8, &sourcePalette, &transparency);
    EXPECT_EQ(3, mapped[1]) << "translated to the destination palette";
    EXPECT_EQ(0, mapped[0]) << "(1, 2, 3) is within 65 of entry 0, black";
    EXPECT_FALSE(transparency);
    const uint32_t argb[2] = {0xFFC83232, 0x10FFFFFF};
    clut8.colourConvertRegion(mapped, reinterpret_cast<const unsigned char*>(argb), 2, 1, 8, 4, ColourModel::ARGB8888, nullptr,
                              &transparency);
    EXPECT_EQ(3, mapped[0]);
    // The low alpha of 0x10 maps to the transparent index, and the flag reports it.
    EXPECT_EQ(255, mapped[1]);
    EXPECT_TRUE(transparency);
}

// Palette indexes beyond the source palette have no colour: nothing past the palette is read
// (ASan reports such a read) and the pixels become transparent.
TEST_F(ColourAPI, IndexesBeyondTheSourcePaletteBecomeTransparent) {
    std::vector<Colour> two = {Colour(255, 200, 50, 50), Colour(255, 10, 20, 30)};
    hal::DynamicPalette sourcePalette;
    ASSERT_TRUE(sourcePalette.copy(two.data(), 2));
    // Indexes 0 and 1 are the whole palette; 2 is the first one past its end and 250 lies far
    // beyond.
    const uint8_t indexes[4] = {0, 1, 2, 250};
    uint32_t wide[4] = {};
    bool transparency = false;
    argb8888.colourConvertRegion(reinterpret_cast<unsigned char*>(wide), indexes, 4, 1, 4, 16, ColourModel::CLUT8,
                                 &sourcePalette, &transparency);
    EXPECT_EQ(0xFFC83232u, wide[0]);
    EXPECT_EQ(0u, wide[2]);
    EXPECT_EQ(0u, wide[3]);
    EXPECT_TRUE(transparency);
    // Filled with 1, so the 0 expected below must come from the conversion. Null is passed for the
    // flag, which a caller may do when it does not need the answer.
    uint16_t narrow[4] = {1, 1, 1, 1};
    argb4444.colourConvertRegion(reinterpret_cast<unsigned char*>(narrow), indexes, 4, 1, 4, 8, ColourModel::CLUT8,
                                 &sourcePalette, nullptr);
    EXPECT_EQ(0u, narrow[3]);
    uint8_t mapped[4] = {};
    // Reset so that the true below belongs to this conversion and not to the one before.
    transparency = false;
    clut8.colourConvertRegion(mapped, indexes, 4, 1, 4, 4, ColourModel::CLUT8, &sourcePalette, &transparency);
    EXPECT_EQ(3, mapped[0]);
    EXPECT_EQ(255, mapped[2]) << "the transparent index";
    EXPECT_EQ(255, mapped[3]);
    EXPECT_TRUE(transparency);
}

// Writes one text line per operation with its inputs and the pixel that came out, for the Python
// model to work out again. It serves both direct models: bits is the width of one channel, 8 or 4.
void writeDirectCases(FILE* out, const hal::AnyColourAPI& api, unsigned bits) {
    // The largest channel value, 255 or 15, which is also full alpha.
    uint32_t m = (1u << bits) - 1;
    int size = api.pixelSize();
    std::vector<uint32_t> colours, destinations;
    for (uint32_t c : {0xFF0000u, 0x00FF00u, 0x0000FFu, 0xFFFFFFu, 0x807060u, 0x000000u}) {
        // Keeps the high digit of each channel and packs the three together: 0x807060 becomes
        // 0x876.
        if (bits == 4) c = ((c >> 20) & 0xF) << 8 | ((c >> 12) & 0xF) << 4 | ((c >> 4) & 0xF);
        colours.push_back(c);
    }
    // Destination alphas at both ends, next to them and in the middle: 0, 1, 127, 254, 255 with
    // eight bits, or 0, 1, 7, 14, 15 with four. With three colours each, that makes 15
    // destinations.
    for (uint32_t alpha : {0u, 1u, m / 2, m - 1, m})
        for (uint32_t c : {0x123456u, 0xFFFFFFu, 0x000000u}) {
            if (bits == 4) c = ((c >> 20) & 0xF) << 8 | ((c >> 12) & 0xF) << 4 | ((c >> 4) & 0xF);
            // Alpha sits above the three colour channels, at bit 24 or bit 12.
            destinations.push_back(alpha << (3 * bits) | c);
        }
    for (uint32_t alpha = 0; alpha <= m; ++alpha) {
        for (uint32_t c : colours) {
            uint32_t source = alpha << (3 * bits) | c;
            for (uint32_t d : destinations) {
                // Both ends of the coverage range, their neighbours, and the pair 112 and 113 at
                // which palette pixels switch.
                for (unsigned coverage : {0u, 1u, 100u, 112u, 113u, 200u, 254u, 255u}) {
                    // A 32-bit variable holds the pixel for both models. A 16-bit pixel uses its
                    // first two bytes in memory, which are the low half on a little-endian
                    // machine.
                    uint32_t p = d;
                    api.compositePixel(reinterpret_cast<unsigned char*>(&p), ColourData(source),
                                       static_cast<unsigned char>(coverage), true);
                    // Compositing with source alpha 0 is carried out but not written down, so the
                    // model is not asked about it. Fills and copies below are recorded for alpha 0
                    // too.
                    if (alpha != 0) std::fprintf(out, "composite %u %u %x %x %x\n", bits, coverage, source, d, p & (size == 2 ? 0xFFFFu : ~0u));
                }
                // Separate variables, so that fill and copy both start from the untouched
                // destination.
                uint32_t filled = d, copied = d;
                api.fillRegion(reinterpret_cast<unsigned char*>(&filled), 1, 1, size, ColourData(source), true);
                std::fprintf(out, "fill %u %x %x %x\n", bits, source, d, filled);
                api.copyRegion(reinterpret_cast<unsigned char*>(&copied), reinterpret_cast<const unsigned char*>(&source), 1, 1,
                               size, size, true, false);
                std::fprintf(out, "copy %u %x %x %x\n", bits, source, d, copied);
            }
        }
    }
}

TEST_F(ColourAPI, CompositingBlendedFillsAndCopiesEqualThePythonModels) {
    TempRoot root;
    // The folder object lives to the end of the test, so the file is still there when Python reads
    // it.
    std::string path = root.path() + "/composite.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, out);
    writeDirectCases(out, argb8888, 8);
    writeDirectCases(out, argb4444, 4);
    // Palette pixels: blended fills and copies of every translucent entry over every entry.
    std::fprintf(out, "palette");
    // Two hex digits each for alpha, red, green and blue, in index order: entry 2 is written as
    // 80ff0000.
    for (const Colour& c : colours) std::fprintf(out, " %02x%02x%02x%02x", c.alpha, c.red, c.green, c.blue);
    std::fprintf(out, "\n");
    for (unsigned s = 0; s < 256; ++s) {
        // Leaves out the opaque and the fully transparent entries, since neither of them mixes two
        // colours.
        if (!palette.isTransparent(uint8_t(s)) || palette.isFullyTransparent(uint8_t(s))) continue;
        // Steps of three give 86 destinations, from 0 up to and including 255.
        for (unsigned d = 0; d < 256; d += 3) {
            uint8_t filled = uint8_t(d), copied = uint8_t(d), source = uint8_t(s);
            clut8.fillRegion(&filled, 1, 1, 1, ColourData(s), true);
            clut8.copyRegion(&copied, &source, 1, 1, 1, 1, true, false);
            // Fill and copy are written in the same form, so one rule in the model judges both,
            // and a difference between the two operations shows up as a wrong line.
            std::fprintf(out, "blendindex %u %u %u\nblendindex %u %u %u\n", s, d, filled, s, d, copied);
        }
    }
    // Closing flushes the last buffered lines and reports a failed write, so a truncated file ends
    // the test here and does not reach the model.
    ASSERT_EQ(0, std::fclose(out));
    EXPECT_TRUE(runPythonPeer(QUOLT_PIXEL_MODELS, "check " + path));
}

}  // namespace
