// Bilinear scaling, conversion to the screen's colour model and the image command: the cases the
// scaler, the converter and the command are known by, the factory's use of them, and images drawn
// once and tiled through the renderer into a frame buffer in memory.
#include "hal/BilinearImageScaler.h"
#include "hal/ColourAPIImageConverter.h"
#include "hal/ImageCommand.h"
#include "hal/MutableImage.h"
#include "hal/Pen.h"
#include "hal/RectCommand.h"
#include "hal/StaticPalette.h"
#include "tests/hal/HalTestSupport.h"
#include "tests/hal/ImageTestSupport.h"

#include <gtest/gtest.h>

namespace imagescalingtest {

using haltest::rect;
using zaze::ColourModel;

// Copies four bytes into a word, so it needs no alignment of the row but does need a 4-byte model:
// on ARGB4444 or CLUT8 it would read neighbouring pixels as well.
uint32_t argb(const hal::AnyImage& image, int x, int y) {
    uint32_t v;
    std::memcpy(&v, image.getPixels(x, y), 4);
    return v;
}

void setArgb(hal::AnyMutableImage& image, int x, int y, uint32_t v) { std::memcpy(image.writePixels(x, y), &v, 4); }

// An ARGB8888 image whose pixel (x, y) is colour(x, y).
template <typename Colour>
std::unique_ptr<hal::MutableImage> argbImage(int w, int h, Colour colour, int dpm = 0) {
    std::unique_ptr<hal::MutableImage> image(new hal::MutableImage);
    // EXPECT rather than ASSERT, because a failing ASSERT returns without a value and this
    // function must return the image. A failed create is reported, but the loop below still runs.
    EXPECT_TRUE(image->create(w, h, dpm, dpm, ColourModel::ARGB8888, false));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setArgb(*image, x, y, colour(x, y));
    return image;
}

// Alpha-weighted: a red pixel beside a transparent one gives red at half alpha between them and
// transparent black past the last column, never a dark fringe.
TEST(HalImageScaling, TransparentNeighboursDoNotDarkenEdges) {
    // The expected values match source positions 0, 0.5 and 1. Halfway, the alpha is 127.5, kept
    // as 0x7F, while the red stays 0xFF because the transparent pixel's black has no weight. A
    // plain average would give 0x7F7F0000.
    auto source = argbImage(2, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0x00000000u; });
    hal::MutableImage target;
    ASSERT_TRUE(target.create(3, 1, 0, 0, ColourModel::ARGB8888, true));
    hal::BilinearImageScaler scaler;
    ASSERT_EQ(0, scaler.convert(*source, target));
    EXPECT_EQ(0xFFFF0000u, argb(target, 0, 0));
    EXPECT_EQ(0x7FFF0000u, argb(target, 1, 0));
    EXPECT_EQ(0u, argb(target, 2, 0));
}

TEST(HalImageScaling, WidthOneSamplesOnlyTheFirstColumn) {
    // Red tells the columns apart (0, 40, 80, 120, 160) and blue the rows (0, 90), so any share
    // taken from a second column shows up as red in the result.
    auto source = argbImage(5, 2, [](int x, int y) { return 0xFF000000u | uint32_t(x * 40) << 16 | uint32_t(y * 90); });
    hal::MutableImage target;
    ASSERT_TRUE(target.create(1, 2, 0, 0, ColourModel::ARGB8888, false));
    hal::BilinearImageScaler scaler;
    ASSERT_EQ(0, scaler.convert(*source, target));
    EXPECT_EQ(argb(*source, 0, 0), argb(target, 0, 0));
    EXPECT_EQ(argb(*source, 0, 1), argb(target, 0, 1));
}

