// The MHEG engine's drawing at 1280x720 ARGB8888 over the graphics layer, each beside its floor in
// the same run: a forced full redraw of a scene of ten bordered rectangles and a text through the
// engine's renderer "mheg" (surfaces composed into a frame in memory through a blit of ours)
// beside the context filling the same boxes alone; 100 lines drawn into a DynamicLineArt canvas
// (each line run at once into its off-screen buffer) beside the same lines run straight into an
// off-screen context; a text redrawn after SetTextColour (its surface cleared, the text set again
// in the built-in font in the new colour, the changed box rendered) beside the same box filled
// alone.
#include "bench/MemoryFrame.h"
#include "hal/Factory.h"
#include "hal/LineCommand.h"
#include "hal/RectCommand.h"
#include "hal/TextCommand.h"
#include "hal/TextControls.h"
#include "mheg/engine/LineArt.h"
#include "mheg/engine/MHEGDisplayResources.h"
#include "mheg/engine/Text.h"
#include "mheg/host/MhegFonts.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = MemoryFrame::kWidth, kHeight = MemoryFrame::kHeight;
using MemoryBlit = MemoryFrame;

struct Drawing {
    MHEGPaletteAPI palette;
    std::unique_ptr<hal::Factory> factory{hal::createFactory(hal::ScreenSize(kWidth, kHeight), zaze::ColourModel::ARGB8888, &palette)};
    const hal::AnyColourAPI& colours() const { return *factory->getColourAPI(); }
    zaze::ColourData colour(uint8_t r, uint8_t g, uint8_t b) const { return colours().fromDirectColour(zaze::Colour(255, r, g, b)); }
};

std::vector<URect> sceneBoxes() {
    std::vector<URect> boxes;
    for (int i = 0; i < 10; ++i) boxes.push_back(URect(UPoint(40 + 120 * i, 60 + 50 * i), USize(110, 80)));
    return boxes;
}

