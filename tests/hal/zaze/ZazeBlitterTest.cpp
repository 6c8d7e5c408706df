// The software blitters and their collection.
#include "hal/zaze/BlitFlags.h"
#include "hal/zaze/BlitterCollection.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

using zaze::ColourModel;

// Pitches are byte counts while sizes are in pixels: at two bytes per ARGB4444 pixel, the pitches
// 10 and 8 stand for rows of 5 and 4 pixels.
TEST(ZazeBlitters, CopyMovesRowsOfTheDestinationPixelSizeAndRefusesShortPitches) {
    zaze::BlitterCopy copy;
    ColourModel model(ColourModel::ARGB4444);
    std::vector<uint16_t> source(12);
    std::iota(source.begin(), source.end(), 1);
    std::vector<uint16_t> destination(20, 0);
    // 3 x 2 pixels from a 4-pixel-wide source into a 5-pixel-wide destination.
    ASSERT_TRUE(copy.blit(zaze::BLIT_COPY, model, destination.data(), 10, source.data(), 8, USize(3, 2), nullptr, &model,
                          nullptr, 255, zaze::ROTATION_NONE));
    // Source value 4, beyond the copied width, is skipped by the source pitch, and the last two
    // pixels of each destination row keep their zeros.
    EXPECT_EQ((std::vector<uint16_t>{1, 2, 3, 0, 0, 5, 6, 7, 0, 0}), std::vector<uint16_t>(destination.begin(), destination.begin() + 10));
    // Three pixels of two bytes need 6 bytes a row, so a destination pitch of 4 would make rows
    // overlap and the call must return false.
    EXPECT_FALSE(copy.blit(zaze::BLIT_COPY, model, destination.data(), 4, source.data(), 8, USize(3, 2), nullptr, &model,
                           nullptr, 255, zaze::ROTATION_NONE));

    // Within one buffer, overlapping downwards: each row is read before it is written over.
    std::vector<uint16_t> rows = {1, 1, 2, 2, 3, 3, 0, 0};
    // The destination starts one row below the source. Copying from the top down would overwrite
    // row two before reading it and leave 1 in every row, so the last row has to move first.
    ASSERT_TRUE(copy.blit(zaze::BLIT_COPY, model, rows.data() + 2, 4, rows.data(), 4, USize(2, 3), nullptr, &model, nullptr,
                          255, zaze::ROTATION_NONE));
    EXPECT_EQ((std::vector<uint16_t>{1, 1, 1, 1, 2, 2, 3, 3}), rows);
}

TEST(ZazeBlitters, PaletteConvertersNeedAPaletteAndWriteItsEntries) {
    zaze::Colour palette[256];
    palette[1] = zaze::Colour(0xFF, 0x12, 0x34, 0x56);
    palette[2] = zaze::Colour(0x80, 0xF0, 0xE0, 0xD0);
    const uint8_t source[4] = {1, 2, 0, 1};
    ColourModel clut8(ColourModel::CLUT8);
    zaze::BlitterConvertCLUT8toARGB8888 to8888;
    uint32_t wide[4] = {};
    // Indices mean nothing without a palette, so the same call that succeeds below must fail when
    // it is null.
    EXPECT_FALSE(to8888.blit(zaze::BLIT_CONVERT_CLUT8, ColourModel::ARGB8888, wide, 8, source, 2, USize(2, 2), nullptr,
                             &clut8, nullptr, 255, zaze::ROTATION_NONE));
    ASSERT_TRUE(to8888.blit(zaze::BLIT_CONVERT_CLUT8, ColourModel::ARGB8888, wide, 8, source, 2, USize(2, 2), nullptr,
                            &clut8, palette, 255, zaze::ROTATION_NONE));
    EXPECT_EQ(0xFF123456u, wide[0]);
    EXPECT_EQ(0x80F0E0D0u, wide[1]);
    EXPECT_EQ(0u, wide[2]);
    zaze::BlitterConvertCLUT8toARGB4444 to4444;
    uint16_t narrow[4] = {};
    ASSERT_TRUE(to4444.blit(zaze::BLIT_CONVERT_CLUT8, ColourModel::ARGB4444, narrow, 4, source, 2, USize(2, 2), nullptr,
                            &clut8, palette, 255, zaze::ROTATION_NONE));
    // Each channel keeps its high four bits: FF, 12, 34, 56 becomes F135. The second entry tells
    // this from rounding to the nearest of 16 levels, which would turn F0 into E rather than F.
    EXPECT_EQ(0xF135u, narrow[0]);
    EXPECT_EQ(0x8FEDu, narrow[1]);
}

TEST(ZazeBlitters, CollectionFindsACopyForFlagOneAndAConverterForPaletteSources) {
    zaze::BlitterCollection blitters;
    ASSERT_TRUE(blitters.initialise());
    ColourModel clut8(ColourModel::CLUT8), argb4444(ColourModel::ARGB4444), argb8888(ColourModel::ARGB8888);
    struct Case {
        unsigned flags;
        ColourModel destination;
        const ColourModel* source;
        const zaze::AnyBlitter* expected;
    };
    // These results serve as the expected pointers below, so the table checks for the very same
    // blitter object, not merely for one that works.
    const zaze::AnyBlitter* copy = blitters.find(zaze::BLIT_COPY, argb8888, &argb8888);
    const zaze::AnyBlitter* to4444 = blitters.find(zaze::BLIT_CONVERT_CLUT8, argb4444, &clut8);
    const zaze::AnyBlitter* to8888 = blitters.find(zaze::BLIT_CONVERT_CLUT8, argb8888, &clut8);
    ASSERT_NE(nullptr, copy);
    ASSERT_NE(nullptr, to4444);
    ASSERT_NE(nullptr, to8888);
    EXPECT_NE(to4444, to8888);
    // A lookup must match the whole flag combination: adding scaling or conversion to a copy
    // yields null, not the plain copy. Conversion also needs a CLUT8 source and a direct-colour
    // destination, and a null source model finds nothing.
    Case cases[] = {
        {zaze::BLIT_COPY, clut8, &clut8, copy},
        {zaze::BLIT_CONVERT_CLUT8, clut8, &clut8, nullptr},
        {zaze::BLIT_CONVERT_CLUT8, argb8888, &argb4444, nullptr},
        {zaze::BLIT_CONVERT_CLUT8, argb8888, nullptr, nullptr},
        {zaze::BLIT_COPY | zaze::BLIT_SCALE, argb8888, &argb8888, nullptr},
        {zaze::BLIT_BLEND_ALPHA, argb8888, &argb8888, nullptr},
        {zaze::BLIT_COPY | zaze::BLIT_CONVERT_CLUT8, argb8888, &clut8, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.expected, blitters.find(c.flags, c.destination, c.source)) << c.flags;
}

}  // namespace
