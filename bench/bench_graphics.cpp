// The graphics layer: the test scene (tests/support/GraphicsScene.h) rendered through its renderer
// into OSD planes of the porting layer (a 1280 x 720 ARGB8888 and a 720 x 576 CLUT8 plane; the
// drawing into the plane's pixels, without the OSD's composition), in full and for one 40 x 40
// change; fills and blended fills of each colour model through the colour APIs and the 2D
// library's fillers, beside pixman (libpixman-1) filling and compositing the same rectangles in
// the same run; and the 256 x 256 blend table of a full palette. Figures: items per second are
// renders, or pixels (Mpixel/s = items per second / 10^6), or tables.
#include "hal/ARGB4444ColourAPI.h"
#include "hal/ARGB8888ColourAPI.h"
#include "hal/CLUT8ColourAPI.h"
#include "hal/Factory.h"
#include "hal/RectCommand.h"
#include "hal/zaze/Factory.h"
#include "hal/zaze/FillerCollection.h"
#include "tests/support/GraphicsScene.h"
#include "tests/support/OsdTestScreen.h"
#include "tests/support/PlaneBlit.h"
#include "tests/support/PortingLayerOsd.h"
#include "tests/support/TestPaletteAPI.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <memory>
#include <vector>

namespace {

using zaze::ColourModel;

const int kFrameWidth = 1280, kFrameHeight = 720;
const int kRect = 256;  // the filled rectangle: 256 x 256 pixels at (100, 100) of the frame

TestPaletteAPI& palette() {
    static TestPaletteAPI api;
    static bool made = false;
    if (!made) {
        std::vector<zaze::Colour> colours = TestPaletteAPI::standardPalette(GraphicsScene::colours());
        api.setPalette(colours.data(), unsigned(colours.size()));
        api.createBlendTable();
        made = true;
    }
    return api;
}

// The scene on a plane of the model: state.range(0) 0 ARGB8888 1280 x 720, 1 CLUT8 720 x 576;
// state.range(1) 1 the whole screen, 0 one 40 x 40 surface redrawn.
void BM_SceneRender(benchmark::State& state) {
    bool clut8 = state.range(0) == 1;
    bool full = state.range(1) == 1;
    int width = clut8 ? 720 : 1280, height = clut8 ? 576 : 720;
    ColourModel::Model model = clut8 ? ColourModel::CLUT8 : ColourModel::ARGB8888;
    osdscreen::start();
    {
        ZAZ_OsdPlaneHandle plane = ZAZ_OsdPlaneOpen(0, uint32_t(width), uint32_t(height), zaz_osd_colour_model_from_middleware(model));
        PortingLayerOsd osd;
        zaze::Factory zazeFactory(osd);
        zazeFactory.initialise();
        std::unique_ptr<zaze::Surface> surface(zazeFactory.createSurface(ZAZ_OsdPlaneGetSurface(plane), unsigned(width), unsigned(height), model));
        if (clut8) {
            std::vector<zaze::Colour> colours = TestPaletteAPI::standardPalette(GraphicsScene::colours());
            surface->setPalette(colours.data());
        }
        PlaneBlit blit(*surface, plane);
        blit.setShowing(false);
        std::unique_ptr<hal::Factory> factory(hal::createFactory(hal::ScreenSize(width, height), model, &palette()));
        std::unique_ptr<hal::AnyDrawContext> context(factory->createOnScreenDrawContext(blit, true));
        std::unique_ptr<hal::AnyRenderer> renderer(factory->createRenderer("bench", *context));
        GraphicsScene scene(*factory, *renderer, width, height);
        if (!scene.build()) state.SkipWithError("the scene was not built");
        renderer->render(true);
        hal::AnySurface* mover = scene.mover();
        zaze::ColourData colours[2] = {factory->getColourAPI()->fromDirectColour(scene.moverColour()),
                                       factory->getColourAPI()->fromDirectColour(zaze::Colour(255, 250, 250, 250))};
        unsigned round = 0;
        for (auto _ : state) {
            if (full) {
                renderer->render(true);
            } else {
                mover->clear();
                zaze::ColourData colour = colours[++round % 2];
                hal::RectCommand::drawRect(*mover, hal::Pen(colour, colour, 0, true, 1), URect(UPoint(0, 0), USize(40, 40)));
                renderer->render(false);
            }
        }
        state.SetItemsProcessed(state.iterations());
        state.counters["locks"] = double(blit.locks()) / double(state.iterations() + 1);
        renderer.reset();
    }
    osdscreen::stop();
}
BENCHMARK(BM_SceneRender)
    ->ArgNames({"clut8", "full"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

// A frame of the model with a rectangle to fill; range(0) the model (0 CLUT8, 1 ARGB4444, 2
// ARGB8888), range(1) 1 to blend a translucent colour.
struct Frame {
    explicit Frame(int pixelSize) : pixelSize(pixelSize), bytes(size_t(kFrameWidth) * kFrameHeight * size_t(pixelSize), 0x40) {}
    unsigned char* at(int x, int y) { return &bytes[size_t(y) * pitch() + size_t(x) * pixelSize]; }
    int pitch() const { return kFrameWidth * pixelSize; }
    int pixelSize;
    std::vector<unsigned char> bytes;
};

const hal::AnyColourAPI& colourAPI(ColourModel::Model model) {
    static hal::CLUT8ColourAPI clut8(palette());
    static hal::ARGB4444ColourAPI argb4444(palette());
    static hal::ARGB8888ColourAPI argb8888(palette());
    return model == ColourModel::CLUT8 ? static_cast<const hal::AnyColourAPI&>(clut8)
         : model == ColourModel::ARGB4444 ? static_cast<const hal::AnyColourAPI&>(argb4444)
                                          : static_cast<const hal::AnyColourAPI&>(argb8888);
}

// The colours filled: opaque or translucent, as each model writes them.
uint32_t fillColour(ColourModel::Model model, bool blend) {
    switch (model) {
    case ColourModel::CLUT8: return blend ? palette().getNearestColour(zaze::Colour(128, 0, 0, 0), nullptr) : 3;
    case ColourModel::ARGB4444: return blend ? 0x8C48 : 0xFC48;
    default: return blend ? 0x80C08040 : 0xFFC08040;
    }
}

void BM_ColourAPIFill(benchmark::State& state) {
    ColourModel::Model model = static_cast<ColourModel::Model>(state.range(0));
    bool blend = state.range(1) == 1;
    const hal::AnyColourAPI& api = colourAPI(model);
    Frame frame(api.pixelSize());
    zaze::ColourData colour(fillColour(model, blend));
    for (auto _ : state) {
        api.fillRegion(frame.at(100, 100), kRect, kRect, frame.pitch(), colour, blend);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRect * kRect);
}
BENCHMARK(BM_ColourAPIFill)->ArgNames({"model", "blend"})->ArgsProduct({{0, 1, 2}, {0, 1}});

void BM_ZazeFill(benchmark::State& state) {
    ColourModel::Model model = static_cast<ColourModel::Model>(state.range(0));
    bool blend = state.range(1) == 1;
    zaze::FillerCollection fillers;
    fillers.initialise();
    const zaze::AnyFiller* filler = fillers.find(model, blend);
    Frame frame(int(ColourModel::pixelSize(model)));
    zaze::ColourData colour(fillColour(model, blend));
    if (filler == nullptr) {
        state.SkipWithError("no software filler (blended palette fills are the platform's)");
        return;
    }
    for (auto _ : state) {
        filler->fill(frame.at(100, 100), kRect, kRect, unsigned(frame.pitch()), model, colour, blend);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kRect * kRect);
}
BENCHMARK(BM_ZazeFill)->ArgNames({"model", "blend"})->ArgsProduct({{0, 1, 2}, {0, 1}});

// pixman on the same rectangles: pixman_fill for the plain fills (8, 16 and 32 bits a pixel),
// a solid source composited OVER for the blended ones (a4r4g4b4 and a8r8g8b8).
void BM_PixmanFill(benchmark::State& state) {
    ColourModel::Model model = static_cast<ColourModel::Model>(state.range(0));
    bool blend = state.range(1) == 1;
    int pixelSize = int(ColourModel::pixelSize(model));
    Frame frame(pixelSize);
    if (!blend) {
        uint32_t colour = fillColour(model, false);
        for (auto _ : state) {
            pixman_fill(reinterpret_cast<uint32_t*>(frame.bytes.data()), frame.pitch() / 4, pixelSize * 8, 100, 100, kRect, kRect,
                        colour);
            benchmark::ClobberMemory();
        }
    } else {
        if (model == ColourModel::CLUT8) {
            state.SkipWithError("pixman does not blend into palette indexes");
            return;
        }
        pixman_format_code_t format = model == ColourModel::ARGB4444 ? PIXMAN_a4r4g4b4 : PIXMAN_a8r8g8b8;
        pixman_image_t* destination =
            pixman_image_create_bits(format, kFrameWidth, kFrameHeight, reinterpret_cast<uint32_t*>(frame.bytes.data()), frame.pitch());
        pixman_color_t colour = {0x6060, 0x4040, 0x2020, 0x8080};  // premultiplied, alpha one half
        pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
        for (auto _ : state) {
            pixman_image_composite32(PIXMAN_OP_OVER, solid, nullptr, destination, 0, 0, 0, 0, 100, 100, kRect, kRect);
            benchmark::ClobberMemory();
        }
        pixman_image_unref(solid);
        pixman_image_unref(destination);
    }
    state.SetItemsProcessed(state.iterations() * kRect * kRect);
}
BENCHMARK(BM_PixmanFill)->ArgNames({"model", "blend"})->ArgsProduct({{0, 1, 2}, {0, 1}});

// The 256 x 256 blend table of a full palette: 65,536 nearest-colour searches.
void BM_BlendTable(benchmark::State& state) {
    std::vector<zaze::Colour> colours = TestPaletteAPI::standardPalette(GraphicsScene::colours());
    TestPaletteAPI api;
    api.setPalette(colours.data(), unsigned(colours.size()));
    for (auto _ : state) benchmark::DoNotOptimize(api.createBlendTable());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BlendTable)->Unit(benchmark::kMillisecond);

}  // namespace
