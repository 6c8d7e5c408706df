// Zaze on the porting layer's OSD planes: fills and copies go to the platform's 2D engine, palette
// conversions (which the platform refuses) are done by zaze, and a surface emulated in memory,
// where zaze does everything in software, ends up with the same pixels.
#include "hal/zaze/BlitFlags.h"
#include "hal/zaze/Factory.h"
#include "porting/media/zaz_global_handles.h"
#include "tests/support/NoPlatformOsd.h"
#include "tests/support/OsdTestScreen.h"
#include "tests/support/PortingLayerOsd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using zaze::Colour;
using zaze::ColourData;
using zaze::ColourModel;

// Draws the same picture through two factories, one over the porting layer's OSD and one over an
// OSD that offers no platform surfaces, and compares the pixels. The engine's counters tell who
// did the work: they rise for fills and copies on an ARGB8888 plane and stand still for palette
// conversions and palette fills. The OSD test screen is started before the factories are
// initialised and stopped after each test. The drawing helpers take the factory and the target, so
// both routes get identical calls.
class ZazePlaneSurface : public ::testing::Test {
protected:
    void SetUp() override {
        osdscreen::start();
        ASSERT_TRUE(platform.initialise());
        ASSERT_TRUE(software.initialise());
    }
    void TearDown() override { osdscreen::stop(); }

    // The same work on a surface: a fill of the whole, a fill of a rectangle, a copy from an
    // off-screen surface and a conversion from a palette surface.
    static void draw(zaze::Factory& factory, zaze::Surface& target, const std::vector<uint32_t>& pattern) {
        // The fill of the whole surface comes first because the later steps draw over it. The
        // fatal assertions only leave this helper; the calling test goes on after a failure.
        ASSERT_TRUE(target.fill(ColourData(0xFF203040), nullptr, false));
        URect box(UPoint(100, 50), USize(300, 200));
        ASSERT_TRUE(target.fill(ColourData(0xFFE0C0A0), &box, false));
        std::unique_ptr<zaze::Surface> offScreen(factory.createSurface(64, 32, ColourModel::ARGB8888, pattern.data()));
        ASSERT_NE(nullptr, offScreen);
        // The copy covers x 350 to 413 and y 230 to 261, while the box ends at x 399 and y 249. It
        // therefore overlaps the box's corner and lies over both fills.
        ASSERT_TRUE(target.blit(*offScreen, UPoint(350, 230), zaze::BLIT_COPY, nullptr, nullptr, 255, zaze::ROTATION_NONE));
    }
    static void convert(zaze::Factory& factory, zaze::Surface& target) {
        std::vector<uint8_t> indexes(40 * 30);
        // The indexes run on across rows, and as 40 is not a multiple of 7 each row starts at a
        // different index. A row read from the wrong offset would show up in the comparison.
        for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = uint8_t(i % 7);
        std::unique_ptr<zaze::Surface> paletted(factory.createSurface(40, 30, ColourModel::CLUT8, indexes.data()));
        ASSERT_NE(nullptr, paletted);
        Colour palette[256];
        for (int i = 0; i < 7; ++i) palette[i] = Colour(255, uint8_t(i * 30), uint8_t(200 - i * 20), uint8_t(i * 9));
        // The palette belongs to the source surface and has to be set before the converting blit,
        // which turns each index into a colour through it.
        ASSERT_TRUE(paletted->setPalette(palette));
        ASSERT_TRUE(target.blit(*paletted, UPoint(600, 400), zaze::BLIT_CONVERT_CLUT8, nullptr, nullptr, 255, zaze::ROTATION_NONE));
    }
    static std::vector<uint8_t> pixels(zaze::Surface& s) {
        void* address = nullptr;
        unsigned pitch = 0;
        std::vector<uint8_t> copy;
        // A failed lock gives an empty vector, which callers have to rule out by checking the
        // size.
        if (!s.lock(address, pitch)) return copy;
        size_t row = size_t(s.width()) * s.colourModel().pixelSize();
        for (unsigned y = 0; y < s.height(); ++y) {
            // Rows are found by the pitch but copied by their visible width, so padding at the end
            // of a row never enters the comparison of two surfaces with different pitches.
            const uint8_t* p = static_cast<const uint8_t*>(address) + size_t(y) * pitch;
            copy.insert(copy.end(), p, p + row);
        }
        s.unlock(nullptr);
        return copy;
    }

    PortingLayerOsd osd;
    NoPlatformOsd none;
    // Members are built in the order of declaration, so the OSD objects have to stay above the
    // factories that are constructed from them.
    zaze::Factory platform{osd};
    zaze::Factory software{none};
};

