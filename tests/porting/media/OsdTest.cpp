// The OSD planes over the simulated chip: plane modes and purposes, composition back to front into
// the triple-buffered frame buffer with its flips and the manual flip task, positions, palettes,
// empty planes, the BMP grab, and the screen as PIL reads it against PIL's own composition. The
// mends: pixel writes clipped to the plane, hiding and closing recompose, no drawing without the
// OSD lock, and the nested refresh under the caller's lock.
#include "tests/porting/media/OsdTestSupport.h"

#include "platform/chip/DisplayScreen.h"
#include "porting/media/zaz_osd_screen.h"
#include "tests/support/TempRoot.h"
#include "porting/system/zaz_vcp.h"

#include <png.h>

#include <cstring>
#include <thread>
#include <vector>

namespace {

using osdtest::OsdFixture;
using osdtest::pilCheck;

class Osd : public OsdFixture {};

uint32_t pixelOf(Surface* s, unsigned x, unsigned y) { return s->readPixel(x, y); }

TEST_F(Osd, PlanesByPurposeAndTheLimitOfFive) {
    ZAZ_OsdCapability capability;
    ASSERT_EQ(1, ZAZ_OsdGetCapability(&capability));
    ASSERT_EQ(4u, capability.modes);
    EXPECT_EQ(28u, capability.planes[2].purpose);
    for (unsigned i = 0; i < 4; ++i) ASSERT_NE(nullptr, open(i));
    ZAZ_OsdPlaneHandle plane2 = &osd_module().planes[2];
    EXPECT_EQ(plane2, ZAZ_OsdGetPlaneByPurpose(8));
    EXPECT_EQ(plane2, ZAZ_OsdGetPlaneByPurpose(16));
    EXPECT_EQ(nullptr, ZAZ_OsdGetPlaneByPurpose(64));
    EXPECT_EQ(&osd_module().planes[3], ZAZ_OsdGetPlaneByPurpose(32));

    struct Case {
        const char* what;
        unsigned index;
    } refused[] = {{"index 5", 5}, {"an index already open", 1}};
    for (const Case& c : refused) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(nullptr, open(c.index)) << c.what;
        EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("No plane available!")) << c.what;
    }
    ASSERT_NE(nullptr, open(4));
    testing::internal::CaptureStdout();
    ZAZ_OsdPlaneClose(&osd_module().planes[0]);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, open(0));
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, open(0));  // a sixth plane
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("No plane available!"));
}

TEST_F(Osd, NothingVisibleOrNothingToShowComposesNothing) {
    ZAZ_OsdPlaneHandle a = open(0), b = open(1);
    ZAZ_OsdPlaneSetVisible(b, 1);  // visible but empty
    settle();
    ZazOsdCounters before = zaz_osd_counters();
    EXPECT_EQ(1, ZAZ_OsdUpdate(a, nullptr));  // hidden
    EXPECT_EQ(1, ZAZ_OsdUpdate(b, nullptr));  // empty
    ZazOsdCounters after = zaz_osd_counters();
    EXPECT_EQ(before.compositions, after.compositions);
    EXPECT_EQ(before.flips, after.flips);
}

TEST_F(Osd, BackgroundFillOnlyWhenTheBackPlaneLeavesPartOfTheFrame) {
    struct Case {
        ZAZ_DisplayWindow destination;
        unsigned fills;
    } cases[] = {{{0, 0, 1280, 720}, 0}, {{100, 0, 1180, 720}, 1}};
    ZAZ_OsdPlaneHandle plane = open(0);
    paint(plane, [](unsigned, unsigned) { return 0xFF336699u; });
    ZAZ_OsdPlaneSetVisible(plane, 1);
    for (const Case& c : cases) {
        ZAZ_DisplayWindow source = {0, 0, 1280, 720};
        ZAZ_OsdPlanePosition(plane, &source, &c.destination);
        settle();
        unsigned fills = get_graphics2d_handle()->counters().fills;
        ZAZ_OsdRect changed = {0, 0, 1, 1};
        ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &changed));
        EXPECT_EQ(c.fills, get_graphics2d_handle()->counters().fills - fills) << c.destination.x;
        Surface* shown = screen();
        EXPECT_EQ(c.destination.x == 0 ? 0xFF336699u : 0u, pixelOf(shown, 50, 10));
        EXPECT_EQ(0xFF336699u, pixelOf(shown, 1279, 719));
    }
}

