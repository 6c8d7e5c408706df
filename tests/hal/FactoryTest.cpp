// The graphics factory of a display client and the pixel buffers beneath its draw contexts.
#include "hal/OffScreenPixelBuffer.h"
#include "hal/OsdPixelBuffer.h"
#include "tests/hal/HalTestSupport.h"

#include <gtest/gtest.h>

namespace {

using haltest::rect;
using zaze::ColourModel;

// The factory itself is still made; the caller finds out from the null colour API and from each
// null result.
TEST(HalFactory, WithoutAPaletteInterfaceNothingThatDrawsIsMade) {
    std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(720, 576), ColourModel::ARGB8888, nullptr));
    ASSERT_NE(nullptr, factory);
    MemoryBlit blit(720, 576, 4);
    EXPECT_EQ(nullptr, factory->getColourAPI());
    EXPECT_EQ(nullptr, factory->createOnScreenDrawContext(blit, true));
    EXPECT_EQ(nullptr, factory->createOffScreenDrawContext(10, 10));
    // A working context from another factory is passed in, so the null renderer comes from this
    // factory's lack of a palette and not from a bad argument.
    haltest::Screen screen;
    EXPECT_EQ(nullptr, factory->createRenderer("ui", *screen.context));
}

TEST(HalFactory, EachModelGetsItsColourAPIAndContextsOfTheRightSizes) {
    TestPaletteAPI palette;
    // One filled palette serves all three cases and is declared outside the loop, so it outlives
    // the factories that are given its address.
    std::vector<zaze::Colour> colours = TestPaletteAPI::standardPalette({});
    palette.setPalette(colours.data(), 256);
    struct Case {
        ColourModel::Model model;
        int pixelSize;
    } cases[] = {{ColourModel::CLUT8, 1}, {ColourModel::ARGB4444, 2}, {ColourModel::ARGB8888, 4}};
    for (const Case& c : cases) {
        std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(720, 576), c.model, &palette));
        ASSERT_NE(nullptr, factory->getColourAPI());
        EXPECT_EQ(c.model, factory->getColourAPI()->colourModel().model());
        EXPECT_EQ(c.pixelSize, factory->getColourAPI()->pixelSize());
        // The memory behind the screen must have the same bytes per pixel as the colour model.
        MemoryBlit blit(720, 576, c.pixelSize);
        std::unique_ptr<hal::AnyDrawContext> onScreen(factory->createOnScreenDrawContext(blit, true));
        ASSERT_NE(nullptr, onScreen);
        EXPECT_EQ(720, onScreen->getWidth());
        EXPECT_EQ(576, onScreen->getHeight());
        std::unique_ptr<hal::AnyDrawContext> offScreen(factory->createOffScreenDrawContext(100, 50));
        ASSERT_NE(nullptr, offScreen);
        EXPECT_EQ(100, offScreen->getWidth());
        EXPECT_EQ(50, offScreen->getHeight());
        // An off-screen context reports its own 100 x 50 as its size but keeps the screen's 720 x
        // 576 as the full-screen size.
        EXPECT_EQ(720, offScreen->getFullScreenWidth());
        EXPECT_EQ(576, offScreen->getFullScreenHeight());
        ASSERT_TRUE(offScreen->lockOsd());
        offScreen->fillRegion(rect(0, 0, 100, 50), factory->getColourAPI()->fromDirectColour(zaze::Colour(255, 1, 2, 3)), false);
        offScreen->unlockOsd(rect(0, 0, 100, 50));
        std::unique_ptr<hal::AnyRenderer> renderer(factory->createRenderer("ui", *onScreen));
        ASSERT_NE(nullptr, renderer);
        // Surfaces come back as raw pointers and are handed to the renderer below; the test does
        // not delete them. next() is checked before the insertion, while the surface is in no
        // list.
        hal::AnySurface* surface = factory->createSurface(*renderer, 10, 20, 30, 40);
        EXPECT_FALSE(surface->isEnabled()) << "made disabled";
        EXPECT_EQ(nullptr, surface->next());
        EXPECT_TRUE(surface->getBounds() == rect(10, 20, 30, 40));
        EXPECT_TRUE(renderer->insertOnTopOfDisplay(*surface));
        hal::AnySurface* video = factory->createVideoSurface(*renderer, 0, 0, 5, 5);
        EXPECT_TRUE(renderer->insertOnTopOfDisplay(*video));
    }
}

