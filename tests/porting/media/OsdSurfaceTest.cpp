// The OSD's surfaces and 2D operations as case tables: creation, fills with and without
// premultiplied blending, blits with their flags (and, the mend, the flags returned for invalid
// rectangles), global alpha, constant- and source-alpha blends, copies within a surface, creation
// from 32-bit pixels, bitmaps on planes, and the engine's busy answer retried once.
#include "tests/porting/media/OsdTestSupport.h"

#include "platform/chip/ChipResult.h"

#include <memory>

namespace {

using osdtest::OsdFixture;

// Surfaces made through make() are remembered and destroyed after the test, so a case table may
// create one or two per row without cleaning up, and a failed ASSERT that leaves the test body
// early leaks none. Pixels are checked through at(), which reads one form whatever the surface's
// own format.
class OsdSurface : public OsdFixture {
protected:
    // Returns null when the colour model is refused, and only real handles are kept. A test must
    // not destroy a surface it got from here, since TearDown destroys it again.
    ZAZ_OsdSurfaceHandle* make(uint32_t w, uint32_t h, ZAZ_OsdColourModel model = ZAZ_OSD_ARGB8888) {
        ZAZ_OsdSurfaceDescription description = {w, h, model};
        ZAZ_OsdSurfaceHandle* s = ZAZ_OsdSurfaceCreate(&description, nullptr, nullptr);
        if (s != nullptr) m_made.push_back(s);
        return s;
    }
    // The surfaces go first, while what the base fixture set up still stands; its own TearDown
    // comes last.
    void TearDown() override {
        for (ZAZ_OsdSurfaceHandle* s : m_made) ZAZ_OsdSurfaceDestroy(s);
        OsdFixture::TearDown();
    }
    // Reads back as A8R8G8B8 for 16-bit surfaces too: the ARGB4444 pixel 0x8F84 reads as
    // 0x88FF8844, each nibble doubled.
    static uint32_t at(ZAZ_OsdSurfaceHandle* s, unsigned x, unsigned y) { return s->surface->readPixel(x, y); }
    // The colour is given in the surface's own format and replaces what was there, as blend is 0.
    // A failing ASSERT here ends only this helper; the test that called it goes on.
    static void fill(ZAZ_OsdSurfaceHandle* s, uint32_t colour) {
        ZAZ_OsdRect all = {0, 0, s->width, s->height};
        ASSERT_EQ(1, ZAZ_OsdSurfaceFillRect(s, &colour, &all, 0));
    }

private:
    std::vector<ZAZ_OsdSurfaceHandle*> m_made;
};

// A model outside the known ones (9) falls back to ARGB8888, while CLUT8 is refused with null. The
// -1 of the CLUT8 row is never compared, because the loop goes on to the next row once the handle
// is null.
TEST_F(OsdSurface, CreationByColourModel) {
    struct Case {
        ZAZ_OsdColourModel model;
        bool made;
        int format;
    } cases[] = {
        {ZAZ_OSD_CLUT8, false, -1},
        {ZAZ_OSD_ARGB4444, true, Surface::PIXEL_A4R4G4B4},
        {ZAZ_OSD_ARGB8888, true, Surface::PIXEL_A8R8G8B8},
        {ZAZ_OSD_RGB565, true, Surface::PIXEL_R5G6B5},
        {9, true, Surface::PIXEL_A8R8G8B8},
    };
    for (const Case& c : cases) {
        ZAZ_OsdSurfaceHandle* s = make(8, 4, c.model);
        ASSERT_EQ(c.made, s != nullptr) << c.model;
        if (s == nullptr) continue;
        EXPECT_EQ(c.format, s->surface->pixelFormat());
        EXPECT_EQ(0, s->planeSurface);
        EXPECT_EQ(nullptr, s->plane);
        // RGB565 has no alpha bits and so cannot hold a transparent pixel; the check is left out
        // for it.
        if (c.model != ZAZ_OSD_RGB565) {
            EXPECT_EQ(0u, at(s, 7, 3));  // cleared to transparent
        }
    }
}

// With blend 1 the colour is first multiplied by its own alpha, rounding down: 255 * 128 / 256
// gives 127 (0x7F). Over opaque blue, the rest of the blue (0x7F) is added and the alphas sum to
// 0xFF, hence 0xFF7F007F. In ARGB4444 the same is done per nibble: 0x8F84 has alpha 8, so F, 8, 4
// become 7, 4, 2, read back as 0x88774422.
TEST_F(OsdSurface, FillsWithAndWithoutPremultipliedBlending) {
    struct Case {
        const char* what;
        ZAZ_OsdColourModel model;
        uint32_t background;
        uint32_t colour;
        int blend;
        uint32_t expected;  // read back as A8R8G8B8
    } cases[] = {
        {"alpha 128 red blended: red 127, source-over", ZAZ_OSD_ARGB8888, 0, 0x80FF0000, 1, 0x807F0000},
        {"alpha 128 red replaced: unchanged", ZAZ_OSD_ARGB8888, 0xFF0000FF, 0x80FF0000, 0, 0x80FF0000},
        {"blended over opaque blue", ZAZ_OSD_ARGB8888, 0xFF0000FF, 0x80FF0000, 1, 0xFF7F007F},
        {"ARGB4444 nibbles premultiplied", ZAZ_OSD_ARGB4444, 0, 0x8F84, 1, 0x88774422},
        {"ARGB4444 replaced", ZAZ_OSD_ARGB4444, 0, 0x8F84, 0, 0x88FF8844},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZAZ_OsdSurfaceHandle* s = make(4, 4, c.model);
        fill(s, c.background);
        ZAZ_OsdRect r = {1, 1, 2, 2};
        ASSERT_EQ(1, ZAZ_OsdSurfaceFillRect(s, &c.colour, &r, c.blend));
        // The rectangle covers 1 to 2 both ways, so (2, 2) is its last pixel and (0, 0) below lies
        // outside and must keep the background. Both ARGB4444 rows have background 0.
        EXPECT_EQ(c.expected, at(s, 2, 2));
        EXPECT_EQ(c.model == ZAZ_OSD_ARGB8888 ? c.background : 0u, at(s, 0, 0));
    }
}

TEST_F(OsdSurface, FillRefusals) {
    ZAZ_OsdSurfaceHandle* s = make(4, 4);
    uint32_t colour = 0xFFFFFFFF;
    // The first reaches x = 5 on a surface 4 wide, the second starts left of it. Neither is
    // clipped: the whole fill is refused.
    ZAZ_OsdRect beyond = {2, 2, 3, 1}, negative = {-1, 0, 1, 1};
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_OsdSurfaceFillRect(s, &colour, &beyond, 0));
    EXPECT_EQ(0, ZAZ_OsdSurfaceFillRect(s, &colour, &negative, 0));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Invalid destination rectangle size!"));
    EXPECT_EQ(0, ZAZ_OsdSurfaceFillRect(nullptr, &colour, nullptr, 0));
    // The null rectangle stands for the whole surface elsewhere, so what is refused here is the
    // format: neither RGB565 nor CLUT8 surfaces can be filled.
    EXPECT_EQ(0, ZAZ_OsdSurfaceFillRect(make(4, 4, ZAZ_OSD_RGB565), &colour, nullptr, 0));
    ZAZ_OsdPlaneHandle clut = open(1, ZAZ_OSD_CLUT8, 8, 8);
    EXPECT_EQ(0, ZAZ_OsdSurfaceFillRect(ZAZ_OsdPlaneGetSurface(clut), &colour, nullptr, 0));
    EXPECT_EQ(0u, at(s, 3, 3));
}

