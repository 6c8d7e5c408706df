// The simulated chip's graphics: pixel formats, the 2D engine's arithmetic (fills, Porter-Duff on
// premultiplied colour, colour and alpha operations, blend equations, scaling, copies within one
// surface), its busy answers and checkpoint, frame buffers shown at the vertical sync, and the
// composed screen read back from its PNG by PIL.
#include "platform/chip/ChipClock.h"
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/DisplayScreen.h"
#include "platform/chip/Graphics2D.h"
#include "platform/chip/Surface.h"
#include "tests/support/TempRoot.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

struct SurfaceDeleter {
    void operator()(Surface* s) const { Surface::destroy(s); }
};
using SurfacePtr = std::unique_ptr<Surface, SurfaceDeleter>;

SurfacePtr make(int format, unsigned w, unsigned h) {
    Surface::CreateSettings settings = {format, w, h, nullptr, 0};
    return SurfacePtr(Surface::create(settings));
}

GraphicsRect rect(int x, int y, unsigned w, unsigned h) { return GraphicsRect{x, y, w, h}; }

TEST(Surface, PixelsConvertBetweenFormats) {
    struct Case {
        int format;
        uint32_t written;
        uint32_t read;
    } cases[] = {
        {Surface::PIXEL_A8R8G8B8, 0x80FF4020, 0x80FF4020},
        {Surface::PIXEL_A4R4G4B4, 0x80FF4020, 0x88FF4422},  // nibbles widened by repetition
        {Surface::PIXEL_R5G6B5, 0x00FF4020, 0xFFFF4121},    // opaque, 5-6-5 widened
    };
    for (const Case& c : cases) {
        SurfacePtr s = make(c.format, 3, 2);
        ASSERT_NE(nullptr, s);
        s->writePixel(2, 1, c.written);
        EXPECT_EQ(c.read, s->readPixel(2, 1)) << c.format;
        EXPECT_EQ(0u, s->readPixel(0, 0) & 0x00FFFFFF);
    }
    Surface::CreateSettings bad = {7, 4, 4, nullptr, 0};
    EXPECT_EQ(nullptr, Surface::create(bad));
    Surface::CreateSettings zero = {Surface::PIXEL_A8R8G8B8, 0, 4, nullptr, 0};
    EXPECT_EQ(nullptr, Surface::create(zero));
}

TEST(Surface, LiesOverCallerMemoryWithItsPitch) {
    uint32_t memory[4 * 3] = {};
    Surface::CreateSettings settings = {Surface::PIXEL_A8R8G8B8, 2, 3, memory, 16};
    SurfacePtr s(Surface::create(settings));
    ASSERT_NE(nullptr, s);
    s->writePixel(1, 2, 0x11223344);
    EXPECT_EQ(0x11223344u, memory[2 * 4 + 1]);
    Surface::CreateSettings narrow = {Surface::PIXEL_A8R8G8B8, 8, 3, memory, 16};
    EXPECT_EQ(nullptr, Surface::create(narrow));
}