// An off-screen size whose byte count does not fit an int is refused rather than multiplied
// into a wrong, small allocation.
TEST(HalFactory, OffScreenContextsBeyondAnIntOfBytesAreRefused) {
    haltest::Screen screen;
    struct Case {
        // At 4 bytes a pixel, 40000 x 13500 is 2,160,000,000 bytes, just above the largest int of
        // 2,147,483,647, though its pixel count would fit. Zero and negative sides are refused as
        // well.
        int width, height;
    } cases[] = {{70000, 70000}, {2147483647, 2}, {0, 10}, {-5, 10}, {40000, 13500}};
    for (const Case& c : cases)
        EXPECT_EQ(nullptr, screen.factory->createOffScreenDrawContext(c.width, c.height)) << c.width << "x" << c.height;
    // A constructor cannot return null, so a refused size gives a buffer without pixels. It can
    // still be locked, but has no addresses to give until a resize succeeds.
    hal::OffScreenPixelBuffer buffer(70000, 70000, 4);
    EXPECT_FALSE(buffer.hasPixels());
    ASSERT_TRUE(buffer.lockBuffer());
    int pitch = 0;
    EXPECT_EQ(nullptr, buffer.getBuffer(0, 0, &pitch));
    EXPECT_FALSE(buffer.resize(50000, 50000));
    EXPECT_TRUE(buffer.resize(20, 10));
    // (19, 9) is the last pixel of the new size; a row is 20 x 4 = 80 bytes.
    EXPECT_NE(nullptr, buffer.getBuffer(19, 9, &pitch));
    EXPECT_EQ(80, pitch);
}

TEST(HalPixelBuffers, OffScreenBufferGivesAddressesOnlyWhileLocked) {
    hal::OffScreenPixelBuffer buffer(10, 5, 2);
    int pitch = 0;
    EXPECT_EQ(nullptr, buffer.getBuffer(0, 0, &pitch));
    EXPECT_FALSE(buffer.resize(20, 20)) << "not locked";
    ASSERT_TRUE(buffer.lockBuffer());
    // Locks are not counted: the one unlockBuffer() at the end closes the buffer although it was
    // locked twice.
    EXPECT_TRUE(buffer.lockBuffer()) << "a second lock too";
    unsigned char* first = buffer.getBuffer(0, 0, &pitch);
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(20, pitch);
    // 3 pixels of 2 bytes plus 4 rows of 20 bytes, which is 86 bytes from the start.
    EXPECT_EQ(first + 2 * 3 + 20 * 4, buffer.getBuffer(3, 4, &pitch));
    EXPECT_EQ(nullptr, buffer.getBuffer(0, 0, nullptr));
    // The buffer is locked here, so the refusal is due to the zero width.
    EXPECT_FALSE(buffer.resize(0, 5));
    buffer.unlockBuffer(rect(0, 0, 1, 1));
    EXPECT_EQ(nullptr, buffer.getBuffer(0, 0, &pitch));
}

TEST(HalPixelBuffers, OsdBufferLocksOnceAndPassesTheDirtyRectangleOn) {
    MemoryBlit blit(16, 8, 4);
    hal::OsdPixelBuffer buffer(blit, 4);
    int pitch = 0;
    EXPECT_EQ(nullptr, buffer.getBuffer(0, 0, &pitch));
    ASSERT_TRUE(buffer.lockBuffer());
    EXPECT_FALSE(buffer.lockBuffer()) << "locks do not nest";
    // The address lies in the blit's own memory, with no copy between: 2 pixels of 4 bytes plus
    // one row of 16 x 4 = 64.
    EXPECT_EQ(blit.pixels().data() + 4 * 2 + 64 * 1, buffer.getBuffer(2, 1, &pitch));
    EXPECT_EQ(64, pitch);
    // Refused although locked: the size belongs to the screen.
    EXPECT_FALSE(buffer.resize(8, 8));
    buffer.unlockBuffer(rect(1, 2, 3, 4));
    EXPECT_TRUE(blit.lastDirty() == rect(1, 2, 3, 4));
    EXPECT_EQ(nullptr, buffer.getBuffer(0, 0, &pitch));

    haltest::Screen screen;
    // The attempt has a lasting effect. The width drops to 0, so the full fill below is cut to
    // nothing and the pixel stays 0, while locking still works.
    EXPECT_FALSE(screen.context->resize(10, 10)) << "the on-screen context cannot be resized";
    EXPECT_EQ(0, screen.context->getWidth()) << "and is left with no drawable area";
    ASSERT_TRUE(screen.context->lockOsd());
    screen.context->fillRegion(rect(0, 0, 64, 48), screen.colour(1, 2, 3), false);
    screen.context->unlockOsd(rect(0, 0, 64, 48));
    EXPECT_EQ(0u, screen.pixel(0, 0));
}

}  // namespace
