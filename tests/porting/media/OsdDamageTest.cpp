// The OSD composes again only the rectangle a plane shows anew (with what the planes' surfaces
// changed since), widened to the whole of a scaled plane it meets; both displays then show
// exactly what a full composition of the same planes shows, through flips taken at once,
// deferred ones, several changes between two vertical syncs and surface fills of another thread.
#include "tests/porting/media/OsdTestSupport.h"

#include "platform/chip/DisplayScreen.h"

#include <thread>
#include <vector>

namespace {

using osdtest::OsdFixture;

class OsdDamage : public OsdFixture {
protected:
    // Writes a rectangle of an ARGB8888 plane through its surface lock, telling the rectangle.
    static void damagePaint(ZAZ_OsdPlaneHandle plane, const ZAZ_OsdRect& rect, uint32_t seed) {
        ZAZ_OsdSurfaceHandle* surface = ZAZ_OsdPlaneGetSurface(plane);
        ZAZ_OsdSurfaceMemory* memory = ZAZ_OsdSurfaceLock(surface);
        ASSERT_NE(nullptr, memory);
        // Only the part on the plane is written; the rectangle told may reach past it.
        for (unsigned y = 0; y < rect.height && rect.y + y < plane->height; ++y) {
            uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(memory->address) + size_t(rect.y + y) * memory->pitch);
            for (unsigned x = 0; x < rect.width && rect.x + x < plane->width; ++x)
                row[rect.x + x] = (seed * 2654435761u) ^ ((x * 37 + y * 11) * 0x01010101u);
        }
        ZAZ_OsdSurfaceUnlock(surface, &rect);
    }

    static std::vector<uint32_t> damageScreen(unsigned index) {
        settle();
        DisplayScreen screen;
        EXPECT_TRUE(screen.compose(index));
        std::vector<uint32_t> pixels;
        for (unsigned y = 0; y < screen.height(); ++y)
            for (unsigned x = 0; x < screen.width(); ++x) pixels.push_back(screen.pixel(x, y));
        return pixels;
    }

    // Both screens now, then after a full composition of the same planes: the same.
    static void damageExpectFullComposition(ZAZ_OsdPlaneHandle plane, const char* what) {
        std::vector<uint32_t> main = damageScreen(0), second = damageScreen(1);
        ASSERT_EQ(1, ZAZ_OsdUpdate(plane, nullptr));
        EXPECT_TRUE(main == damageScreen(0)) << what << ": the main display";
        EXPECT_TRUE(second == damageScreen(1)) << what << ": the second display";
    }
};