TEST_F(ZazePlaneSurface, EngineFillsAndCopiesZazeConvertsAndSoftwareGivesTheSamePixels) {
    ZAZ_OsdPlaneHandle plane = ZAZ_OsdPlaneOpen(0, 1280, 720, ZAZ_OSD_ARGB8888);
    ASSERT_NE(nullptr, plane);
    std::unique_ptr<zaze::Surface> onPlane(platform.createSurface(ZAZ_OsdPlaneGetSurface(plane), 1280, 720, ColourModel::ARGB8888));
    std::unique_ptr<zaze::Surface> emulated(software.createSurface(1280, 720, ColourModel::ARGB8888, nullptr));
    ASSERT_NE(nullptr, onPlane);
    ASSERT_NE(nullptr, emulated);
    std::vector<uint32_t> pattern(64 * 32);
    // The multiplication scatters the values so that neighbouring pixels differ, and the or forces
    // alpha to 255: index 1 gives 0xFF9E3779.
    for (size_t i = 0; i < pattern.size(); ++i) pattern[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);

    Graphics2D* engine = get_graphics2d_handle();
    // The counters are compared as differences, since the engine may have worked before this
    // point.
    Graphics2D::Counters before = engine->counters();
    draw(platform, *onPlane, pattern);
    Graphics2D::Counters drawn = engine->counters();
    EXPECT_EQ(2u, drawn.porterDuffFills - before.porterDuffFills) << "both fills on the engine";
    EXPECT_GE(drawn.porterDuffBlits - before.porterDuffBlits, 1u) << "the copy on the engine";
    convert(platform, *onPlane);
    Graphics2D::Counters converted = engine->counters();
    EXPECT_EQ(drawn.porterDuffFills, converted.porterDuffFills);
    EXPECT_EQ(drawn.porterDuffBlits, converted.porterDuffBlits) << "the conversion left to zaze";
    EXPECT_EQ(drawn.blits, converted.blits);

    draw(software, *emulated, pattern);
    convert(software, *emulated);
    EXPECT_EQ(drawn.porterDuffFills, engine->counters().porterDuffFills) << "nothing of the emulated surface on the engine";
    std::vector<uint8_t> a = pixels(*onPlane), b = pixels(*emulated);
    // The size check has to come before the comparison: two failed locks would give two empty
    // vectors, which compare equal.
    ASSERT_EQ(size_t(1280 * 720 * 4), a.size());
    EXPECT_TRUE(a == b);
    uint32_t converted0 = 0;
    // The conversion was placed at (600, 400), where index 0 lies. Its palette entry is (255, 0,
    // 200, 0), which reads back as 0xFF00C800.
    std::memcpy(&converted0, &a[(400 * 1280 + 600) * 4], 4);
    EXPECT_EQ(0xFF00C800u, converted0) << "palette entry 0";
    ZAZ_OsdPlaneClose(plane);
}

TEST_F(ZazePlaneSurface, PalettePlaneFillsAreRefusedByThePlatformAndDoneByZaze) {
    ZAZ_OsdPlaneHandle plane = ZAZ_OsdPlaneOpen(0, 720, 576, ZAZ_OSD_CLUT8);
    ASSERT_NE(nullptr, plane);
    std::unique_ptr<zaze::Surface> onPlane(platform.createSurface(ZAZ_OsdPlaneGetSurface(plane), 720, 576, ColourModel::CLUT8));
    ASSERT_NE(nullptr, onPlane);
    Colour palette[256];
    palette[9] = Colour(255, 90, 80, 70);
    ASSERT_TRUE(onPlane->setPalette(palette));
    // The entry (255, 90, 80, 70) is 0xFF5A5046 in the plane's own palette, as 90, 80 and 70 are
    // 0x5A, 0x50 and 0x46.
    EXPECT_EQ(0x005A5046u | 0xFF000000u, plane->convertedPalette[9]) << "the palette reached the plane";
    unsigned fills = get_graphics2d_handle()->counters().porterDuffFills;
    URect box(UPoint(10, 20), USize(30, 40));
    ASSERT_TRUE(onPlane->fill(ColourData(9), &box, false));
    EXPECT_EQ(fills, get_graphics2d_handle()->counters().porterDuffFills);
    std::vector<uint8_t> p = pixels(*onPlane);
    ASSERT_EQ(size_t(720 * 576), p.size());
    // The box covers x 10 to 39 and y 20 to 59. The checks take its first pixel, its last pixel
    // and the one just below the last, which must still be 0.
    EXPECT_EQ(9, p[20 * 720 + 10]);
    EXPECT_EQ(9, p[59 * 720 + 39]);
    EXPECT_EQ(0, p[60 * 720 + 39]);
    EXPECT_FALSE(onPlane->fill(ColourData(9), &box, true)) << "no blend of palette pixels anywhere";
    ZAZ_OsdPlaneClose(plane);
}

}  // namespace