// The result is 0 when the blit was done or no operation was asked for, and the given flags when
// it was refused, so 16 | 1 comes back as 17. Width and height count only with flag 8: the 9 x 9
// of the third row is ignored and the source's 4 x 2 is drawn, whereas 9 rows from y = 1 would not
// fit the 8 of the destination. With 9 (8 | 1) the same source is stretched to 8 x 6.
TEST_F(OsdSurface, BlitFlagsAndRectangles) {
    struct Case {
        const char* what;
        uint32_t flags;
        int x, y, w, h;
        ZAZ_OsdRect source;
        uint32_t result;
        unsigned drawnWidth, drawnHeight;  // of the red source drawn at (x, y); 0 nothing
        const char* printed;
    } cases[] = {
        {"refused flag", 16 | 1, 0, 0, 4, 4, {0, 0, 4, 4}, 17, 0, 0, nullptr},
        {"no operation", 0, 0, 0, 4, 4, {0, 0, 4, 4}, 0, 0, 0, nullptr},
        {"replace at the source's size", 1, 2, 1, 9, 9, {0, 0, 4, 2}, 0, 4, 2, nullptr},
        {"replace scaled", 9, 1, 1, 8, 6, {0, 0, 4, 2}, 0, 8, 6, nullptr},
        {"blend", 4, 0, 0, 0, 0, {0, 0, 4, 4}, 0, 4, 4, nullptr},
        // Mend: invalid rectangles are not done, and say so with the flags.
        {"source one pixel beyond", 1, 0, 0, 4, 4, {0, 0, 5, 4}, 1, 0, 0, "Invalid source/destination rectangle size!"},
        {"destination beyond", 1, 10, 0, 4, 4, {0, 0, 4, 4}, 1, 0, 0, "Invalid source/destination rectangle size!"},
        {"negative destination", 4, -1, 0, 4, 4, {0, 0, 4, 4}, 4, 0, 0, "Invalid source/destination rectangle size!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZAZ_OsdSurfaceHandle* source = make(4, 4);
        ZAZ_OsdSurfaceHandle* destination = make(12, 8);
        fill(source, 0xFFFF0000);
        testing::internal::CaptureStdout();
        EXPECT_EQ(c.result, ZAZ_OsdSurfaceBlit(destination, source, c.flags, c.x, c.y, c.w, c.h, &c.source, 255));
        std::string printed = testing::internal::GetCapturedStdout();
        if (c.printed != nullptr) {
            EXPECT_NE(std::string::npos, printed.find(c.printed));
        }
        for (unsigned y = 0; y < 8; ++y) {
            for (unsigned x = 0; x < 12; ++x) {
                // The casts keep the lower bounds signed. The upper bounds are unsigned, so x = -1
                // plus width 0 wraps to a huge number and lets each x pass; the drawn height of 0
                // is what makes that row expect nothing.
                bool drawn = int(x) >= c.x && x < c.x + c.drawnWidth && int(y) >= c.y && y < c.y + c.drawnHeight;
                ASSERT_EQ(drawn ? 0xFFFF0000u : 0u, at(destination, x, y)) << x << "," << y;
            }
        }
    }
    // A missing source is answered like a refusal, with the flags.
    ZAZ_OsdSurfaceHandle* s = make(4, 4);
    EXPECT_EQ(1u, ZAZ_OsdSurfaceBlit(s, nullptr, 1, 0, 0, 4, 4, nullptr, 255));
}

// Alpha 64 leaves 0x40 of the red and 255 - 64 = 0xBF of the blue. The source-alpha kind works in
// two steps: it scales the source's own alpha by the global one, 128 * 128 / 255 = 64, and then
// blends with that. The first step is written into the source surface, which is why its pixel ends
// as 0x40FF0000; a caller that reuses the source gets the reduced alpha.
TEST_F(OsdSurface, GlobalAlphaAndTheAlphaBlends) {
    struct Case {
        const char* what;
        int kind;  // 0: ZAZ_OsdSurfaceBlit with blend and the alpha
        uint32_t source;
        uint8_t alpha;
        uint32_t expected;
        uint32_t sourceAfter;
    } cases[] = {
        {"blit, global alpha 128", 0, 0xFFFF0000, 128, 0xFF80007F, 0xFFFF0000},
        {"constant alpha 64", ZAZ_OSD_BLEND_CONSTANT_ALPHA, 0xFFFF0000, 64, 0xFF4000BF, 0xFFFF0000},
        {"source alpha with global alpha", ZAZ_OSD_BLEND_SOURCE_ALPHA, 0x80FF0000, 128, 0xFF4000BF, 0x40FF0000},
        {"other kinds do nothing", 5, 0x80FF0000, 128, 0xFF0000FF, 0x80FF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZAZ_OsdSurfaceHandle* source = make(2, 2);
        ZAZ_OsdSurfaceHandle* destination = make(2, 2);
        fill(source, c.source);
        fill(destination, 0xFF0000FF);
        if (c.kind == 0) {
            // Flag 4 without 8 takes the size from the source, so the zero width and height are
            // fine, and the null rectangle means all of it.
            EXPECT_EQ(0u, ZAZ_OsdSurfaceBlit(destination, source, 4, 0, 0, 0, 0, nullptr, c.alpha));
        } else {
            ZAZ_OsdRect r = {0, 0, 2, 2};
            // The answer is 1 for an unknown kind as well, so success does not tell that anything
            // was drawn.
            EXPECT_EQ(1, ZAZ_OsdAlphaBlendSurfaces(destination, source, &r, 0, 0, c.alpha, c.kind));
        }
        EXPECT_EQ(c.expected, at(destination, 1, 1));
        EXPECT_EQ(c.sourceAfter, at(source, 1, 1));
    }
}

TEST_F(OsdSurface, CopyWithinASurfaceScalesWhenSizesDiffer) {
    ZAZ_OsdSurfaceHandle* s = make(8, 4);
    ZAZ_OsdRect corner = {0, 0, 2, 2};
    uint32_t red = 0xFFFF0000;
    ASSERT_EQ(1, ZAZ_OsdSurfaceFillRect(s, &red, &corner, 0));
    ZAZ_OsdRect to = {4, 0, 4, 4};
    ASSERT_EQ(1, ZAZ_OsdCopy(s, &corner, &to));
    // A copy without scaling would end at (5, 1); red at (7, 3) shows the 2 x 2 corner stretched
    // to 4 x 4. (3, 3) lies just left of the target and stays clear.
    EXPECT_EQ(0xFFFF0000u, at(s, 7, 3));
    EXPECT_EQ(0u, at(s, 3, 3));
    EXPECT_EQ(0, ZAZ_OsdCopy(nullptr, &corner, &to));
}

// Rows of 32-bit pixels become 16-bit pixels in a 16-bit surface (before, 4 x width bytes were
// copied into rows half that long, past the end of the surface).
TEST_F(OsdSurface, CreationFromPixelsTakesTheRectangleInTheSurfacesFormat) {
    // The border of zeros shows up a wrong offset or row length: the rectangle at (1, 1) must
    // start at index 1 * 5 + 1 = 6. The row length passed below is in pixels, not bytes.
    const uint32_t pixels[3 * 5] = {
        0, 0, 0, 0, 0,
        0, 0xFFFF0000, 0x8000FF00, 0xFF0000FF, 0,
        0, 0x11223344, 0xFFFFFFFF, 0x00000000, 0,
    };
    struct Case {
        ZAZ_OsdColourModel model;
        uint32_t expected[2][3];
    } cases[] = {
        {ZAZ_OSD_ARGB8888, {{0xFFFF0000, 0x8000FF00, 0xFF0000FF}, {0x11223344, 0xFFFFFFFF, 0}}},
        {ZAZ_OSD_ARGB4444, {{0xFFFF0000, 0x8800FF00, 0xFF0000FF}, {0x11223344, 0xFFFFFFFF, 0}}},
    };
    for (const Case& c : cases) {
        ZAZ_OsdRect rect = {1, 1, 3, 2};
        ZAZ_OsdSurfaceHandle* s = ZAZ_OsdSurfaceCreateFromBitmap(pixels, 5, &rect, c.model);
        ASSERT_NE(nullptr, s);
        for (unsigned y = 0; y < 2; ++y)
            for (unsigned x = 0; x < 3; ++x) EXPECT_EQ(c.expected[y][x], at(s, x, y)) << c.model << " " << x << "," << y;
        // Not made through make(), so it has to be destroyed here.
        ZAZ_OsdSurfaceDestroy(s);
    }
}

TEST_F(OsdSurface, LockGivesMemoryAndUnlockMarksThePlaneChanged) {
    ZAZ_OsdSurfaceHandle* s = make(4, 4);
    ZAZ_OsdSurfaceMemory* memory = ZAZ_OsdSurfaceLock(s);
    ASSERT_NE(nullptr, memory);
    EXPECT_EQ(16u, memory->pitch);
    // With a pitch of 16 bytes a row is exactly 4 pixels, so index 5 is (1, 1).
    static_cast<uint32_t*>(memory->address)[5] = 0xFF123456;
    ZAZ_OsdSurfaceUnlock(s, nullptr);
    EXPECT_EQ(0xFF123456u, at(s, 1, 1));
    EXPECT_EQ(nullptr, ZAZ_OsdSurfaceLock(nullptr));

    ZAZ_OsdPlaneHandle plane = open(1, ZAZ_OSD_ARGB8888, 16, 16);
    ZAZ_OsdSurfaceHandle* surface = ZAZ_OsdPlaneGetSurface(plane);
    ASSERT_EQ(1, surface->planeSurface);
    ASSERT_NE(nullptr, ZAZ_OsdSurfaceLock(surface));
    ZAZ_OsdSurfaceUnlock(surface, nullptr);
    EXPECT_EQ(1, plane->empty.load());  // no rectangle: nothing changed
    // The same lock and unlock, now with a rectangle, clears the plane's empty mark; even one
    // pixel is enough.
    ASSERT_NE(nullptr, ZAZ_OsdSurfaceLock(surface));
    ZAZ_OsdRect r = {0, 0, 1, 1};
    ZAZ_OsdSurfaceUnlock(surface, &r);
    EXPECT_EQ(0, plane->empty.load());
    ZAZ_OsdSurfaceDestroy(surface);  // a plane's surface is left alone
    EXPECT_NE(nullptr, plane->surface);
}

TEST_F(OsdSurface, BusyEngineIsWaitedForAndAskedOnceMore) {
    ZAZ_OsdSurfaceHandle* s = make(4, 4);
    Graphics2D* engine = get_graphics2d_handle();
    unsigned checkpoints = engine->counters().checkpoints;
    // One busy answer is used up by the first try. The fill then waits through a checkpoint, which
    // the counter shows, and its second try succeeds.
    engine->answerBusy(1);
    uint32_t colour = 0xFF00FF00;
    EXPECT_EQ(1, ZAZ_OsdSurfaceFillRect(s, &colour, nullptr, 0));
    EXPECT_EQ(0xFF00FF00u, at(s, 3, 3));
    EXPECT_LT(checkpoints, engine->counters().checkpoints);
    engine->answerBusy(2);  // busy twice: reported, not looped
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_OsdSurfaceFillRect(s, &colour, nullptr, 0));
    EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("NEXUS_Graphics2D_PorterDuffFill failed!"));
    // Leaves no busy answers pending for the work that follows on this engine.
    engine->answerBusy(0);
}

