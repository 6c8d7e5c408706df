// The UI's OSD palette service: counts and the transparent index, colours beyond the palette,
// the nearest-colour rule (alpha 24 or less to the transparent index) against the python model
// over random colours, the blend of two colours at its thresholds, lazy blend tables and the
// row computed without a table.
#include "slx/av/IVRAPaletteAPI.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

namespace ivrapaletteapitest {

// Palettes come from a generator with a fixed seed, so a failing case can be run again with the
// same colours. The tests feed them to the palette service and check its answers directly, against
// arithmetic written out in the test, or through a text file of queries and answers that a Python
// peer recomputes. A palette has to be set before lookups and blends mean anything, and the first
// test pins down what they return before that.
std::vector<zaze::Colour> randomPalette(unsigned count, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<zaze::Colour> colours;
    // C++ does not fix the order in which the four arguments are evaluated, so which random number
    // lands in which component may differ between toolchains. Tests must not rely on exact colours
    // for a seed.
    for (unsigned i = 0; i < count; ++i)
        colours.push_back(zaze::Colour(uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())));
    return colours;
}

TEST(IVRAPaletteAPI, SixteenAndTwoHundredFiftySixColours) {
    IVRAPaletteAPI api;
    ASSERT_TRUE(api.initialise());
    EXPECT_FALSE(api.isTransparent(0)) << "an empty palette";
    EXPECT_EQ(zaze::Colour(), api.getColourAtIndex(3));
    EXPECT_EQ(0, api.blendColours(1, 2));
    EXPECT_FALSE(api.setPalette(nullptr, 0));
    std::vector<zaze::Colour> sixteen = randomPalette(16, 1);
    // Random alphas could fall on either side of the transparency limit, so the two entries tested
    // below are forced to the extremes.
    sixteen[3].alpha = 0;
    sixteen[4].alpha = 255;
    ASSERT_TRUE(api.setPalette(sixteen.data(), 16));
    EXPECT_EQ(16, api.getNumberOfPaletteColours());
    // The transparent index is the last entry: 15 of 16 here, 199 of 200 and 255 of 256 further
    // down. Index 200, beyond this palette, reads as that last entry too.
    EXPECT_EQ(15, api.getTransparentColourIndex());
    EXPECT_EQ(sixteen[15], api.getColourAtIndex(200));
    EXPECT_TRUE(api.isFullyTransparent(3));
    EXPECT_FALSE(api.isTransparent(4));
    std::vector<zaze::Colour> full = randomPalette(256, 2);
    ASSERT_TRUE(api.setPalette(full.data(), 256));
    // A full palette of 256 reports a count of 0, as 256 modulo 256 would. A caller must not take
    // 0 to mean that no palette is set.
    EXPECT_EQ(0, api.getNumberOfPaletteColours());
    EXPECT_EQ(255, api.getTransparentColourIndex());
}