TEST_F(Osd, TransparentFillEmptiesEveryPlaneButTheUserInterfaceAfterOneMoreComposition) {
    struct Case {
        unsigned index;  // 0 the UI plane (purpose 1), 1 MHEG
        int emptyAfter;
    } cases[] = {{0, 0}, {1, 1}};
    for (const Case& c : cases) {
        ZAZ_OsdPlaneHandle plane = open(c.index);
        paint(plane, [](unsigned, unsigned) { return 0xFF00FF00u; });
        ZAZ_OsdPlaneSetVisible(plane, 1);
        settle();
        uint32_t clear = 0x00000000;
        ASSERT_EQ(1, ZAZ_OsdSurfaceFillRect(ZAZ_OsdPlaneGetSurface(plane), &clear, nullptr, 0));
        EXPECT_EQ(c.index == 1 ? 1 : 0, plane->becomesEmpty.load());
        unsigned compositions = zaz_osd_counters().compositions;
        ASSERT_EQ(1, ZAZ_OsdUpdate(plane, nullptr));
        EXPECT_EQ(compositions + 1, zaz_osd_counters().compositions);  // the fill is shown once
        EXPECT_EQ(c.emptyAfter, plane->empty.load()) << c.index;
        EXPECT_EQ(0u, pixelOf(screen(), 5, 5));
        ZAZ_OsdPlaneClose(plane);
    }
}

TEST_F(Osd, PositionsInFrameOrFullHdCoordinates) {
    struct Case {
        ZAZ_DisplayWindow given;
        ZAZ_DisplayWindow expected;
    } cases[] = {
        {{0, 0, 1920, 1080}, {0, 0, 1280, 720}},
        {{640, 360, 640, 360}, {640, 360, 640, 360}},
        {{960, 540, 960, 540}, {640, 360, 640, 360}},
        {{100, 101, 1819, 979}, {66, 67, 1212, 652}},  // truncated
    };
    ZAZ_OsdPlaneHandle plane = open(2);
    ZAZ_DisplayWindow source = {10, 20, 300, 200};
    for (const Case& c : cases) {
        EXPECT_EQ(0, ZAZ_OsdPlanePosition(plane, &source, &c.given));
        EXPECT_EQ(c.expected.x, plane->destination.x);
        EXPECT_EQ(c.expected.y, plane->destination.y);
        EXPECT_EQ(c.expected.width, plane->destination.width);
        EXPECT_EQ(c.expected.height, plane->destination.height);
        EXPECT_EQ(300u, plane->source.width);
    }
}

TEST_F(Osd, PaletteEntriesBecomeArgbWordsAndTransparentOnesZero) {
    ZAZ_OsdPlaneHandle plane = open(1, ZAZ_OSD_CLUT8, 64, 32);
    ASSERT_NE(nullptr, plane);
    ZAZ_Colour palette[256] = {};
    palette[1] = {0, 255, 255, 255};
    palette[2] = {0x80, 0x11, 0x22, 0x33};
    ZAZ_OsdSurfaceSetPalette(ZAZ_OsdPlaneGetSurface(plane), palette);
    EXPECT_EQ(0u, plane->convertedPalette[1]);
    EXPECT_EQ(0x80112233u, plane->convertedPalette[2]);
    Surface::Memory memory;
    plane->surface->getMemory(&memory);
    EXPECT_EQ(0x80112233u, memory.palette[2]);
    uint32_t index = 2;
    ASSERT_EQ(1, ZAZ_OsdPlaneClear(plane, &index, nullptr));
    EXPECT_EQ(0x80112233u, plane->surface->readPixel(63, 31));
}