void BM_FullRedrawOfAScene(benchmark::State& state) {
    Drawing drawing;
    MemoryBlit blit;
    std::unique_ptr<hal::AnyDrawContext> screen(drawing.factory->createOnScreenDrawContext(blit, true));
    std::unique_ptr<hal::AnyRenderer> renderer(drawing.factory->createRenderer("mheg", *screen));
    hal::Pen pen(drawing.colour(255, 255, 255), drawing.colour(200, 0, 0), 6, true, 1);
    std::vector<hal::AnySurface*> surfaces;
    for (const URect& box : sceneBoxes()) {
        hal::AnySurface* surface = drawing.factory->createSurface(*renderer, box.left, box.top, box.Width(), box.Height());
        renderer->insertOnTopOfDisplay(*surface);
        surface->enable(true);
        hal::RectCommand::drawRect(*surface, pen, URect(UPoint(0, 0), box.Size()));
        surfaces.push_back(surface);
    }
    for (auto _ : state) {
        renderer->requestFullScreenRefresh();
        renderer->render(true);
    }
    // The redraw drew: a rectangle's inside is its fill, its border its line.
    const URect first = sceneBoxes().front();
    state.counters["fill"] = double(blit.at(first.left + 50, first.top + 40) & 0xffffff);
    state.counters["line"] = double(blit.at(first.left + 2, first.top + 2) & 0xffffff);
    for (hal::AnySurface* surface : surfaces) {
        renderer->remove(*surface);
        delete surface;
    }
}
BENCHMARK(BM_FullRedrawOfAScene)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// The floor: the same boxes filled straight into the frame.
void BM_FillTheSameBoxes(benchmark::State& state) {
    Drawing drawing;
    MemoryBlit blit;
    std::unique_ptr<hal::AnyDrawContext> screen(drawing.factory->createOnScreenDrawContext(blit, true));
    const zaze::ColourData red = drawing.colour(200, 0, 0), transparent = drawing.colours().getTransparentColour();
    for (auto _ : state) {
        screen->lockOsd();
        screen->fillRegionNoBlending(URect(UPoint(0, 0), USize(kWidth, kHeight)), transparent);
        for (const URect& box : sceneBoxes()) screen->fillRegion(box, red, true);
        screen->unlockOsd(URect(UPoint(0, 0), USize(kWidth, kHeight)));
    }
}
BENCHMARK(BM_FillTheSameBoxes)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_HundredLinesIntoACanvas(benchmark::State& state) {
    Drawing drawing;
    MemoryBlit blit;
    std::unique_ptr<hal::AnyDrawContext> screen(drawing.factory->createOnScreenDrawContext(blit, true));
    std::unique_ptr<hal::AnyRenderer> renderer(drawing.factory->createRenderer("mheg", *screen));
    hal::Pen pen(drawing.colour(255, 255, 0), drawing.colour(0, 0, 0), 2, true, 1);
    auto* canvas = new DynamicLineArtSurface(drawing.factory->createSurface(*renderer, 100, 100, 600, 400),
                                             drawing.factory->createOffScreenDrawContext(600, 400), pen, 4);
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) hal::LineCommand::drawLine(*canvas, pen, UPoint(i * 6, 0), UPoint(600 - i * 6, 399));
    }
    delete canvas;
}
BENCHMARK(BM_HundredLinesIntoACanvas)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The floor: the same lines run straight into an off-screen context.
void BM_HundredLinesIntoAContext(benchmark::State& state) {
    Drawing drawing;
    std::unique_ptr<hal::AnyDrawContext> context(drawing.factory->createOffScreenDrawContext(600, 400));
    hal::Pen pen(drawing.colour(255, 255, 0), drawing.colour(0, 0, 0), 2, true, 1);
    const URect box(UPoint(0, 0), USize(600, 400));
    for (auto _ : state) {
        context->lockOsd();
        for (int i = 0; i < 100; ++i) {
            hal::LineCommand line(pen, UPoint(i * 6, 0), UPoint(600 - i * 6, 399));
            line.execute(*context, box, box);
        }
        context->unlockOsd(box);
    }
}
BENCHMARK(BM_HundredLinesIntoAContext)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// A text of the scene's size (24 points, as the engine scales it for 1280x720) at (200, 500) of
// the scene: each round its colour changes, as SetTextColour does, and the text redraws and
// renders.
void BM_TextRedrawnAfterSetTextColour(benchmark::State& state) {
    Drawing drawing;
    MemoryBlit blit;
    std::unique_ptr<hal::AnyDrawContext> screen(drawing.factory->createOnScreenDrawContext(blit, true));
    std::unique_ptr<hal::AnyRenderer> renderer(drawing.factory->createRenderer("mheg", *screen));
    UkMhegFontCharacterFilter filter;
    std::unique_ptr<hal::AnyBitmapFont> font(drawing.factory->createMhegFreetypeFont(
        mhegBuiltInFontData(), mhegBuiltInFontLength(), 24, kWidth, kHeight, false, true, false, false, filter));
    if (!font) {
        state.SkipWithError("no built-in font");
        return;
    }
    const URect box(UPoint(355, 625), USize(711, 50));
    // Laid out in scene space, as the engine sets its texts: 400 x 40 at (200, 500).
    URect scene(UPoint(200, 500), USize(400, 40));
    hal::AnySurface* surface = drawing.factory->createSurface(*renderer, box.left, box.top, box.Width(), box.Height());
    renderer->insertOnTopOfDisplay(*surface);
    surface->enable(true);
    const char* text = "BBC NEWS  Press RED for the news headlines";
    const zaze::ColourData colours[2] = {drawing.colour(255, 255, 255), drawing.colour(255, 255, 0)};
    const zaze::ColourData background = drawing.colour(0, 0, 160);
    int round = 0;
    for (auto _ : state) {
        hal::TextControls controls(URect(0, 0, 0, 0), 28, 0, colours[round++ & 1], background, hal::left_to_right, hal::justify_start,
                                   hal::justify_start, kWidth, kHeight, false, hal::clip_whole_glyphs, nullptr, -1, true, 0);
        surface->clear();
        hal::TextCommand::drawText(*surface, drawing.colours(), reinterpret_cast<const unsigned char*>(text), int(std::strlen(text)),
                                   *font, controls, nullptr, nullptr, &scene);
        renderer->render(false);
    }
    // The text drew: its box's corner is the background.
    state.counters["background"] = double(blit.at(box.left + 1, box.top + 1) & 0xffffff);
    renderer->remove(*surface);
    delete surface;
}
BENCHMARK(BM_TextRedrawnAfterSetTextColour)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

// The floor: the same box filled in the background alone.
void BM_FillTheTextsBox(benchmark::State& state) {
    Drawing drawing;
    MemoryBlit blit;
    std::unique_ptr<hal::AnyDrawContext> screen(drawing.factory->createOnScreenDrawContext(blit, true));
    const URect box(UPoint(355, 625), USize(711, 50));
    const zaze::ColourData background = drawing.colour(0, 0, 160);
    for (auto _ : state) {
        screen->lockOsd();
        screen->fillRegion(box, background, true);
        screen->unlockOsd(box);
    }
}
BENCHMARK(BM_FillTheTextsBox)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
