// Palettes: the nearest-colour search (against the python model on random palettes), comparison,
// ownership of the dynamic palette's array; and the palette service's blend table against the
// direct computation and the python model.
#include "hal/DynamicPalette.h"
#include "hal/StaticPalette.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"
#include "tests/support/TestPaletteAPI.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

using zaze::Colour;

TEST(StaticPalette, NearestStopsAtTheFirstCloseEntryAndPrefersTheLowerIndex) {
    struct Case {
        const char* what;
        std::vector<Colour> colours;
        Colour query;
        unsigned char index;
    } cases[] = {
        {"exact, before an equal entry", {Colour(255, 0, 0, 0), Colour(255, 50, 60, 70), Colour(255, 50, 60, 70)},
         Colour(255, 50, 60, 70), 1},
        {"equal distances: the lower index", {Colour(255, 200, 0, 0), Colour(255, 0, 200, 0)}, Colour(255, 100, 100, 0), 0},
        {"the first entry closer than 65 ends the search", {Colour(255, 100, 100, 100), Colour(255, 96, 100, 100)},
         Colour(255, 97, 100, 100), 0},
        {"otherwise the smallest distance", {Colour(255, 0, 0, 0), Colour(255, 100, 100, 100), Colour(255, 30, 20, 20)},
         Colour(255, 20, 20, 20), 2},
        {"alpha counts", {Colour(0, 10, 10, 10), Colour(255, 40, 40, 40)}, Colour(255, 10, 10, 10), 1},
    };
    for (const Case& c : cases) {
        hal::StaticPalette palette(c.colours.data(), unsigned(c.colours.size()));
        Colour out(1, 2, 3, 4);
        EXPECT_EQ(c.index, palette.nearest(c.query, &out)) << c.what;
        EXPECT_EQ(c.colours[c.index], out) << c.what;
        EXPECT_TRUE(palette.isValidIndex(uint8_t(c.colours.size() - 1)));
        EXPECT_FALSE(palette.isValidIndex(uint8_t(c.colours.size())));
    }
    hal::StaticPalette empty(nullptr, 5);
    Colour untouched(1, 2, 3, 4);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(0u, empty.size());
    EXPECT_EQ(0, empty.nearest(Colour(255, 1, 1, 1), &untouched));
    EXPECT_EQ(Colour(1, 2, 3, 4), untouched);
}

TEST(StaticPalette, ComparesByCountAndColours) {
    const Colour a[] = {Colour(255, 1, 2, 3), Colour(0, 0, 0, 0)};
    const Colour b[] = {Colour(255, 1, 2, 3), Colour(0, 0, 0, 0)};
    const Colour c[] = {Colour(255, 1, 2, 4), Colour(0, 0, 0, 0)};
    hal::StaticPalette pa(a, 2), pb(b, 2), pc(c, 2), shorter(a, 1);
    EXPECT_TRUE(pa == pb);
    EXPECT_TRUE(pa != pc);
    EXPECT_TRUE(pa != shorter);
    EXPECT_TRUE(hal::StaticPalette() == hal::StaticPalette(a, 0));
}

TEST(DynamicPalette, OwnsWhatItAllocatesCopiesOrAdoptsAndNeverWhatItUses) {
    hal::DynamicPalette palette;
    ASSERT_TRUE(palette.allocate(3));
    EXPECT_EQ(3u, palette.size());
    EXPECT_EQ(Colour(), palette[2]) << "transparent black";
    const Colour* kept = palette.colours();
    ASSERT_TRUE(palette.allocate(3));
    EXPECT_EQ(kept, palette.colours()) << "an owned array of that size is kept";
    EXPECT_TRUE(palette.copy(palette)) << "itself";
    EXPECT_TRUE(palette.copy(palette.colours(), 3));
    EXPECT_FALSE(palette.copy(palette.colours(), 4)) << "its own array with another count";

    const Colour stack[] = {Colour(255, 9, 9, 9), Colour(255, 8, 8, 8)};
    ASSERT_TRUE(palette.use(stack, 2));
    EXPECT_FALSE(palette.owned());
    EXPECT_EQ(Colour(255, 8, 8, 8), palette[1]);
    hal::DynamicPalette copied(palette);
    EXPECT_TRUE(copied.owned());
    EXPECT_NE(stack, copied.colours());
    EXPECT_TRUE(copied == palette);

    EXPECT_FALSE(palette.copy(nullptr, 2));
    EXPECT_TRUE(palette.isEmpty());
    Colour* adopted = new Colour[4];
    ASSERT_TRUE(palette.adopt(adopted, 4));
    EXPECT_EQ(adopted, palette.colours());
    Colour* refused = new Colour[1];
    EXPECT_TRUE(palette.adopt(refused, 0)) << "zero colours are not taken";
    EXPECT_TRUE(palette.isEmpty());
    delete[] refused;
    hal::DynamicPalette assigned;
    assigned = copied;
    EXPECT_TRUE(assigned == copied);
    EXPECT_NE(copied.colours(), assigned.colours());
    EXPECT_TRUE(assigned.free());
    EXPECT_TRUE(assigned.isEmpty());
}