// Four planes: the back one opaque, the others with alpha gradients; PIL composes the same plane
// images with alpha_composite and reads the screen PNG; the second display's is the frame scaled bilinearly.
TEST_F(Osd, ScreenIsThePlanesComposedAsPilComposesThemAndTheCloneIsItScaled) {
    TempRoot root;
    ZAZ_OsdPlaneHandle planes[4];
    for (unsigned i = 0; i < 4; ++i) planes[i] = open(i);
    paint(planes[3], [](unsigned x, unsigned y) { return 0xFF000000u | ((x * 255 / 1279) << 16) | ((y * 255 / 719) << 8) | 0x40; });
    paint(planes[2], [](unsigned x, unsigned y) { return ((y * 255 / 719) << 24) | 0x000000FFu | ((x / 10) << 8); });
    paint(planes[1], [](unsigned x, unsigned) { return ((x * 255 / 1279) << 24) | 0x00FF0000u; });
    paint(planes[0], [](unsigned x, unsigned y) { return (x > 400 && x < 800 && y > 200 && y < 500) ? 0x8000FF00u : 0u; });
    for (ZAZ_OsdPlaneHandle p : planes) ZAZ_OsdPlaneSetVisible(p, 1);
    screen();
    std::string dir = root.path();
    ASSERT_TRUE(DisplayScreen::savePng(0, dir + "/screen.png"));
    ASSERT_TRUE(DisplayScreen::savePng(1, dir + "/clone.png"));
    std::string raws;
    for (int i = 3; i >= 0; --i) {
        std::string raw = dir + "/plane" + std::to_string(i) + ".raw";
        ASSERT_TRUE(dumpRaw(planes[i], raw));
        raws += " " + raw;
    }
    EXPECT_TRUE(pilCheck("composite " + dir + "/screen.png 1280 720" + raws));
    // The second display scales the frame down through its bilinear filters (legible text).
    EXPECT_TRUE(pilCheck("filtered " + dir + "/screen.png " + dir + "/clone.png 720 576"));
}

TEST_F(Osd, BmpGrabOfAPlaneAsPilReadsItAndTheSlotLimit) {
    TempRoot root;
    ZAZ_OsdPlaneHandle planes[4];
    for (unsigned i = 0; i < 4; ++i) planes[i] = open(i);
    paint(planes[1], [](unsigned x, unsigned y) { return 0xFF000000u | (x & 0xFF) << 16 | (y & 0xFF) << 8 | ((x + y) & 0xFF); });
    uint32_t count = 10;
    testing::internal::CaptureStdout();
    uint8_t* bmp = ZAZ_OsdGrabScreenBMP(1, &count);
    testing::internal::GetCapturedStdout();
    ASSERT_NE(nullptr, bmp);
    EXPECT_EQ(10u + 3686454u, count);
    std::string path = root.path() + "/plane.bmp", raw = root.path() + "/plane.raw";
    FILE* out = std::fopen(path.c_str(), "wb");
    ASSERT_NE(nullptr, out);
    std::fwrite(bmp, 1, 3686454, out);
    std::fclose(out);
    free(bmp);
    ASSERT_TRUE(dumpRaw(planes[1], raw));
    EXPECT_TRUE(pilCheck("bmp " + path + " " + raw + " 1280 720"));

    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, ZAZ_OsdGrabScreenBMP(4, &count));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Plane index should be less than 4!!"));
}

TEST_F(Osd, SecondCompositionWithinAFrameIsFlippedByTheManualFlipTask) {
    ZAZ_OsdPlaneHandle plane = open(0);
    paint(plane, [](unsigned, unsigned) { return 0xFF112233u; });
    ZAZ_OsdPlaneSetVisible(plane, 1);
    settle();
    ZAZ_OsdRect changed = {0, 0, 8, 8};
    ZazOsdCounters before = zaz_osd_counters();
    ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &changed));  // flips: the display has reported the last one
    EXPECT_EQ(before.flips + 1, zaz_osd_counters().flips);
    ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &changed));  // within the same frame: only widens the dirty area
    EXPECT_EQ(before.deferredFlips + 1, zaz_osd_counters().deferredFlips);
    EXPECT_TRUE(mediatest::waitFor([&] { return zaz_osd_counters().forcedFlips == before.forcedFlips + 1; }));
    settle();
    EXPECT_EQ(before.flips + 2, zaz_osd_counters().flips);
}