// Both resamplers keep a flat colour flat, up and down, and ARGB4444 weighs its 4-bit alphas.
TEST(HalImageScaling, FlatColoursStayFlatInBothModels) {
    // The alpha of 0xC8 is neither 0 nor 0xFF, so weighting the colours by it and dividing it out
    // again must come back to exactly 0x10, 0x30, 0x50.
    auto source = argbImage(13, 7, [](int, int) { return 0xC8103050u; });
    // The first size enlarges both axes (13 to 40, 7 to 19), the second shrinks both (13 to 5, 7
    // to 3).
    for (auto size : {std::make_pair(40, 19), std::make_pair(5, 3)}) {
        hal::MutableImage target;
        ASSERT_TRUE(target.create(size.first, size.second, 0, 0, ColourModel::ARGB8888, true));
        ASSERT_EQ(0, hal::BilinearImageScaler().convert(*source, target));
        for (int y = 0; y < size.second; ++y)
            for (int x = 0; x < size.first; ++x) ASSERT_EQ(0xC8103050u, argb(target, x, y)) << x << ", " << y;
    }
    hal::MutableImage small, scaled;
    ASSERT_TRUE(small.create(2, 1, 0, 0, ColourModel::ARGB4444, true));
    const uint16_t pixels[2] = {0xFF00, 0x0000};
    // Four bytes are both pixels of the row, two bytes each; the result of three pixels is read
    // back below as six.
    std::memcpy(small.writePixels(0, 0), pixels, 4);
    ASSERT_TRUE(scaled.create(3, 1, 0, 0, ColourModel::ARGB4444, true));
    ASSERT_EQ(0, hal::BilinearImageScaler().convert(small, scaled));
    uint16_t out[3];
    std::memcpy(out, scaled.getPixels(0, 0), 6);
    EXPECT_EQ(0xFF00, out[0]);
    // Half of the 4-bit alpha 15 is 7.5, kept as 7, and the red nibble stays F, as in the ARGB8888
    // case.
    EXPECT_EQ(0x7F00, out[1]);
    EXPECT_EQ(0x0000, out[2]);
}

// A picture thousands of pixels wide: positions are worked out without wrapping, so every sample
// lies within the source (ASan) and the last column is the source's last.
TEST(HalImageScaling, WidePicturesSampleWithinTheSource) {
    // Only the blue byte varies, rising from 0 in column 0 to 255 in column 19999, so comparing
    // whole words compares brightness.
    auto source = argbImage(20000, 1, [](int x, int) { return 0xFF000000u | uint32_t(x * 255 / 19999); });
    hal::MutableImage target;
    ASSERT_TRUE(target.create(17000, 1, 0, 0, ColourModel::ARGB8888, false));
    // The product 16999 * 19999 is already 339,966,001, which leaves room for only three fraction
    // bits in 32 bits; positions at this width need wider arithmetic or another order of steps.
    ASSERT_EQ(0, hal::BilinearImageScaler().convert(*source, target));
    EXPECT_EQ(argb(*source, 19999, 0), argb(target, 16999, 0));
    // Since the source never falls from left to right, neither may the result; a position that
    // wrapped would show as a step down. ASSERT stops at the first one instead of reporting
    // thousands.
    for (int x = 1; x < 17000; ++x) ASSERT_GE(argb(target, x, 0), argb(target, x - 1, 0)) << x;
}

TEST(HalImageScaling, ScalerRefusesWhatItCannotDo) {
    hal::BilinearImageScaler scaler;
    hal::MutableImage invalid, target, clut8, clut8Target;
    ASSERT_TRUE(target.create(2, 2, 0, 0, ColourModel::ARGB8888, false));
    // The codes tell the causes apart: 2 for a source that is not valid, 1 for an operation or
    // model not supported, 3 for a target that does not fit.
    EXPECT_EQ(2, scaler.convert(invalid, target));
    EXPECT_EQ(1, scaler.convert(target)) << "never in place";
    ASSERT_TRUE(clut8.create(2, 2, 0, 0, ColourModel::CLUT8, false));
    ASSERT_TRUE(clut8Target.create(4, 4, 0, 0, ColourModel::CLUT8, false));
    // Both images are made and share a model, so the refusal is about CLUT8 itself: pixels are
    // palette indexes, and the number between two indexes is not the colour between them.
    EXPECT_EQ(1, scaler.convert(clut8, clut8Target));
    hal::MutableImage notMade;
    // The target has to be created beforehand, since the wanted size is given by the target alone.
    EXPECT_EQ(3, scaler.convert(target, notMade));
    hal::MutableImage otherModel;
    ASSERT_TRUE(otherModel.create(4, 4, 0, 0, ColourModel::ARGB4444, false));
    EXPECT_EQ(3, scaler.convert(target, otherModel)) << "a target of another model would be written past";
}