// Rows, and rows sampled for a scale, read as the pixels one by one, in every format, also from
// caller memory whose rows start off word boundaries: 7 pixels from 1 on shrunk to 5 (1, 2, 4,
// 5, 6 of them), to 4 from the second output on, and stretched to 9.
TEST(Surface, RowsAndSampledRowsReadAsTheirPixels) {
    struct Sampled {
        unsigned outputs, first, count;
        std::vector<unsigned> columns;
    } sampled[] = {{5, 0, 5, {0, 2, 3, 4, 6}}, {5, 1, 4, {2, 3, 4, 6}}, {9, 0, 9, {0, 1, 1, 2, 3, 4, 5, 5, 6}}};
    for (int format = 0; format < Surface::PIXEL_FORMATS; ++format) {
        for (unsigned shift : {0u, 1u}) {
            std::vector<uint8_t> memory(4 * 9 * 3 + 8);
            for (size_t i = 0; i < memory.size(); ++i) memory[i] = static_cast<uint8_t>(i * 37 + 11);
            Surface::CreateSettings settings = {format, 8, 3, memory.data() + shift, 4 * 9 + shift};
            SurfacePtr s(Surface::create(settings));
            ASSERT_NE(nullptr, s);
            Surface::Memory m;
            s->getMemory(&m);
            for (unsigned i = 0; m.palette != nullptr && i < Surface::PALETTE_ENTRIES; ++i) m.palette[i] = 0x01010101u * i ^ 0x00FF00FFu;
            uint32_t row[5];
            s->readRow(2, 1, 5, row);
            for (unsigned x = 0; x < 5; ++x) EXPECT_EQ(s->readPixel(2 + x, 1), row[x]) << format << " " << shift << " " << x;
            for (const Sampled& c : sampled) {
                uint32_t out[9];
                s->readSampledRow(1, 2, 7, c.outputs, c.first, c.count, out);
                for (unsigned i = 0; i < c.count; ++i)
                    EXPECT_EQ(s->readPixel(1 + c.columns[i], 2), out[i]) << format << " " << shift << " " << c.outputs << " " << i;
            }
        }
    }
}

TEST(Graphics2D, PorterDuffFillOnPremultipliedColour) {
    Graphics2D engine;
    struct Case {
        const char* what;
        int op;
        uint32_t destination;
        uint32_t colour;
        uint32_t expected;
    } cases[] = {
        {"source replaces", Graphics2D::PD_SRC, 0xFF00FF00, 0x807F0000, 0x807F0000},
        {"source over transparent", Graphics2D::PD_SRC_OVER, 0x00000000, 0x807F0000, 0x807F0000},
        {"source over opaque green", Graphics2D::PD_SRC_OVER, 0xFF00FF00, 0x807F0000, 0xFF7F7F00},
        {"clear", Graphics2D::PD_CLEAR, 0xFF00FF00, 0x807F0000, 0x00000000},
        {"destination keeps", Graphics2D::PD_DST, 0xFF00FF00, 0x807F0000, 0xFF00FF00},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr s = make(Surface::PIXEL_A8R8G8B8, 4, 4);
        s->writePixel(1, 1, c.destination);
        Graphics2D::PorterDuffFillSettings fill = {c.op, s.get(), rect(1, 1, 1, 1), c.colour};
        ASSERT_EQ(CHIP_OK, engine.porterDuffFill(fill));
        EXPECT_EQ(c.expected, s->readPixel(1, 1));
        EXPECT_EQ(0u, s->readPixel(0, 0));
    }
}