TEST_F(Osd, NoForcedFlipWhenARegularFlipComesFirst) {
    ZAZ_OsdPlaneHandle plane = open(0);
    paint(plane, [](unsigned, unsigned) { return 0xFF112233u; });
    ZAZ_OsdPlaneSetVisible(plane, 1);
    settle();
    zaz_osd_set_manual_flip_wait(60000);  // the task waits until something ends its wait
    ZAZ_OsdRect changed = {0, 0, 8, 8};
    ZazOsdCounters before = zaz_osd_counters();
    ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &changed));
    ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &changed));  // deferred; the task is woken
    // The task resets its event before it waits: a regular flip before that would be forgotten.
    ASSERT_TRUE(mediatest::waitFor([&] { return zaz_osd_counters().manualFlipWaits == before.manualFlipWaits + 1; }));
    ChipClock::instance().advance(1800);            // the display reports the first buffer
    ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &changed));  // a regular flip ends the task's wait
    EXPECT_TRUE(mediatest::waitFor([&] { return zaz_osd_counters().manualFlipRounds == before.manualFlipRounds + 1; }));
    ZazOsdCounters after = zaz_osd_counters();
    EXPECT_EQ(before.forcedFlips, after.forcedFlips);
    EXPECT_EQ(before.flips + 2, after.flips);
}

// Mend: a screen saved right after an update shows it. Before, the picture was the frame buffer on
// screen while the last composition waited for the display's next refresh, or for the manual flip
// task when the display had not shown the one before yet: one or two updates behind (a field typed
// into on air was saved without its last letters). The clock stands, so no refresh comes.
TEST_F(Osd, SavedScreenShowsTheCompositionsStillOnTheirWayToTheScreen) {
    TempRoot root;
    ZAZ_OsdPlaneHandle plane = open(0);
    paint(plane, [](unsigned, unsigned) { return 0xFF112233u; });
    ZAZ_OsdPlaneSetVisible(plane, 1);
    settle();
    zaz_osd_set_manual_flip_wait(60000);  // the task waits until a flip ends its wait
    const std::string path = root.path() + "/screen.png";
    // The colour the saved screen has at (x, y), as 0xRRGGBB (0x1000000 when it was not saved).
    auto saved = [&](unsigned x, unsigned y) -> uint32_t {
        if (!zaz_osd_save_screen_png(0, path)) return 0x1000000u;
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, path.c_str())) return 0x1000000u;
        image.format = PNG_FORMAT_RGB;
        std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return 0x1000000u;
        const uint8_t* p = rgb.data() + 3 * (size_t(y) * image.width + x);
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    ZAZ_OsdRect corner = {0, 0, 8, 8};
    // Repaints the corner and shows it.
    auto update = [&](uint32_t colour) {
        paint(plane, [colour](unsigned x, unsigned y) { return x < 8 && y < 8 ? colour : 0xFF112233u; });
        return ZAZ_OsdUpdate(plane, &corner);
    };
    ZazOsdCounters before = zaz_osd_counters();
    ASSERT_EQ(1, update(0xFF445566u));  // handed over, waiting for the display's refresh
    EXPECT_EQ(before.flips + 1, zaz_osd_counters().flips);
    EXPECT_EQ(0x445566u, saved(2, 2));
    ASSERT_EQ(1, update(0xFF778899u));  // within the same frame: owed by the manual flip task
    EXPECT_EQ(before.deferredFlips + 1, zaz_osd_counters().deferredFlips);
    // The task resets its event before it waits: the flip ends that wait.
    ASSERT_TRUE(mediatest::waitFor([&] { return zaz_osd_counters().manualFlipWaits == before.manualFlipWaits + 1; }));
    EXPECT_EQ(0x778899u, saved(2, 2));
    EXPECT_EQ(0x112233u, saved(100, 100));
    EXPECT_TRUE(mediatest::waitFor([&] { return zaz_osd_counters().manualFlipRounds == before.manualFlipRounds + 1; }));
    EXPECT_EQ(before.forcedFlips, zaz_osd_counters().forcedFlips) << "the saving made the flip";
}