TEST(HalImageScaling, FactoryScaledImageKeepsResolutionModelAndTransparency) {
    haltest::Screen screen;
    auto source = argbImage(4, 4, [](int, int) { return 0x80FFFFFFu; }, 3543);
    source->setTransparent(true);
    // The caller owns the scaled image; the source stays the caller's too and is used again below.
    std::unique_ptr<hal::AnyMutableImage> scaled(screen.factory->createScaledImage(*source, 9, 5));
    ASSERT_NE(nullptr, scaled);
    EXPECT_EQ(9, scaled->width());
    EXPECT_EQ(5, scaled->height());
    EXPECT_EQ(3543, scaled->horizontalResDpm());
    EXPECT_TRUE(scaled->isTransparent());
    EXPECT_EQ(0x80FFFFFFu, argb(*scaled, 8, 4));
    hal::MutableImage clut8;
    ASSERT_TRUE(clut8.create(2, 2, 0, 0, ColourModel::CLUT8, false));
    // A model the scaler refuses and a width of zero both come back as null, so there is nothing
    // to free in these two checks.
    EXPECT_EQ(nullptr, screen.factory->createScaledImage(clut8, 4, 4));
    EXPECT_EQ(nullptr, screen.factory->createScaledImage(*source, 0, 4));
}

// ---- Scaled bitmaps ----

TEST(HalScaledBitmap, EdgesOfImagesPlacedSideBySideStaySideBySide) {
    // One screen serves all the cases, because the screen size that matters is passed to each
    // call.
    haltest::Screen screen;
    struct Case {
        int dpm;
        unsigned screenWidth, screenHeight;
        int x, y, width, height;
        bool scaled;
        // Read only when scaled is true; the rows that expect no scaling leave zeros here. Sizes
        // are the difference of the scaled edges: at x = 10 and width 100, a factor of 1.5 takes
        // the edges 10 and 110 to 15 and 165, which gives 150. The 3500 row expects the same 150,
        // so the resolution selects a factor and is not itself divided into 5315, which would give
        // about 152.
        int wantWidth, wantHeight;
    } cases[] = {
        {3543, 1920, 1080, 10, 0, 100, 40, true, 150, 60},  // 165 - 15
        {3500, 1920, 1080, 10, 0, 100, 40, true, 150, 60},
        {0, 720, 576, 0, 0, 90, 72, false, 0, 0},
        {0, 1280, 720, 0, 0, 90, 72, true, 160, 90},        // 16/9 and 5/4
        {0, 1280, 720, 9, 4, 90, 72, true, 160, 90},        // 176 - 16, 95 - 5
        {5315, 1920, 1080, 0, 0, 30, 30, false, 0, 0},      // authored for this screen
        {3543, 1280, 720, 0, 0, 30, 30, false, 0, 0},
        {3543, 720, 576, 0, 0, 30, 30, false, 0, 0},        // a standard-definition screen never scales
        {5315, 1280, 720, 3, 3, 30, 30, true, 20, 20},      // 22 - 2
    };
    for (const Case& c : cases) {
        auto image = argbImage(c.width, c.height, [](int, int) { return 0xFF00FF00u; }, c.dpm);
        hal::MutableImage sentinel;
        // Starts out non-null, so a null afterwards proves that the call wrote the result.
        hal::AnyImage* scaled = &sentinel;  // must be cleared
        // The screen's height comes before its width in this call. It returns true even when no
        // scaling is needed; the null result is what says to draw the image as it is.
        ASSERT_TRUE(hal::ImageCommand::createScaledBitmap(*screen.factory, *image, c.x, c.y, &scaled, c.screenHeight,
                                                          c.screenWidth))
            << c.dpm << " on " << c.screenWidth;
        // The sentinel lives on the stack and must not be deleted, so the pointer is owned only if
        // the call replaced it.
        std::unique_ptr<hal::AnyImage> owned(scaled != &sentinel ? scaled : nullptr);
        if (!c.scaled) {
            EXPECT_EQ(nullptr, scaled) << c.dpm << " on " << c.screenWidth;
            continue;
        }
        ASSERT_NE(nullptr, scaled);
        EXPECT_EQ(c.wantWidth, scaled->width()) << c.dpm << " on " << c.screenWidth << " at " << c.x;
        EXPECT_EQ(c.wantHeight, scaled->height()) << c.dpm << " on " << c.screenWidth << " at " << c.y;
    }
}