// A fourth argument of 1 makes the bitmap share the plane's surface, so it must fit the plane (64
// does not fit 32); with 0 it gets a surface of its own.
TEST_F(OsdSurface, BitmapsOnPlanes) {
    ZAZ_OsdPlaneHandle plane = open(1, ZAZ_OSD_ARGB8888, 32, 16);
    testing::internal::CaptureStdout();
    EXPECT_EQ(nullptr, zaz_osdCreateBitmap(nullptr, 4, 4, 0, 0));
    EXPECT_EQ(nullptr, zaz_osdCreateBitmap(plane, 64, 4, 1, 0));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("Invalid plane handle!"));
    EXPECT_NE(std::string::npos, printed.find("Invalid main screen dimensions!"));

    ZAZ_OsdBitmapHandle* onPlane = zaz_osdCreateBitmap(plane, 32, 16, 1, 0);
    ZAZ_OsdBitmapHandle* own = zaz_osdCreateBitmap(plane, 8, 8, 0, 0);
    ASSERT_NE(nullptr, onPlane);
    ASSERT_NE(nullptr, own);
    EXPECT_EQ(plane->surface, onPlane->surface);
    uint32_t* pixels = static_cast<uint32_t*>(zaz_osdGetBitmapBuffer(own));
    for (unsigned i = 0; i < 64; ++i) pixels[i] = 0xFF00FF00;
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, zaz_osdStretchBlit(onPlane, 0, 0, 16, 16, 0, 0, 16, 16, own, 0, 0, 8, 8, 255, 2));
    // The first rectangle is 40 wide on a 32-wide plane; one bad rectangle is enough to refuse the
    // blit, though the second fits.
    EXPECT_EQ(0, zaz_osdStretchBlit(onPlane, 0, 0, 40, 16, 0, 0, 16, 16, own, 0, 0, 8, 8, 255, 0));
    printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("Invalid blit strategy!"));
    EXPECT_NE(std::string::npos, printed.find("Invalid source/destination rectangle size!"));
    EXPECT_EQ(1, zaz_osdStretchBlit(onPlane, 16, 0, 16, 16, 16, 0, 16, 16, own, 0, 0, 8, 8, 255, 0));
    // The 8 x 8 bitmap is stretched over the right half, x 16 to 31: its last pixel is green and
    // (15, 15), one column before it, is untouched.
    EXPECT_EQ(0xFF00FF00u, plane->surface->readPixel(31, 15));
    EXPECT_EQ(0u, plane->surface->readPixel(15, 15));
    EXPECT_EQ(0, plane->empty.load());
    zaz_osdDestroyBitmap(own);
    // Destroying a bitmap that shares the plane's surface must leave that surface to the plane.
    zaz_osdDestroyBitmap(onPlane);
    EXPECT_NE(nullptr, plane->surface);
}

}  // namespace