// Random palettes of several sizes, some with repeated and close colours; queries random, exact
// and near entries.
TEST(PaletteModel, NearestEqualsThePythonModelOnRandomPalettes) {
    TempRoot root;
    std::string path = root.path() + "/nearest.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, out);
    std::mt19937 random(53);
    auto byte = [&] { return static_cast<uint8_t>(random() & 0xFF); };
    for (unsigned size : {1u, 2u, 16u, 100u, 256u}) {
        for (int round = 0; round < 4; ++round) {
            std::vector<Colour> colours;
            for (unsigned i = 0; i < size; ++i) {
                if (i > 0 && random() % 8 == 0) {
                    Colour near = colours[random() % i];
                    near.red = static_cast<uint8_t>(near.red ^ (random() & 3));
                    colours.push_back(near);
                } else {
                    colours.push_back(Colour(byte(), byte(), byte(), byte()));
                }
            }
            hal::StaticPalette palette(colours.data(), size);
            std::fprintf(out, "palette");
            for (const Colour& c : colours) std::fprintf(out, " %02x%02x%02x%02x", c.alpha, c.red, c.green, c.blue);
            std::fprintf(out, "\n");
            for (int q = 0; q < 200; ++q) {
                Colour query(byte(), byte(), byte(), byte());
                if (q % 3 == 1) query = colours[random() % size];
                if (q % 3 == 2) {
                    query = colours[random() % size];
                    query.green = static_cast<uint8_t>(query.green + 3);
                }
                std::fprintf(out, "nearest %02x%02x%02x%02x %u\n", query.alpha, query.red, query.green, query.blue,
                             unsigned(palette.nearest(query, nullptr)));
            }
        }
    }
    ASSERT_EQ(0, std::fclose(out));
    EXPECT_TRUE(runPythonPeer(QUOLT_PIXEL_MODELS, "check " + path));
}

// A full palette with translucent entries: every entry of the 256 x 256 table is the nearest
// entry of the two colours combined, as computed without the table and, for a sample of rows,
// by the python model.
TEST(PaletteModel, FullPaletteBlendTableEqualsTheDirectComputation) {
    std::vector<Colour> first;
    for (int i = 0; i < 24; ++i) first.push_back(Colour(static_cast<uint8_t>(20 + i * 10), static_cast<uint8_t>(i * 11), 40, 200));
    std::vector<Colour> colours = TestPaletteAPI::standardPalette(first);
    TestPaletteAPI api;
    ASSERT_TRUE(api.setPalette(colours.data(), 256));
    EXPECT_TRUE(api.tableStale());
    const unsigned char* row = api.getBlendRow(5);
    ASSERT_NE(nullptr, row);
    EXPECT_FALSE(api.tableStale());
    unsigned differ = 0;
    for (unsigned a = 0; a < 256; ++a)
        for (unsigned b = 0; b < 256; ++b)
            differ += api.blendColours(uint8_t(a), uint8_t(b)) != api.directBlend(uint8_t(a), uint8_t(b));
    EXPECT_EQ(0u, differ);
    EXPECT_EQ(0, api.getNumberOfPaletteColours()) << "256 colours count as 0";
    EXPECT_EQ(255, api.getTransparentColourIndex());

    TempRoot root;
    std::string path = root.path() + "/blend.txt";
    FILE* out = std::fopen(path.c_str(), "w");
    ASSERT_NE(nullptr, out);
    std::fprintf(out, "palette");
    for (const Colour& c : colours) std::fprintf(out, " %02x%02x%02x%02x", c.alpha, c.red, c.green, c.blue);
    std::fprintf(out, "\n");
    for (unsigned a : {0u, 3u, 10u, 23u, 100u, 254u, 255u})
        for (unsigned b = 0; b < 256; ++b) std::fprintf(out, "blendindex %u %u %u\n", a, b, api.getBlendRow(uint8_t(a))[b]);
    ASSERT_EQ(0, std::fclose(out));
    EXPECT_TRUE(runPythonPeer(QUOLT_PIXEL_MODELS, "check " + path));

    ASSERT_TRUE(api.setPalette(colours.data(), 256));
    EXPECT_FALSE(api.tableStale()) << "the same palette again keeps the table";
    colours[3].red ^= 1;
    ASSERT_TRUE(api.setPalette(colours.data(), 256));
    EXPECT_TRUE(api.tableStale());
}

}  // namespace