TEST(IVRAPaletteAPI, NearestColourAgainstThePythonModel) {
    std::vector<zaze::Colour> colours = randomPalette(200, 3);
    IVRAPaletteAPI api;
    ASSERT_TRUE(api.initialise());
    ASSERT_TRUE(api.setPalette(colours.data(), unsigned(colours.size())));
    zaze::Colour low(24, 1, 2, 3), just(25, 1, 2, 3);
    EXPECT_EQ(199, api.getNearestColour(low, nullptr)) << "alpha 24: the transparent index";
    zaze::Colour out;
    unsigned char index = api.getNearestColour(just, &out);
    EXPECT_EQ(colours[index], out);

    TempRoot root;
    std::string path = root.path() + "/nearest.txt";
    FILE* file = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, file);
    std::fprintf(file, "palette");
    for (const zaze::Colour& c : colours) std::fprintf(file, " %02x%02x%02x%02x", c.alpha, c.red, c.green, c.blue);
    std::fprintf(file, "\n");
    std::mt19937 random(4);
    for (int q = 0; q < 500; ++q) {
        // 25 + (0 to 230) gives alphas 25 to 255, which keeps these queries clear of the rule for
        // 24 and below.
        zaze::Colour c(uint8_t(25 + random() % 231), uint8_t(random()), uint8_t(random()), uint8_t(random()));
        // Every fifth query is a palette colour itself, with its alpha raised to 25 if lower, to
        // cover exact and near-exact hits. The comma operator puts both assignments under the if.
        if (q % 5 == 0) c = colours[random() % colours.size()], c.alpha = uint8_t(c.alpha < 25 ? 25 : c.alpha);
        std::fprintf(file, "nearest %02x%02x%02x%02x %u\n", c.alpha, c.red, c.green, c.blue, unsigned(api.getNearestColour(c, nullptr)));
    }
    for (int q = 0; q < 300; ++q) {
        unsigned a = random() % colours.size(), b = random() % colours.size();
        std::fprintf(file, "blendindex %u %u %u\n", a, b, unsigned(api.blendColours(uint8_t(a), uint8_t(b))));
    }
    // Closing flushes the buffered lines; the peer must not read the file before that.
    ASSERT_EQ(0, std::fclose(file));
    EXPECT_TRUE(runPythonPeer(QUOLT_PIXEL_MODELS, "check " + path));
}

TEST(IVRAPaletteAPI, CombineThresholds) {
    zaze::Colour bottom(255, 0, 0, 0), top(229, 255, 255, 255);
    zaze::Colour mixed = IVRAPaletteAPI::combine(top, bottom);
    // With top alpha 229 the red is 58395 >> 8 = 228. The alpha is 204 from the top plus 26 from
    // the bottom, whose weight is 256 - 229 = 27, so 230.
    EXPECT_EQ((255u * 229u) >> 8, mixed.red);
    EXPECT_EQ(uint8_t(((229u * 229u) >> 8) + ((255u * 27u) >> 8)), mixed.alpha);
    // One step higher, at 230, the top colour is returned whole; at 24 the bottom one is. Mixing
    // happens between these two limits.
    top.alpha = 230;
    EXPECT_EQ(top, IVRAPaletteAPI::combine(top, bottom));
    top.alpha = 24;
    EXPECT_EQ(bottom, IVRAPaletteAPI::combine(top, bottom));
    // Multiplication binds tighter than the shift: 192 * 100 >> 8 = 75, plus 12800 / 256 = 50,
    // makes 125.
    EXPECT_EQ(((256 - 64) * 100 >> 8) + 64 * 200 / 256, IVRAPaletteAPI::combine(200, 100, 64));
}

TEST(IVRAPaletteAPI, BlendTableIsLazyAndKeptForTheSamePalette) {
    std::vector<zaze::Colour> colours = randomPalette(40, 5);
    IVRAPaletteAPI api;
    ASSERT_TRUE(api.initialise());
    ASSERT_TRUE(api.setPalette(colours.data(), 40));
    EXPECT_TRUE(api.blendTableStale());
    EXPECT_TRUE(api.setPixelBlending(true));
    EXPECT_TRUE(api.blendTableStale()) << "switching blending on does not build the table";
    // Asking for a row is what builds the table, so the stale flag drops here and not at
    // setPixelBlending().
    const unsigned char* row = api.getBlendRow(7);
    ASSERT_NE(nullptr, row);
    EXPECT_FALSE(api.blendTableStale());
    for (unsigned j = 0; j < 40; ++j) EXPECT_EQ(api.directBlend(7, uint8_t(j)), row[j]);
    ASSERT_TRUE(api.setPalette(colours.data(), 40));
    EXPECT_FALSE(api.blendTableStale());
    // One flipped bit in one colour is enough to make the table stale, while setting an equal
    // palette above kept it.
    colours[0].blue ^= 0x80;
    ASSERT_TRUE(api.setPalette(colours.data(), 40));
    EXPECT_TRUE(api.blendTableStale());
}

}  // namespace ivrapaletteapitest