TEST(HalScaledBitmap, MixedResolutionsCountAsStandardDefinition) {
    haltest::Screen screen;
    hal::MutableImage image;
    // Taken alone, 3543 dpm on a 1280 x 720 screen would mean no scaling, as in the cases above.
    // With differing resolutions the image is scaled like one with none: 72 * 16/9 = 128 across
    // and 72 * 5/4 = 90 down.
    ASSERT_TRUE(image.create(72, 72, 3543, 5315, ColourModel::ARGB8888, false));
    hal::AnyImage* scaled = nullptr;
    ASSERT_TRUE(hal::ImageCommand::createScaledBitmap(*screen.factory, image, 0, 0, &scaled, 720, 1280));
    std::unique_ptr<hal::AnyImage> owned(scaled);
    ASSERT_NE(nullptr, scaled);
    EXPECT_EQ(128, scaled->width());
    EXPECT_EQ(90, scaled->height());
}

// ---- Conversion ----

struct FourColours {
    FourColours() {
        // The arguments are alpha, red, green, blue. Entries 0 and 3 are opaque, 1 is translucent
        // and 2 fully transparent, so a test picks a kind of transparency by picking indexes.
        colours[0] = zaze::Colour(255, 10, 20, 30);
        colours[1] = zaze::Colour(128, 200, 100, 0);
        colours[2] = zaze::Colour(0, 0, 0, 0);
        colours[3] = zaze::Colour(255, 255, 255, 255);
    }
    zaze::Colour colours[4];
    // Must stay declared after colours: members are built in that order, so the array exists when
    // its address is passed here. Its entries are assigned only later, in the constructor body.
    hal::StaticPalette palette{colours, 4};
};

// Makes a picture one row high with a pixel for each index. It hands the image the palette's
// address, so callers keep the palette alive as long as the image is in use.
std::unique_ptr<hal::MutableImage> clut8Image(const hal::AnyPalette& palette, std::initializer_list<unsigned char> indexes) {
    std::unique_ptr<hal::MutableImage> image(new hal::MutableImage);
    EXPECT_TRUE(image->create(int(indexes.size()), 1, 0, 0, ColourModel::CLUT8, true));
    int x = 0;
    for (unsigned char i : indexes) *image->writePixels(x++, 0) = i;
    image->usePalette(&palette);
    return image;
}

