// Compositions of the OSD: four full-screen 1280 x 720 ARGB8888 planes composed back to front
// into the frame buffer (the back one copied, three blended source-over), flipped to the display
// (the frame scaled into the 720 x 576 frame buffer of the second display and copied forward into
// the next drawing buffer), through ZAZ_OsdUpdate on the simulated 2D engine; beside pixman
// (libpixman-1) doing the same work on the same planes in the same run: one copy, three
// over-blends, one nearest scale to 720 x 576 and one full-frame copy. Figure: compositions per
// second (items per second). BM_OsdCompositionOf40x40: the same planes, the front one showing a
// changed 40 x 40 rectangle (at a new place each time): only that rectangle is composed again,
// flipped, scaled and copied forward; its time beside BM_OsdComposition's is what a key press in
// a menu costs beside a full screen.
#include "platform/chip/ChipClock.h"
#include "platform/chip/Surface.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_osd_private.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <vector>

namespace {

uint32_t planePixel(unsigned plane, unsigned x, unsigned y) {
    uint32_t alpha = plane == 3 ? 0xFF : (x + y * 3 + plane * 50) & 0xFF;
    return alpha << 24 | ((x * 7 + plane) & 0xFF) << 16 | ((y * 5) & 0xFF) << 8 | ((x ^ y) & 0xFF);
}

void osdCompositionRun(benchmark::State& state, unsigned side) {
    ChipClock::instance().setManual(true);
    zaz_OsdInit();
    zaz_osd_reset_for_test();
    ZAZ_OsdPlaneHandle planes[4];
    ZAZ_OsdRect all = {0, 0, 1280, 720};
    for (unsigned i = 0; i < 4; ++i) {
        planes[i] = ZAZ_OsdPlaneOpen(i, 1280, 720, ZAZ_OSD_ARGB8888);
        for (unsigned y = 0; y < 720; ++y)
            for (unsigned x = 0; x < 1280; ++x) planes[i]->surface->writePixel(x, y, planePixel(i, x, y));
        ZAZ_OsdPlaneSetVisible(planes[i], 1);
        ZAZ_OsdUpdate(planes[i], &all);  // the plane has content: every composition draws it
    }
    ChipClock::instance().advance(1800);
    ZazOsdCounters before = zaz_osd_counters();
    Graphics2D::Counters engine = get_graphics2d_handle()->counters();
    unsigned step = 0;
    for (auto _ : state) {
        ChipClock::instance().advance(1800);  // the display reports the last buffer: the next flips
        if (side == 0) {
            ZAZ_OsdUpdate(planes[0], &all);
        } else {
            ++step;
            ZAZ_OsdRect changed = {static_cast<int32_t>((step * 97) % (1280 - side)), static_cast<int32_t>((step * 53) % (720 - side)),
                                   side, side};
            ZAZ_OsdUpdate(planes[0], &changed);
        }
    }
    state.SetItemsProcessed(state.iterations());
    ZazOsdCounters after = zaz_osd_counters();
    Graphics2D::Counters engineAfter = get_graphics2d_handle()->counters();
    double n = static_cast<double>(state.iterations());
    // Per composition: 4 plane blits (the back one a copy), 1 flip with its scale and copy forward.
    state.counters["flips"] = (after.flips - before.flips) / n;
    state.counters["blits"] = (engineAfter.blits - engine.blits) / n;
    state.counters["copies"] = (engineAfter.fastBlits - engine.fastBlits) / n;
    state.counters["pixels"] = static_cast<double>(after.composedPixels - before.composedPixels) / n;
    zaz_osd_reset_for_test();
    ChipClock::instance().setManual(false);
}

void BM_OsdComposition(benchmark::State& state) { osdCompositionRun(state, 0); }
BENCHMARK(BM_OsdComposition)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OsdCompositionOf40x40(benchmark::State& state) { osdCompositionRun(state, 40); }
BENCHMARK(BM_OsdCompositionOf40x40)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PixmanComposition(benchmark::State& state) {
    std::vector<std::vector<uint32_t>> pixels(4, std::vector<uint32_t>(1280 * 720));
    pixman_image_t* planes[4];
    for (unsigned i = 0; i < 4; ++i) {
        for (unsigned y = 0; y < 720; ++y)
            for (unsigned x = 0; x < 1280; ++x) pixels[i][y * 1280 + x] = planePixel(i, x, y);
        planes[i] = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1280, 720, pixels[i].data(), 1280 * 4);
    }
    std::vector<uint32_t> frameBits(1280 * 720), nextBits(1280 * 720), cloneBits(720 * 576);
    pixman_image_t* frame = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1280, 720, frameBits.data(), 1280 * 4);
    pixman_image_t* next = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1280, 720, nextBits.data(), 1280 * 4);
    pixman_image_t* clone = pixman_image_create_bits(PIXMAN_a8r8g8b8, 720, 576, cloneBits.data(), 720 * 4);
    pixman_transform_t scale;
    pixman_transform_init_scale(&scale, pixman_double_to_fixed(1280.0 / 720.0), pixman_double_to_fixed(720.0 / 576.0));
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, planes[3], nullptr, frame, 0, 0, 0, 0, 0, 0, 1280, 720);
        for (int i = 2; i >= 0; --i)
            pixman_image_composite32(PIXMAN_OP_OVER, planes[i], nullptr, frame, 0, 0, 0, 0, 0, 0, 1280, 720);
        pixman_image_set_transform(frame, &scale);
        pixman_image_set_filter(frame, PIXMAN_FILTER_NEAREST, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, frame, nullptr, clone, 0, 0, 0, 0, 0, 0, 720, 576);
        pixman_image_set_transform(frame, nullptr);
        pixman_image_composite32(PIXMAN_OP_SRC, frame, nullptr, next, 0, 0, 0, 0, 0, 0, 1280, 720);
        benchmark::DoNotOptimize(cloneBits.data());
    }
    state.SetItemsProcessed(state.iterations());
    for (pixman_image_t* image : planes) pixman_image_unref(image);
    pixman_image_unref(frame);
    pixman_image_unref(next);
    pixman_image_unref(clone);
}
BENCHMARK(BM_PixmanComposition)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