// Mend: a rectangle reaching past the plane is clipped to it; before, CLUT8 and ARGB4444 rows ran
// on into the next rows (and past the surface), and no x or width was checked.
TEST_F(Osd, PixelRectangleWriteIsClippedToThePlane) {
    struct Case {
        const char* what;
        ZAZ_OsdColourModel model;
        int x, y;
    } cases[] = {
        {"CLUT8 past the right and bottom", ZAZ_OSD_CLUT8, 10, 10},
        {"ARGB4444 past the right and bottom", ZAZ_OSD_ARGB4444, 10, 10},
        {"ARGB8888 before the left and top", ZAZ_OSD_ARGB8888, -6, -6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZAZ_OsdPlaneHandle plane = open(1, c.model, 16, 16);
        ASSERT_NE(nullptr, plane);
        unsigned bpp = Surface::bytesPerPixel(plane->surface->pixelFormat());
        std::vector<uint8_t> pixels(10 * 10 * 4, 0xFF);  // every pixel opaque white
        ASSERT_EQ(1, ZAZ_OsdPlaneBlitRectangle(plane, nullptr, c.x, c.y, 10, 10, pixels.data(), 10));
        for (unsigned y = 0; y < 16; ++y) {
            for (unsigned x = 0; x < 16; ++x) {
                bool inside = int(x) >= c.x && int(x) < c.x + 10 && int(y) >= c.y && int(y) < c.y + 10;
                const uint8_t* p = plane->surface->row(y) + bpp * x;
                EXPECT_EQ(inside ? 0xFF : 0x00, p[0]) << x << "," << y;
            }
        }
        ZAZ_OsdPlaneClose(plane);
    }
}

// Mend: hiding or closing a plane recomposes what remains; before, its content stayed on screen
// until another plane asked for a composition.
TEST_F(Osd, HidingAndClosingTakeThePlaneOffTheScreen) {
    ZAZ_OsdPlaneHandle back = open(0), front = open(1);
    paint(back, [](unsigned x, unsigned) { return x < 640 ? 0xFF0000FFu : 0u; });
    paint(front, [](unsigned x, unsigned) { return x >= 640 ? 0xFFFF0000u : 0u; });
    ZAZ_OsdPlaneToBack(back);
    ZAZ_OsdPlaneSetVisible(back, 1);
    ZAZ_OsdPlaneSetVisible(front, 1);
    EXPECT_EQ(0xFFFF0000u, pixelOf(screen(), 1000, 100));
    EXPECT_EQ(0xFF0000FFu, pixelOf(screen(), 100, 100));

    ASSERT_EQ(1, ZAZ_OsdPlaneSetVisible(front, 0));
    EXPECT_EQ(0u, pixelOf(screen(), 1000, 100));
    EXPECT_EQ(0xFF0000FFu, pixelOf(screen(), 100, 100));

    ZAZ_OsdPlaneClose(back);  // nothing visible remains: an empty screen
    EXPECT_EQ(0u, pixelOf(screen(), 100, 100));
}

// Mend: a caller that cannot take the OSD lock gives up instead of composing without it.
TEST_F(Osd, LockTimeOutGivesUpWithoutDrawing) {
    ZAZ_OsdPlaneHandle plane = open(0);
    paint(plane, [](unsigned, unsigned) { return 0xFF445566u; });
    ZAZ_OsdPlaneSetVisible(plane, 1);
    settle();
    zaz_osd_set_lock_timeout(50);
    ZazOsdCounters before = zaz_osd_counters();
    OsdLockResult held = osd_mutex_wait();
    ASSERT_EQ(OSD_LOCK_TAKEN, held);
    int updated = -1, visible = -1;
    testing::internal::CaptureStdout();
    std::thread other([&] {
        ZAZ_OsdRect changed = {0, 0, 4, 4};
        updated = ZAZ_OsdUpdate(plane, &changed);
        visible = ZAZ_OsdPlaneSetVisible(plane, 1);
    });
    other.join();
    std::string printed = testing::internal::GetCapturedStdout();
    osd_mutex_signal(held);
    EXPECT_EQ(0, updated);
    EXPECT_EQ(0, visible);
    EXPECT_NE(std::string::npos, printed.find("mutex timeout at"));
    ZazOsdCounters after = zaz_osd_counters();
    EXPECT_EQ(before.lockTimeouts + 2, after.lockTimeouts);
    EXPECT_EQ(before.compositions, after.compositions);
    EXPECT_EQ(before.flips, after.flips);
}

// A forced flip that cannot take the OSD lock in time is tried again once the lock is free; before,
// the composition it owed stayed off the screen until another one came.
TEST_F(Osd, ForcedFlipThatTimesOutOnTheLockIsTriedAgain) {
    ZAZ_OsdPlaneHandle plane = open(0);
    paint(plane, [](unsigned, unsigned) { return 0xFF0000FFu; });
    ZAZ_OsdPlaneSetVisible(plane, 1);
    settle();
    zaz_osd_set_lock_timeout(50);
    ZAZ_OsdRect changed = {0, 0, 8, 8};
    ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &changed));  // flips; the display has not reported it
    ZazOsdCounters before = zaz_osd_counters();
    testing::internal::CaptureStdout();
    OsdLockResult held = osd_mutex_wait();
    ASSERT_EQ(OSD_LOCK_TAKEN, held);
    paint(plane, [](unsigned, unsigned) { return 0xFF00FF00u; });  // under the test's own hold
    ASSERT_EQ(1, ZAZ_OsdUpdate(plane, &changed));                   // deferred to the task
    EXPECT_TRUE(mediatest::waitFor([&] { return zaz_osd_counters().lockTimeouts > before.lockTimeouts; }));
    osd_mutex_signal(held);
    EXPECT_TRUE(mediatest::waitFor([&] { return zaz_osd_counters().forcedFlips == before.forcedFlips + 1; }));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(0xFF00FF00u, pixelOf(screen(), 640, 360));
}