// A CLUT8 picture on an ARGB8888 screen: its transparency is what the entries it uses say.
TEST(HalImageConversion, Clut8OntoArgb8888ReflectsTheEntriesUsed) {
    haltest::Screen screen;
    FourColours four;
    hal::ColourAPIImageConverter converter(screen.api());
    ASSERT_EQ(0, converter.initialize());
    struct Case {
        std::initializer_list<unsigned char> indexes;
        // The alphas behind the three cases are 255, 255, 255, then 255, 128, 255, then 255, 0.
        // The palette has translucent entries every time, yet the first picture counts as opaque.
        bool transparent;
    } cases[] = {{{0, 3, 0}, false}, {{0, 1, 3}, true}, {{3, 2}, true}};
    for (const Case& c : cases) {
        auto source = clut8Image(four.palette, c.indexes);
        hal::MutableImage target;
        // Made with the wrong size and model on purpose: unlike the scaler, the converter gives
        // the target the source's size and the screen's model itself.
        ASSERT_TRUE(target.create(1, 1, 0, 0, ColourModel::CLUT8, false));
        ASSERT_EQ(0, converter.convert(*source, target));
        EXPECT_EQ(ColourModel::ARGB8888, target.colourModel().model());
        EXPECT_EQ(source->width(), target.width());
        EXPECT_EQ(c.transparent, target.isTransparent());
        int x = 0;
        for (unsigned char i : c.indexes) {
            const zaze::Colour& col = four.colours[i];
            // Entry 1, for example, is alpha 128, red 200, green 100, blue 0 and must arrive as
            // 0x80C86400.
            EXPECT_EQ(uint32_t(col.alpha) << 24 | uint32_t(col.red) << 16 | uint32_t(col.green) << 8 | col.blue,
                      argb(target, x++, 0));
        }
    }
}

TEST(HalImageConversion, InPlaceOnlyRemapsClut8OrKeepsTheScreensModel) {
    haltest::Screen clut8(ColourModel::CLUT8), argb8888;
    FourColours four;
    hal::ColourAPIImageConverter toClut8(clut8.api()), toArgb(argb8888.api());
    auto image = clut8Image(four.palette, {0, 1, 2, 3});
    // Remapping fits in place because a pixel stays one byte; only the index and the palette it
    // refers to change.
    ASSERT_EQ(0, toClut8.convert(*image));
    EXPECT_EQ(&clut8.palette.palette(), image->palette()) << "borrows the screen palette";
    EXPECT_TRUE(image->isTransparent());
    for (int x = 0; x < 4; ++x) {
        zaze::Colour chosen;
        // The expected index is looked up from the original colours, since the image no longer
        // refers to the palette it was made with.
        unsigned char index = clut8.palette.getNearestColour(four.colours[x], &chosen);
        EXPECT_EQ(index, *image->getPixels(x, 0)) << x;
    }
    // Each pixel would grow from one byte to four, so the image's own rows cannot hold the result.
    EXPECT_EQ(1, toArgb.convert(*image)) << "CLUT8 onto ARGB8888 is not done in place";
    auto direct = argbImage(2, 2, [](int, int) { return 0xFF123456u; });
    EXPECT_EQ(0, toArgb.convert(*direct));
    EXPECT_EQ(1, toClut8.convert(*direct));
    EXPECT_EQ(1, toArgb.convert(*image, *image)) << "a source that is its own target in another model";
    hal::MutableImage invalid, target;
    // An invalid source gives 2 in both forms, apart from the 1 that means the conversion is not
    // done in place.
    EXPECT_EQ(2, toArgb.convert(invalid));
    EXPECT_EQ(2, toArgb.convert(invalid, target));
}

// Between the two direct-colour models the conversion reports no transparency: the source's
// stands.
TEST(HalImageConversion, DirectColourConversionKeepsTheSourcesTransparency) {
    haltest::Screen argb4444(ColourModel::ARGB4444);
    auto source = argbImage(3, 1, [](int x, int) { return x == 1 ? 0x80FF8040u : 0xFFFFFFFFu; });
    source->setTransparent(true);
    // The factory takes the source over, hence release(): the pointer it returns is the one to own
    // from here on, and keeping the old owner could delete the image twice.
    std::unique_ptr<hal::AnyMutableImage> converted(argb4444.factory->convertImage(source.release()));
    ASSERT_NE(nullptr, converted);
    EXPECT_EQ(ColourModel::ARGB4444, converted->colourModel().model());
    EXPECT_TRUE(converted->isTransparent());
    uint16_t pixel;
    std::memcpy(&pixel, converted->getPixels(1, 0), 2);
    // The bytes 80, FF, 80, 40 become the 4-bit values 8, F, 8, 4.
    EXPECT_EQ(0x8F84, pixel);
}

