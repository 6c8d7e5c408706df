// Zaze surfaces where the platform makes no surface: emulated in memory, every fill and blit done
// in software; clipping of fills and blits, palettes and their converter.
#include "hal/zaze/BlitFlags.h"
#include "hal/zaze/Factory.h"
#include "tests/support/NoPlatformOsd.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using zaze::Colour;
using zaze::ColourData;
using zaze::ColourModel;

// Exercises surfaces that live in memory and are drawn by software alone, because the OSD given to
// the factory makes none. Tests create surfaces through the fixture, draw on them and read single
// pixels back under a lock. Colours reach a surface either as raw pixel values or as a Colour that
// the surface converts to its own model. For palette surfaces that conversion and the converting
// blit both depend on the palette set at the time.
class ZazeEmulatedSurface : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(factory.initialise()); }

    zaze::Surface* make(unsigned w, unsigned h, ColourModel::Model model, const void* contents = nullptr) {
        // The vector owns the surface and the test gets a bare pointer. The pointer stays valid
        // when the vector grows, since only the owning pointers move. A creation that fails is
        // stored as null and returned as null.
        surfaces.emplace_back(factory.createSurface(w, h, model, contents));
        return surfaces.back().get();
    }
    static uint32_t pixel(zaze::Surface& s, int x, int y) {
        void* address = nullptr;
        unsigned pitch = 0;
        // The marker value is returned if the lock fails, so the caller's comparison fails instead
        // of reading through a null address.
        if (!s.lock(address, pitch)) return 0xDEADBEEF;
        uint32_t value = 0;
        const unsigned char* p = static_cast<const unsigned char*>(s.pixelAddress(x, y));
        // Bytes are put together from the highest address down, so the lowest one ends up as the
        // low byte. The bytes 33 22 11 FF read as 0xFF112233, and a CLUT8 pixel is just its one
        // index.
        for (int i = int(s.colourModel().pixelSize()) - 1; i >= 0; --i) value = value << 8 | p[i];
        s.unlock(nullptr);
        return value;
    }

    NoPlatformOsd osd;
    zaze::Factory factory{osd};
    // Declared after the factory, so the surfaces are destroyed before the factory that made them.
    std::vector<std::unique_ptr<zaze::Surface>> surfaces;
};

TEST_F(ZazeEmulatedSurface, FillsCoverTheAreaClippedToTheSurface) {
    zaze::Surface* s = make(20, 10, ColourModel::ARGB8888);
    ASSERT_NE(nullptr, s);
    EXPECT_TRUE(s->fill(ColourData(0xFF112233), nullptr, false)) << "no area: the whole surface";
    EXPECT_EQ(0xFF112233u, pixel(*s, 19, 9));
    URect outside(UPoint(30, 0), USize(5, 5));
    EXPECT_TRUE(s->fill(ColourData(0xFF445566), &outside, false)) << "outside: success, nothing drawn";
    // Of this area only x 15 to 19 and y 5 to 9 lie on the 20 by 10 surface. Pixel (14, 9), just
    // left of it, must keep the earlier fill.
    URect partly(UPoint(15, 5), USize(10, 10));
    EXPECT_TRUE(s->fill(Colour(255, 1, 2, 3), &partly, false));
    EXPECT_EQ(0xFF010203u, pixel(*s, 19, 9));
    EXPECT_EQ(0xFF112233u, pixel(*s, 14, 9));

    zaze::Surface* palette = make(8, 8, ColourModel::CLUT8);
    EXPECT_TRUE(palette->fill(ColourData(5), nullptr, false));
    EXPECT_EQ(5u, pixel(*palette, 7, 7));
    EXPECT_FALSE(palette->fill(ColourData(5), nullptr, true)) << "no software blend of palette pixels";
}

TEST_F(ZazeEmulatedSurface, BlitsCopyOnlyWhatLiesOnTheDestinationFromTheMatchingSource) {
    std::vector<uint32_t> pattern(16);
    // Each pixel carries its own index, row * 4 + column, so a value read back tells which source
    // pixel it came from.
    for (int i = 0; i < 16; ++i) pattern[i] = 0xFF000000u | uint32_t(i);
    zaze::Surface* source = make(4, 4, ColourModel::ARGB8888, pattern.data());
    zaze::Surface* destination = make(6, 6, ColourModel::ARGB8888);
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(0xFF00000Fu, pixel(*source, 3, 3)) << "contents copied in";
    // At (-1, 4): only source columns 1-3 of rows 0-1 land, at columns 0-2 of rows 4-5.
    ASSERT_TRUE(destination->blit(*source, UPoint(-1, 4), zaze::BLIT_COPY, nullptr, nullptr, 255, zaze::ROTATION_NONE));
    // Destination (0, 4) shows source (1, 0), index 1, and destination (2, 5) shows source (3, 1),
    // index 7. The pixels around them keep the 0 of a surface made without contents.
    EXPECT_EQ(0xFF000001u, pixel(*destination, 0, 4));
    EXPECT_EQ(0xFF000007u, pixel(*destination, 2, 5));
    EXPECT_EQ(0u, pixel(*destination, 3, 4));
    EXPECT_EQ(0u, pixel(*destination, 0, 3));

    // The area picks the lower right quarter of the source. Its first pixel is (2, 2), index 10 or
    // 0xA, and it lands at the destination's origin.
    URect area(UPoint(2, 2), USize(2, 2));
    ASSERT_TRUE(destination->blit(pattern.data(), USize(4, 4), UPoint(0, 0), &area)) << "raw pixels";
    EXPECT_EQ(0xFF00000Au, pixel(*destination, 0, 0));
    EXPECT_EQ(0xFF00000Fu, pixel(*destination, 1, 1));
    EXPECT_FALSE(destination->blit(*source, UPoint(0, 0), zaze::BLIT_BLEND_ALPHA, nullptr, nullptr, 128, zaze::ROTATION_NONE))
        << "no software blend blit";
}