TEST(Graphics2D, BlitColourAndAlphaOperations) {
    Graphics2D engine;
    struct Case {
        const char* what;
        int colourOp;
        int alphaOp;
        uint32_t constant;
        uint32_t expected;
    } cases[] = {
        // source 0x80FF0000 (half red) over second 0xFF0000FF (blue)
        {"copy", Graphics2D::COLOUR_COPY_SOURCE, Graphics2D::ALPHA_COPY_SOURCE, 0, 0x80FF0000},
        {"source over", Graphics2D::COLOUR_USE_SOURCE_ALPHA, Graphics2D::ALPHA_COMBINE, 0, 0xFF80007F},
        {"constant alpha 64", Graphics2D::COLOUR_USE_CONSTANT_ALPHA, Graphics2D::ALPHA_COPY_CONSTANT, 0x40000000, 0x404000BF},
        {"alpha of the second", Graphics2D::COLOUR_COPY_SOURCE, Graphics2D::ALPHA_COPY_SECOND, 0, 0xFFFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr src = make(Surface::PIXEL_A8R8G8B8, 2, 2), dst = make(Surface::PIXEL_A8R8G8B8, 2, 2);
        src->writePixel(0, 0, 0x80FF0000);
        dst->writePixel(0, 0, 0xFF0000FF);
        Graphics2D::BlitSettings b;
        Graphics2D::getDefaultBlitSettings(&b);
        b.source = src.get();
        b.sourceRect = rect(0, 0, 1, 1);
        b.second = dst.get();
        b.secondRect = rect(0, 0, 1, 1);
        b.output = dst.get();
        b.outputRect = rect(0, 0, 1, 1);
        b.colourOp = c.colourOp;
        b.alphaOp = c.alphaOp;
        b.constantColour = c.constant;
        ASSERT_EQ(CHIP_OK, engine.blit(b));
        EXPECT_EQ(c.expected, dst->readPixel(0, 0));
    }
}

TEST(Graphics2D, BlendEquationMultipliesByTheConstantAlpha) {
    Graphics2D engine;
    SurfacePtr src = make(Surface::PIXEL_A8R8G8B8, 1, 1), out = make(Surface::PIXEL_A8R8G8B8, 1, 1);
    src->writePixel(0, 0, 0xFF804020);
    Graphics2D::BlitSettings b;
    Graphics2D::getDefaultBlitSettings(&b);
    b.source = src.get();
    b.sourceRect = rect(0, 0, 1, 1);
    b.output = out.get();
    b.outputRect = rect(0, 0, 1, 1);
    b.colourOp = Graphics2D::COLOUR_USE_BLEND_EQUATION;
    b.alphaOp = Graphics2D::ALPHA_USE_BLEND_EQUATION;
    b.colourBlend = {Graphics2D::F_SOURCE_COLOUR, Graphics2D::F_CONSTANT_ALPHA, false, Graphics2D::F_ZERO, Graphics2D::F_ZERO, false, Graphics2D::F_ZERO};
    b.alphaBlend = {Graphics2D::F_SOURCE_ALPHA, Graphics2D::F_CONSTANT_ALPHA, false, Graphics2D::F_ZERO, Graphics2D::F_ZERO, false, Graphics2D::F_ZERO};
    b.constantColour = 0x80000000;
    ASSERT_EQ(CHIP_OK, engine.blit(b));
    // x * 128 / 255 rounded: 255 -> 128, 128 -> 64, 64 -> 32, 32 -> 16.
    EXPECT_EQ(0x80402010u, out->readPixel(0, 0));
}

TEST(Graphics2D, ScalesByNearestPixelAtCentres) {
    Graphics2D engine;
    SurfacePtr src = make(Surface::PIXEL_A8R8G8B8, 4, 1), out = make(Surface::PIXEL_A8R8G8B8, 8, 2);
    for (unsigned x = 0; x < 4; ++x) src->writePixel(x, 0, 0xFF000000 | x);
    ASSERT_EQ(CHIP_OK, engine.fastBlit(out.get(), rect(0, 0, 8, 2), src.get(), rect(0, 0, 4, 1)));
    for (unsigned x = 0; x < 8; ++x) {
        EXPECT_EQ(0xFF000000u | (x / 2), out->readPixel(x, 0)) << x;
        EXPECT_EQ(0xFF000000u | (x / 2), out->readPixel(x, 1)) << x;
    }
    EXPECT_EQ(1u, engine.counters().scaledBlits);
}

// The filtered copy of a scaler: filter 1 samples the nearest pixel as the fast copy does; filter 2
// weighs the two pixels around each centre, so that an edge scaled down passes through the shades
// between, a flat area keeps its colour exactly, and a transparent pixel lends its neighbour no
// colour (premultiplied): red beside transparent green stays red, only less opaque.
TEST(Graphics2D, AFilteredCopyScalesBilinearlyOnPremultipliedColour) {
    Graphics2D engine;
    SurfacePtr src = make(Surface::PIXEL_A8R8G8B8, 16, 2), nearest = make(Surface::PIXEL_A8R8G8B8, 9, 1),
               filtered = make(Surface::PIXEL_A8R8G8B8, 9, 1);
    for (unsigned x = 0; x < 16; ++x) {
        src->writePixel(x, 0, x < 8 ? 0xFF000000 : 0xFFFFFFFF);
        src->writePixel(x, 1, x < 8 ? 0xFFFF0000 : 0x0000FF00);
    }
    ASSERT_EQ(CHIP_OK, engine.filteredBlit(nearest.get(), rect(0, 0, 9, 1), src.get(), rect(0, 0, 16, 1), nullptr, 1, 1));
    ASSERT_EQ(CHIP_OK, engine.filteredBlit(filtered.get(), rect(0, 0, 9, 1), src.get(), rect(0, 0, 16, 1), nullptr, 2, 2));
    unsigned shades = 0;
    for (unsigned x = 0; x < 9; ++x) {
        uint32_t n = nearest->readPixel(x, 0), f = filtered->readPixel(x, 0);
        EXPECT_TRUE(n == 0xFF000000u || n == 0xFFFFFFFFu) << x;
        uint32_t grey = f & 0xFF;
        EXPECT_EQ(0xFF000000u | grey * 0x010101u, f) << x;
        if (grey != 0 && grey != 255) ++shades;
    }
    EXPECT_EQ(0xFF000000u, filtered->readPixel(0, 0));
    EXPECT_EQ(0xFFFFFFFFu, filtered->readPixel(8, 0));
    EXPECT_EQ(1u, shades) << "the edge falls on one output pixel between black and white";

    SurfacePtr edge = make(Surface::PIXEL_A8R8G8B8, 9, 1);
    ASSERT_EQ(CHIP_OK, engine.filteredBlit(edge.get(), rect(0, 0, 9, 1), src.get(), rect(0, 1, 16, 1), nullptr, 2, 1));
    for (unsigned x = 0; x < 9; ++x) {
        uint32_t p = edge->readPixel(x, 0);
        if ((p >> 24) != 0) EXPECT_EQ(0x00FF0000u, p & 0x00FFFFFFu) << "no green in pixel " << x;
    }
    EXPECT_EQ(0xFFFF0000u, edge->readPixel(0, 0));
    EXPECT_EQ(0u, edge->readPixel(8, 0));
    // Other formats, or filter 1 on both axes: the fast copy.
    SurfacePtr palette = make(Surface::PIXEL_PALETTE8, 9, 1);
    EXPECT_EQ(CHIP_OK, engine.filteredBlit(palette.get(), rect(0, 0, 9, 1), src.get(), rect(0, 0, 16, 1), nullptr, 2, 2));
}

TEST(Graphics2D, CopiesOverlappingRectanglesOfOneSurface) {
    Graphics2D engine;
    SurfacePtr s = make(Surface::PIXEL_A8R8G8B8, 6, 1);
    for (unsigned x = 0; x < 6; ++x) s->writePixel(x, 0, x + 1);
    ASSERT_EQ(CHIP_OK, engine.fastBlit(s.get(), rect(2, 0, 4, 1), s.get(), rect(0, 0, 4, 1)));
    const uint32_t expected[6] = {1, 2, 1, 2, 3, 4};
    for (unsigned x = 0; x < 6; ++x) EXPECT_EQ(expected[x], s->readPixel(x, 0)) << x;
}

TEST(Graphics2D, PaletteSurfacesCopyIndices) {
    Graphics2D engine;
    SurfacePtr a = make(Surface::PIXEL_PALETTE8, 2, 1), b = make(Surface::PIXEL_PALETTE8, 2, 1);
    Graphics2D::FillSettings fill = {a.get(), rect(0, 0, 2, 1), 0x07};
    ASSERT_EQ(CHIP_OK, engine.fill(fill));
    ASSERT_EQ(CHIP_OK, engine.fastBlit(b.get(), rect(0, 0, 2, 1), a.get(), rect(0, 0, 2, 1)));
    EXPECT_EQ(7, b->row(0)[1]);
}

// A fill writes its colour, in the surface's format, to exactly the pixels of its rectangle: runs
// of every length from one pixel up, in each format, the pixels beside them untouched.
TEST(Graphics2D, FillsWriteExactlyTheirRectangleInEveryFormat) {
    const int formats[] = {Surface::PIXEL_PALETTE8, Surface::PIXEL_A4R4G4B4, Surface::PIXEL_A8R8G8B8, Surface::PIXEL_R5G6B5};
    for (int format : formats) {
        for (unsigned width = 1; width <= 37; width += 3) {
            Graphics2D engine;
            SurfacePtr s = make(format, 41, 4), expected = make(format, 41, 4);
            for (unsigned y = 0; y < 4; ++y)
                for (unsigned x = 0; x < 41; ++x) {
                    s->writePixel(x, y, 0x11223344u + x);
                    expected->writePixel(x, y, 0x11223344u + x);
                }
            Graphics2D::FillSettings fill = {s.get(), rect(2, 1, width, 2), 0xC0A05030};
            ASSERT_EQ(CHIP_OK, engine.fill(fill));
            for (unsigned y = 1; y < 3; ++y)
                for (unsigned x = 2; x < 2 + width; ++x) expected->writePixel(x, y, 0xC0A05030);
            for (unsigned y = 0; y < 4; ++y)
                for (unsigned x = 0; x < 41; ++x)
                    ASSERT_EQ(expected->readPixel(x, y), s->readPixel(x, y)) << "format " << format << " width " << width << " at " << x << "," << y;
        }
    }
}

TEST(Graphics2D, RefusesRectanglesOutsideAndAnswersBusyWhenAsked) {
    Graphics2D engine;
    SurfacePtr s = make(Surface::PIXEL_A8R8G8B8, 4, 4);
    Graphics2D::FillSettings outside = {s.get(), rect(2, 2, 3, 1), 0xFFFFFFFF};
    EXPECT_EQ(CHIP_ERROR_BAD_ARGUMENT, engine.fill(outside));
    Graphics2D::FillSettings negative = {s.get(), rect(-1, 0, 1, 1), 0xFFFFFFFF};
    EXPECT_EQ(CHIP_ERROR_BAD_ARGUMENT, engine.fill(negative));
    engine.answerBusy(1);
    Graphics2D::FillSettings fill = {s.get(), rect(0, 0, 4, 4), 0xFFFFFFFF};
    EXPECT_EQ(CHIP_ERROR_BUSY, engine.fill(fill));
    EXPECT_EQ(0u, s->readPixel(0, 0));
    EXPECT_EQ(CHIP_OK, engine.fill(fill));
    EXPECT_EQ(0xFFFFFFFFu, s->readPixel(3, 3));
}

TEST(Graphics2D, CheckpointRunsItsCallBackOnlyWithWorkPending) {
    Graphics2D engine;
    int calls = 0;
    engine.setCheckpointCallback(ChipCallback{[](void* c, int) { ++*static_cast<int*>(c); }, &calls, 0});
    EXPECT_EQ(CHIP_OK, engine.checkpoint());
    SurfacePtr s = make(Surface::PIXEL_A8R8G8B8, 1, 1);
    Graphics2D::FillSettings fill = {s.get(), rect(0, 0, 1, 1), 1};
    engine.fill(fill);
    EXPECT_EQ(CHIP_QUEUED, engine.checkpoint());
    EXPECT_EQ(1, calls);
    EXPECT_EQ(CHIP_OK, engine.checkpoint());
}

class DisplayGraphics : public ::testing::Test {
protected:
    void SetUp() override {
        ChipClock::instance().setManual(true);
        ChipPlatform::instance().display(0)->reset();
    }
    void TearDown() override {
        ChipPlatform::instance().display(0)->reset();
        ChipClock::instance().setManual(false);
    }
    // Display 0 at 1280 x 720 on background, showing the clip of frame over the whole screen
    // once the next vertical sync has passed.
    static void showOnScreen(Surface* frame, const VideoRect& clip, uint32_t background) {
        Display* display = ChipPlatform::instance().display(0);
        Display::Settings settings;
        display->getSettings(&settings);
        settings.format = 35;  // 1280 x 720
        settings.backgroundColour = background;
        ASSERT_EQ(CHIP_OK, display->setSettings(settings));
        Display::GraphicsSettings g;
        display->getGraphicsSettings(&g);
        g.enabled = true;
        g.position = VideoRect{0, 0, 1280, 720};
        g.clip = clip;
        ASSERT_EQ(CHIP_OK, display->setGraphicsSettings(g));
        display->setGraphicsFramebuffer(frame);
        ChipClock::instance().advance(1800);
    }
};

// With the time running and nothing else to present, the refresh thread sleeps; a frame buffer
// handed over wakes it for the next vertical sync.
TEST(DisplayGraphicsRunning, AFrameBufferHandedOverIsShownWithoutAnyoneMovingTheClock) {
    Display* display = ChipPlatform::instance().display(0);
    display->reset();
    struct Shown {
        std::mutex lock;
        std::condition_variable changed;
        int count = 0;
    } shown;
    Display::GraphicsSettings g;
    display->getGraphicsSettings(&g);
    g.frameBufferCallback = ChipCallback{[](void* c, int) {
                                             Shown* s = static_cast<Shown*>(c);
                                             std::lock_guard<std::mutex> hold(s->lock);
                                             ++s->count;
                                             s->changed.notify_all();
                                         },
                                         &shown, 0};
    ASSERT_EQ(CHIP_OK, display->setGraphicsSettings(g));
    SurfacePtr frame = make(Surface::PIXEL_A8R8G8B8, 16, 9);
    for (int handedOver = 1; handedOver <= 2; ++handedOver) {
        display->setGraphicsFramebuffer(handedOver == 1 ? frame.get() : nullptr);
        std::unique_lock<std::mutex> hold(shown.lock);
        ASSERT_TRUE(shown.changed.wait_for(hold, std::chrono::seconds(60), [&] { return shown.count == handedOver; }));
    }
    EXPECT_EQ(nullptr, display->shownFramebuffer());
    display->reset();
}

TEST_F(DisplayGraphics, FrameBufferShownAtTheVerticalSyncWithItsCallBack) {
    Display* display = ChipPlatform::instance().display(0);
    int reported = 0;
    Display::GraphicsSettings g;
    display->getGraphicsSettings(&g);
    g.frameBufferCallback = ChipCallback{[](void* c, int) { ++*static_cast<int*>(c); }, &reported, 0};
    ASSERT_EQ(CHIP_OK, display->setGraphicsSettings(g));
    SurfacePtr frame = make(Surface::PIXEL_A8R8G8B8, 16, 9);
    display->setGraphicsFramebuffer(frame.get());
    EXPECT_EQ(nullptr, display->shownFramebuffer());
    EXPECT_EQ(0, reported);
    ChipClock::instance().advance(1800);
    EXPECT_EQ(frame.get(), display->shownFramebuffer());
    EXPECT_EQ(1, reported);
    ChipClock::instance().advance(1800);
    EXPECT_EQ(1, reported);  // nothing new handed over
    display->setGraphicsFramebuffer(nullptr);
    ChipClock::instance().advance(1800);
}

TEST_F(DisplayGraphics, ScreenPngHasBackgroundTestCardFreeAndGraphicsOnTopAsPilReadsIt) {
    TempRoot root;
    Display* display = ChipPlatform::instance().display(0);
    SurfacePtr frame = make(Surface::PIXEL_A8R8G8B8, 1280, 720);
    for (unsigned y = 0; y < 720; ++y)
        for (unsigned x = 640; x < 1280; ++x) frame->writePixel(x, y, 0x80FF0000);  // half red on the right
    showOnScreen(frame.get(), VideoRect{0, 0, 1280, 720}, 0x00102030);
    std::string path = root.path() + "/screen.png";
    ASSERT_TRUE(DisplayScreen::savePng(0, path));
    // Left: the background; right: half red over it.
    std::string command = "/usr/bin/python3 -c \"from PIL import Image; i = Image.open('" + path +
                          "'); assert i.size == (1280, 720), i.size; assert i.getpixel((10, 10)) == (16, 32, 48), "
                          "i.getpixel((10, 10)); p = i.getpixel((900, 400)); assert p == (136, 16, 24), p\"";
    EXPECT_EQ(0, std::system(command.c_str()));
    display->setGraphicsFramebuffer(nullptr);
    ChipClock::instance().advance(1800);
}

// The graphics alpha weighs each pixel's own: half of half red over the background is a quarter
// (64) of red, the same through a clip shown at its size and one scaled up to the screen.
TEST_F(DisplayGraphics, TheGraphicsAlphaWeighsThePixelsAlpha) {
    Display* display = ChipPlatform::instance().display(0);
    SurfacePtr frame = make(Surface::PIXEL_A8R8G8B8, 1280, 720);
    GraphicsRect whole = rect(0, 0, 1280, 720);
    Graphics2D engine;
    ASSERT_EQ(CHIP_OK, engine.fill(Graphics2D::FillSettings{frame.get(), whole, 0x80FF0000}));
    for (VideoRect clip : {VideoRect{0, 0, 1280, 720}, VideoRect{0, 0, 640, 360}}) {
        showOnScreen(frame.get(), clip, 0x00102030);
        Display::GraphicsSettings g;
        display->getGraphicsSettings(&g);
        g.alpha = 0x80;
        ASSERT_EQ(CHIP_OK, display->setGraphicsSettings(g));
        DisplayScreen screen;
        ASSERT_TRUE(screen.compose(0));
        // 255 x 64 / 255 + 16 x 191 / 255 = 76, 32 x 191 / 255 = 24, 48 x 191 / 255 = 36.
        EXPECT_EQ(0xFF4C1824u, screen.pixel(0, 0)) << clip.width;
        EXPECT_EQ(0xFF4C1824u, screen.pixel(1279, 719)) << clip.width;
    }
    display->setGraphicsFramebuffer(nullptr);
    ChipClock::instance().advance(1800);
}

// The graphics are taken apart from the composition (the OSD driver takes them under its lock and
// composes after letting it go): what is drawn into the frame buffer in between is not in the
// picture, and a composition without a take reads the frame buffer as it is then. The frame buffer
// is clipped and scaled (a 4 x 2 clip at 2,1 shown over the whole 16 x 8 display area).
TEST_F(DisplayGraphics, ACompositionShowsTheGraphicsAsTakenNotAsDrawnAfter) {
    Display* display = ChipPlatform::instance().display(0);
    SurfacePtr frame = make(Surface::PIXEL_A8R8G8B8, 8, 4);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 8; ++x) frame->writePixel(x, y, x >= 4 ? 0xFF00FF00 : 0xFF0000FF);
    showOnScreen(frame.get(), VideoRect{2, 1, 4, 2}, 0);

    DisplayScreen screen;
    ASSERT_TRUE(screen.takeGraphics(0));
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 8; ++x) frame->writePixel(x, y, 0xFFFF0000);
    ASSERT_TRUE(screen.compose(0));
    // Clip columns 2-3 are blue, 4-5 green: the left half of the screen blue, the right green.
    EXPECT_EQ(0xFF0000FFu, screen.pixel(10, 10));
    EXPECT_EQ(0xFF0000FFu, screen.pixel(639, 719));
    EXPECT_EQ(0xFF00FF00u, screen.pixel(640, 0));
    EXPECT_EQ(0xFF00FF00u, screen.pixel(1279, 719));

    ASSERT_TRUE(screen.compose(0));
    EXPECT_EQ(0xFFFF0000u, screen.pixel(10, 10)) << "taken again for a composition of its own";
    EXPECT_EQ(0xFFFF0000u, screen.pixel(1279, 719));
    display->setGraphicsFramebuffer(nullptr);
    ChipClock::instance().advance(1800);
}

}  // namespace