TEST(HalImageConversion, FactoryConvertsIntoTheCallersImage) {
    haltest::Screen screen(ColourModel::CLUT8);
    auto image = argbImage(3, 1, [](int x, int) { return x == 0 ? 0xFFFFFFFFu : 0xFF000000u; });
    // Kept only to compare addresses after the call; ownership passes to the converted pointer.
    hal::MutableImage* raw = image.release();
    hal::AnyMutableImage* converted = screen.factory->convertImage(raw);
    std::unique_ptr<hal::AnyMutableImage> owned(converted);
    EXPECT_EQ(raw, converted) << "the caller's image, converted";
    EXPECT_EQ(ColourModel::CLUT8, converted->colourModel().model());
    EXPECT_EQ(screen.palette.getNearestColour(zaze::Colour(255, 255, 255, 255), nullptr), *converted->getPixels(0, 0));
    // As the same object comes back, owned remains its single owner and the result must not be
    // wrapped a second time.
    EXPECT_EQ(converted, screen.factory->convertImage(converted)) << "already in the model: the same object";
    EXPECT_EQ(nullptr, screen.factory->convertImage(nullptr));
    std::unique_ptr<hal::Factory> bare(hal::createFactory(hal::ScreenSize(10, 10), ColourModel::ARGB8888, nullptr));
    // The image is passed without an owner because a failed conversion deletes it; deleting it
    // again after a null result would be a double delete.
    EXPECT_EQ(nullptr, bare->convertImage(new hal::MutableImage)) << "deleted (LSan)";
    EXPECT_EQ(nullptr, bare->createPngImage(nullptr, 0));
}

// ---- The image command ----

class HalImageCommand : public ::testing::Test {
protected:
    HalImageCommand() : screen(ColourModel::ARGB8888, 120, 60) {}

    haltest::Screen screen;
};

// The image is 30 x 10 and the size asked for 100 x 25. Without sizing the image's own size
// counts; with it, an axis that is not tiled keeps the image's extent, so tiling across gives 100
// x 10 and down 30 x 25.
TEST_F(HalImageCommand, BoundsFollowSizingAndTileType) {
    auto image = argbImage(30, 10, [](int, int) { return 0xFF0000FFu; });
    struct Case {
        bool sized;
        hal::TileType tile;
        URect bounds;
    } cases[] = {{false, hal::TILE_BOTH, rect(5, 6, 30, 10)},
                 {true, hal::TILE_BOTH, rect(5, 6, 100, 25)},
                 {true, hal::TILE_ACROSS, rect(5, 6, 100, 10)},
                 {true, hal::TILE_DOWN, rect(5, 6, 30, 25)}};
    for (const Case& c : cases) {
        hal::ImageCommand command(*image, 5, 6, 100, 25, c.sized, c.tile);
        EXPECT_TRUE(command.getBounds() == c.bounds) << c.sized << " " << c.tile;
    }
    haltest::RecordingSurface surface(rect(0, 0, 80, 40));
    // A width of 0 stands for the surface's width, 80, and the height of 500 is cut to the
    // surface's 40.
    ASSERT_TRUE(hal::ImageCommand::drawImage(surface, *image, 0, 0, true, 0, 500, hal::TILE_BOTH));
    ASSERT_TRUE(hal::ImageCommand::drawImage(surface, *image, 0, 0, true, 50, 20, hal::TILE_BOTH));
    // The 50 x 20 is ignored when the image is not sized.
    ASSERT_TRUE(hal::ImageCommand::drawImage(surface, *image, 0, 0, false, 50, 20, hal::TILE_BOTH));
    EXPECT_TRUE(surface.commands[0]->getBounds() == rect(0, 0, 80, 40)) << "the surface's size";
    EXPECT_TRUE(surface.commands[1]->getBounds() == rect(0, 0, 50, 20));
    EXPECT_TRUE(surface.commands[2]->getBounds() == rect(0, 0, 30, 10));
}