TEST_F(ZazeEmulatedSurface, PaletteSourcesConvertThroughTheSourcePalette) {
    const uint8_t indexes[4] = {1, 2, 2, 1};
    zaze::Surface* source = make(2, 2, ColourModel::CLUT8, indexes);
    zaze::Surface* destination = make(2, 2, ColourModel::ARGB8888);
    // Without a palette the indexes have no colours, so the conversion fails instead of drawing
    // something arbitrary.
    EXPECT_FALSE(destination->blit(*source, UPoint(0, 0), zaze::BLIT_CONVERT_CLUT8, nullptr, nullptr, 255, zaze::ROTATION_NONE))
        << "no palette";
    Colour palette[256];
    palette[1] = Colour(255, 9, 8, 7);
    palette[2] = Colour(64, 1, 2, 3);
    ASSERT_TRUE(source->setPalette(palette));
    EXPECT_EQ(2u, source->colourData(Colour(64, 1, 2, 3)).value());
    ASSERT_TRUE(destination->blit(*source, UPoint(0, 0), zaze::BLIT_CONVERT_CLUT8, nullptr, nullptr, 255, zaze::ROTATION_NONE));
    EXPECT_EQ(0xFF090807u, pixel(*destination, 0, 0));
    // The entry's alpha of 64 arrives as 0x40: the conversion stores the palette colour as it is
    // and does not blend it with the destination.
    EXPECT_EQ(0x40010203u, pixel(*destination, 1, 0));
}

// Dropping the palette frees the copy: the converter must not go on reading it (ASan reports a
// read of the freed copy).
TEST_F(ZazeEmulatedSurface, DroppedPaletteIsNoLongerReadByTheConverter) {
    zaze::Surface* s = make(2, 2, ColourModel::CLUT8);
    Colour palette[256];
    palette[3] = Colour(255, 200, 100, 50);
    ASSERT_TRUE(s->setPalette(palette));
    EXPECT_EQ(3u, s->colourData(Colour(255, 200, 100, 50)).value());
    // Dropping the palette returns false although it takes effect, as the null palette afterwards
    // shows. The return value therefore says whether the surface now has a palette.
    EXPECT_FALSE(s->setPalette(nullptr));
    EXPECT_EQ(nullptr, s->palette());
    // The same lookup gave 3 before the drop, so a 0 here shows that the converter has let go of
    // the old entries.
    EXPECT_EQ(0u, s->colourData(Colour(255, 200, 100, 50)).value()) << "no palette: the converter gives 0";
    zaze::Surface* destination = make(2, 2, ColourModel::ARGB8888);
    EXPECT_FALSE(destination->blit(*s, UPoint(0, 0), zaze::BLIT_CONVERT_CLUT8, nullptr, nullptr, 255, zaze::ROTATION_NONE));
    ASSERT_TRUE(s->setPalette(palette)) << "a palette can be given again";
    EXPECT_EQ(3u, s->colourData(Colour(255, 200, 100, 50)).value());
}

TEST_F(ZazeEmulatedSurface, PixelAddressesOnlyWhileLockedAndOnTheSurface) {
    zaze::Surface* s = make(3, 3, ColourModel::ARGB4444);
    EXPECT_EQ(nullptr, s->pixelAddress(0, 0));
    void* address = nullptr;
    unsigned pitch = 0;
    ASSERT_TRUE(s->lock(address, pitch));
    // Three pixels of 2 bytes make a pitch of 6, so pixel (2, 1) lies 1 * 6 + 2 * 2 = 10 bytes
    // from the start.
    EXPECT_EQ(6u, pitch);
    EXPECT_EQ(static_cast<unsigned char*>(address) + 6 + 4, s->pixelAddress(2, 1));
    EXPECT_EQ(nullptr, s->pixelAddress(3, 0));
    EXPECT_EQ(nullptr, s->pixelAddress(0, -1));
    s->unlock(nullptr);
    EXPECT_EQ(nullptr, s->pixelAddress(0, 0));
    EXPECT_EQ(nullptr, factory.createSurface(0, 5, ColourModel::ARGB8888, nullptr)) << "empty size";
    // 70000 * 70000 * 4 is 19.6 thousand million bytes, far beyond a 32-bit int, so creation must
    // give null rather than a buffer of a wrapped size.
    EXPECT_EQ(nullptr, factory.createSurface(70000, 70000, ColourModel::ARGB8888, nullptr)) << "byte count beyond an int";
}

}  // namespace