// Mend: the refresh that following the display format reaches through the HDMI module's OSD
// visibility runs under the lock its caller holds; before, it waited on that lock until the time-out.
TEST_F(Osd, NestedRefreshRunsUnderTheCallersLock) {
    ZAZ_OsdPlaneHandle plane = open(0);
    paint(plane, [](unsigned, unsigned) { return 0xFF778899u; });
    Display::GraphicsSettings graphics;
    display(0)->getGraphicsSettings(&graphics);
    ASSERT_FALSE(graphics.enabled);  // the change that makes the HDMI module refresh the OSD
    unsigned timeouts = zaz_osd_counters().lockTimeouts;
    ASSERT_EQ(1, ZAZ_OsdPlaneSetVisible(plane, 1));
    EXPECT_EQ(timeouts, zaz_osd_counters().lockTimeouts);
    display(0)->getGraphicsSettings(&graphics);
    EXPECT_TRUE(graphics.enabled);
    EXPECT_EQ(0xFF778899u, pixelOf(screen(), 640, 360));
}

// Opening the factory test menu clears the screen: every plane the OSD has open is filled with the
// value 255 over its whole size, not only one of them.
TEST_F(Osd, OpeningTheFactoryTestMenuClearsEveryPlane) {
    std::vector<ZAZ_OsdPlaneHandle> planes = {open(0), open(1), open(2, ZAZ_OSD_ARGB8888, 720, 576)};
    for (ZAZ_OsdPlaneHandle plane : planes) {
        ASSERT_NE(nullptr, plane);
        paint(plane, [](unsigned x, unsigned y) { return 0x80112233u + x + y; });
    }
    testing::internal::CaptureStdout();
    openVCP();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, output.find("#*testmenu_entered\r\n")) << output;
    for (ZAZ_OsdPlaneHandle plane : planes) {
        for (unsigned y = 0; y < plane->height; y += plane->height - 1) {
            for (unsigned x = 0; x < plane->width; x += plane->width - 1) {
                EXPECT_EQ(0x000000FFu, pixelOf(plane->surface, x, y)) << plane - &osd_module().planes[0] << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