// A 30-pixel-wide image sized to 100 and tiled across is drawn 4 times, the last copy cut at the
// command's bounds.
TEST_F(HalImageCommand, TiledAcrossFourTimesCutAtTheBounds) {
    // The first column of the image is red and the rest green, so counting red pixels along a row
    // counts the copies.
    auto image = argbImage(30, 10, [](int x, int) { return x == 0 ? 0xFFFF0000u : 0xFF00FF00u; });
    hal::AnySurface* surface = screen.surface(0, 0, 120, 60);
    // The bounds run from x = 5 up to 105, with copies starting at 5, 35, 65 and 95; the last
    // shows 10 of its 30 columns. The height of 0 does not matter here, as tiling across keeps the
    // image's 10 rows, 7 to 16.
    ASSERT_TRUE(hal::ImageCommand::drawImage(*surface, *image, 5, 7, true, 100, 0, hal::TILE_ACROSS));
    ASSERT_TRUE(screen.renderer->render(true));
    int starts = 0;
    for (int x = 0; x < 120; ++x) {
        if (screen.pixel(x, 10) == 0xFFFF0000u) {
            ++starts;
            EXPECT_EQ(0, (x - 5) % 30) << x;
        }
    }
    EXPECT_EQ(4, starts);
    EXPECT_EQ(0xFF00FF00u, screen.pixel(104, 10));
    EXPECT_EQ(0u, screen.pixel(105, 10)) << "not past the bounds";
    EXPECT_EQ(0xFF00FF00u, screen.pixel(6, 7));
    EXPECT_EQ(0u, screen.pixel(6, 17)) << "one row of copies";
    EXPECT_EQ(0u, screen.pixel(6, 6));
}

TEST_F(HalImageCommand, TiledBothWaysOnlyWithinTheRedrawArea) {
    // Each pixel records its own place in the image, column in green and row in blue, so a copy
    // that is shifted or cut wrongly shows in the colours.
    auto image = argbImage(7, 5, [](int x, int y) { return 0xFF000000u | uint32_t(x) << 8 | uint32_t(y); });
    hal::AnySurface* surface = screen.surface(10, 10, 100, 40);
    ASSERT_TRUE(hal::ImageCommand::drawImage(*surface, *image, 2, 3, true, 50, 22, hal::TILE_BOTH));
    ASSERT_TRUE(screen.renderer->render(true));
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 120; ++x) {
            // The surface's corner (10, 10) plus the command's (2, 3) puts the first copy at (12,
            // 13). The 50 x 22 area holds 7 whole copies and 1 column across, 4 whole copies and 2
            // rows down, so both far edges cut a copy.
            bool inside = x >= 12 && x < 62 && y >= 13 && y < 35;
            uint32_t want = inside ? 0xFF000000u | uint32_t((x - 12) % 7) << 8 | uint32_t((y - 13) % 5) : 0u;
            ASSERT_EQ(want, screen.pixel(x, y)) << x << ", " << y;
        }
    }
    // A redraw of part of it draws the same pixels there and nothing else.
    screen.context->lockOsd();
    // Paints over the finished picture with a colour it does not contain, so pixels written by the
    // next render stand out from those left alone.
    screen.context->fillRegionNoBlending(rect(0, 0, 120, 60), zaze::ColourData(0xFF101010u));
    screen.context->unlockOsd(rect(0, 0, 120, 60));
    // Covers x 30 to 38 and y 20 to 23. Rendering with false then draws just this area, where true
    // above drew the whole screen.
    screen.renderer->makeDirty(rect(30, 20, 9, 4));
    ASSERT_TRUE(screen.renderer->render(false));
    // The pattern still counts from the command's corner and not from the redrawn area's: column
    // 18 % 7 = 4 and row 7 % 5 = 2 give 0xFF000402. Restarting at the area would give 0xFF000000.
    EXPECT_EQ(0xFF000000u | uint32_t((30 - 12) % 7) << 8 | uint32_t((20 - 13) % 5), screen.pixel(30, 20));
    EXPECT_EQ(0xFF101010u, screen.pixel(29, 20));
    EXPECT_EQ(0xFF101010u, screen.pixel(39, 20));
}