TEST_F(OsdDamage, ChangedRectanglesAloneAreComposedAndTheScreensMatchAFullComposition) {
    // Front: a full-screen plane of mixed alphas; middle: 400 x 300 unscaled at (100, 60); back:
    // 320 x 240 scaled into (800, 400, 480, 320).
    ZAZ_OsdPlaneHandle front = open(0), middle = open(1, ZAZ_OSD_ARGB8888, 400, 300), back = open(2, ZAZ_OSD_ARGB8888, 320, 240);
    ASSERT_NE(nullptr, back);
    paint(front, [](unsigned x, unsigned y) { return ((x + 2 * y) & 0xFF) << 24 | (x & 0xFF) << 16 | (y & 0xFF); });
    paint(middle, [](unsigned x, unsigned y) { return 0xC0000000u | ((x ^ y) & 0xFF) << 8; });
    paint(back, [](unsigned x, unsigned y) { return 0xFF000000u | (x * 3 & 0xFF) << 16 | (y * 5 & 0xFF); });
    ZAZ_DisplayWindow middleFrom = {0, 0, 400, 300}, middleTo = {100, 60, 400, 300};
    ZAZ_DisplayWindow backFrom = {0, 0, 320, 240}, backTo = {800, 400, 480, 320};
    ASSERT_EQ(0, ZAZ_OsdPlanePosition(middle, &middleFrom, &middleTo));
    ASSERT_EQ(0, ZAZ_OsdPlanePosition(back, &backFrom, &backTo));
    ZAZ_OsdPlaneToBack(back);
    for (ZAZ_OsdPlaneHandle plane : {front, middle, back}) ZAZ_OsdPlaneSetVisible(plane, 1);
    damageExpectFullComposition(front, "start");

    struct Case {
        const char* what;
        ZAZ_OsdPlaneHandle plane;
        ZAZ_OsdRect rect;
        uint64_t composed;  // pixels of the frame drawn again
    } cases[] = {
        {"40 x 40 of the front plane", front, {600, 20, 40, 40}, 1600},
        {"the front plane over the middle one", front, {480, 340, 40, 40}, 1600},
        {"the middle plane, moved into the frame", middle, {10, 10, 40, 40}, 1600},
        {"past the middle plane's edge: its part", middle, {390, 290, 40, 40}, 100},
        {"over the scaled plane: all of it", front, {790, 390, 40, 40}, 490ull * 330},
        {"the scaled plane itself", back, {0, 0, 8, 8}, 480ull * 320},
    };
    uint32_t seed = 1;
    for (const Case& c : cases) {
        damagePaint(c.plane, c.rect, ++seed);
        uint64_t before = zaz_osd_counters().composedPixels;
        ASSERT_EQ(1, ZAZ_OsdUpdate(c.plane, &c.rect));
        EXPECT_EQ(c.composed, zaz_osd_counters().composedPixels - before) << c.what;
        damageExpectFullComposition(front, c.what);
    }

    // Changes between two vertical syncs: the first flips, the next ones wait (the display has
    // not taken the buffer yet), the manual flip task or the next sync shows them.
    for (unsigned round = 0; round < 6; ++round) {
        ZAZ_OsdRect rect = {static_cast<int32_t>(50 + 130 * round), static_cast<int32_t>(30 + 50 * round), 40, 40};
        damagePaint(front, rect, ++seed);
        ASSERT_EQ(1, ZAZ_OsdUpdate(front, &rect));
        if (round % 3 == 2) settle();
    }
    damageExpectFullComposition(front, "changes between syncs");

    // A change of the surface not asked to be shown is composed with the next one that is.
    ZAZ_OsdRect unasked = {1000, 100, 40, 40}, asked = {20, 300, 40, 40};
    damagePaint(front, unasked, ++seed);
    damagePaint(front, asked, ++seed);
    uint64_t before = zaz_osd_counters().composedPixels;
    ASSERT_EQ(1, ZAZ_OsdUpdate(front, &asked));
    EXPECT_EQ(1020ull * 240, zaz_osd_counters().composedPixels - before) << "the bounds of both";
    damageExpectFullComposition(front, "a change not asked to be shown");
}

TEST_F(OsdDamage, FillsOfAnotherThreadDuringCompositionsAreAllShownByTheNextUpdate) {
    ZAZ_OsdPlaneHandle plane = open(0);
    paint(plane, [](unsigned x, unsigned y) { return 0xFF000000u | (x & 0xFF) << 8 | (y & 0xFF); });
    ZAZ_OsdPlaneSetVisible(plane, 1);
    settle();
    // Surface fills take no OSD lock: they mark what they changed while compositions run.
    std::thread filler([plane] {
        ZAZ_OsdSurfaceHandle* surface = ZAZ_OsdPlaneGetSurface(plane);
        for (unsigned i = 0; i < 150; ++i) {
            uint32_t colour = 0xFF000000u | (i * 0x010203u);
            ZAZ_OsdRect rect = {static_cast<int32_t>((i * 83) % 1200), static_cast<int32_t>((i * 47) % 660), 30, 30};
            ZAZ_OsdSurfaceFillRect(surface, &colour, &rect, 0);
        }
    });
    for (unsigned i = 0; i < 150; ++i) {
        ZAZ_OsdRect rect = {static_cast<int32_t>((i * 31) % 1240), 690, 8, 8};
        ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &rect));
    }
    filler.join();
    ZAZ_OsdRect corner = {0, 0, 1, 1};
    ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &corner));
    damageExpectFullComposition(plane, "fills beside compositions");
}

}  // namespace
