// Colour models and the colour converters of the 2D library.
#include "hal/zaze/ColourConverterARGB4444.h"
#include "hal/zaze/ColourConverterARGB8888.h"
#include "hal/zaze/ColourConverterCLUT8.h"
#include "hal/zaze/ColourModel.h"

#include <gtest/gtest.h>

namespace {

using zaze::Colour;
using zaze::ColourData;
using zaze::ColourModel;

// Checks the colour types on their own, with no surface or platform involved. The converters work
// both ways: a Colour becomes the raw pixel value of a model, and a ColourData becomes a Colour
// again. The direct converters get this from the bits of the pixel, while the palette converter
// looks it up in a table that it has to be given first. Colour takes its channels in the order
// alpha, red, green, blue.
TEST(ZazeColourModel, PixelSizesAndDirectColourOfEachModelValue) {
    struct Case {
        int value;
        unsigned pixelSize;
        bool direct;
    } cases[] = {{0, 1, false}, {1, 2, true}, {2, 4, true}, {3, 0, true}};
    for (const Case& c : cases) {
        ColourModel model(static_cast<ColourModel::Model>(c.value));
        EXPECT_EQ(c.pixelSize, model.pixelSize()) << c.value;
        EXPECT_EQ(c.direct, model.directColour()) << c.value;
        EXPECT_TRUE(model == static_cast<ColourModel::Model>(c.value));
    }
    EXPECT_NE(ColourModel(ColourModel::CLUT8), ColourModel(ColourModel::ARGB8888));
}

TEST(ZazeColourConverters, PaletteConverterFindsTheFirstExactEntryOrZero) {
    zaze::ColourConverterCLUT8 converter;
    EXPECT_EQ(0u, converter.convert(Colour(255, 1, 2, 3)).value()) << "no palette";
    EXPECT_EQ(Colour(), converter.convert(ColourData(5))) << "no palette";
    Colour palette[256];
    // Entries 7 and 9 hold the same colour, so the lookup has two exact matches and the lower
    // index must win.
    palette[7] = Colour(255, 10, 20, 30);
    palette[9] = Colour(255, 10, 20, 30);
    palette[200] = Colour(128, 1, 1, 1);
    converter.usePalette(palette);
    EXPECT_EQ(7u, converter.convert(Colour(255, 10, 20, 30)).value());
    EXPECT_EQ(0u, converter.convert(Colour(255, 10, 20, 31)).value()) << "not in the palette";
    EXPECT_EQ(Colour(128, 1, 1, 1), converter.convert(ColourData(200)));
    EXPECT_EQ(Colour(), converter.convert(ColourData(256))) << "beyond the palette";
}

TEST(ZazeColourConverters, DirectConvertersPackAndUnpack) {
    zaze::ColourConverterARGB4444 c4444;
    zaze::ColourConverterARGB8888 c8888;
    // The 4-bit channels of 0xF8C4 widen by a factor of 17: 0xF gives 255, 0x8 gives 136, 0xC
    // gives 204 and 0x4 gives 68.
    EXPECT_EQ(Colour(255, 136, 204, 68), c4444.convert(ColourData(0xF8C4)));
    EXPECT_EQ(0xF8C4u, c4444.convert(Colour(255, 136, 204, 68)).value());
    EXPECT_EQ(0x1234u, c4444.convert(Colour(0x1F, 0x2F, 0x3F, 0x4F)).value()) << "the top 4 bits";
    EXPECT_EQ(Colour(0x80, 0x11, 0x22, 0x33), c8888.convert(ColourData(0x80112233)));
    EXPECT_EQ(0x80112233u, c8888.convert(Colour(0x80, 0x11, 0x22, 0x33)).value());
}

}  // namespace