// An image that is not valid, or not in the context's model (an unconverted picture), draws
// nothing; its rows would be copied at the wrong pixel size.
TEST_F(HalImageCommand, AnImageInAnotherModelOrInvalidDrawsNothing) {
    haltest::Screen clut8(ColourModel::CLUT8, 40, 20);
    auto wide = argbImage(10, 5, [](int, int) { return 0xFFFFFFFFu; });
    hal::AnySurface* surface = clut8.surface(0, 0, 40, 20);
    // Adding the command succeeds even for an image that cannot be drawn; the refusal comes when
    // it is rendered, without failing the render.
    ASSERT_TRUE(hal::ImageCommand::drawImage(*surface, *wide, 0, 0, true, 40, 20, hal::TILE_BOTH));
    hal::MutableImage invalid;
    ASSERT_TRUE(hal::ImageCommand::drawImage(*surface, invalid, 0, 0, true, 40, 20, hal::TILE_BOTH));
    // On a CLUT8 plane the erase colour is a palette index. A non-zero one tells pixels that were
    // erased from memory that merely holds zeros.
    clut8.renderer->setEraseColour(zaze::ColourData(3));
    ASSERT_TRUE(clut8.renderer->render(true));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(3u, clut8.pixel(x, y)) << x << ", " << y;
}

// Transparent images are blended onto the on-screen context: an opaque pixel replaces, a
// translucent one composites, a fully transparent one leaves what is below.
TEST_F(HalImageCommand, TransparentImagesBlend) {
    // The last pixel has white under an alpha of 0, so copying it instead of blending would leave
    // 0x00FFFFFF on the screen.
    auto image = argbImage(3, 1, [](int x, int) { return x == 0 ? 0xFFFF0000u : x == 1 ? 0x800000FFu : 0x00FFFFFFu; });
    image->setTransparent(true);
    hal::AnySurface* back = screen.surface(0, 0, 10, 10);
    back->addCommand(new hal::RectCommand(hal::Pen(zaze::ColourData(0xFF00FF00u), zaze::ColourData(0xFF00FF00u), 0, true, 0),
                                          rect(0, 0, 10, 10)));
    // Created after the green one and therefore above it, which gives the translucent pixel an
    // opaque colour to blend with.
    hal::AnySurface* front = screen.surface(0, 0, 10, 10);
    ASSERT_TRUE(hal::ImageCommand::drawImage(*front, *image, 1, 1, false, 0, 0, hal::TILE_BOTH));
    ASSERT_TRUE(screen.renderer->render(true));
    EXPECT_EQ(0xFFFF0000u, screen.pixel(1, 1));
    EXPECT_EQ(0xFF00FF00u, screen.pixel(3, 1));
    // Blue at alpha 128 over opaque green leaves 255 * 127 / 255 = 127 of the green and adds 128
    // of blue, while the alpha stays 0xFF. The tolerance of 1 allows for rounding in the blend.
    uint32_t mixed = screen.pixel(2, 1);
    EXPECT_EQ(0xFFu, mixed >> 24);
    EXPECT_NEAR(0x7F, int((mixed >> 8) & 0xFF), 1);
    EXPECT_NEAR(0x80, int(mixed & 0xFF), 1);
}

}  // namespace imagescalingtest
