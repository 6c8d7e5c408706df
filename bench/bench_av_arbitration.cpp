// The OSD and key paths of resource arbitration:
// - the UI palette service's blends over a full palette: a 720 x 576 frame of index pairs blended
//   through the 256 x 256 table (built once per palette, its building included), beside the same
//   frame blended by a nearest-colour search per pixel;
// - one 720 x 576 8-bit frame through the ARGB8888 and ARGB4444 emulators onto an OSD plane of the
//   porting layer, beside a plain copy of the same frame's bytes.
#include "hal/zaze/Factory.h"
#include "slx/av/AnyResourceClient.h"
#include "slx/av/EightBitOsdInterface.h"
#include "slx/av/IVRAPaletteAPI.h"
#include "slx/av/OSDProxy.h"
#include "slx/av/OSDResourceManager.h"
#include "slx/av/ResourceArbitrator.h"
#include "slx/av/ZazOsd.h"
#include "tests/slx/av/support/HeldPlane.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

namespace {

const int kWidth = 720, kHeight = 576;

std::vector<zaze::Colour> fullPalette() {
    std::mt19937 random(7);
    std::vector<zaze::Colour> colours;
    for (int i = 0; i < 256; ++i) colours.push_back(zaze::Colour(uint8_t(random()), uint8_t(random()), uint8_t(random()), uint8_t(random())));
    return colours;
}

std::vector<unsigned char> frame(unsigned seed) {
    std::mt19937 random(seed);
    std::vector<unsigned char> pixels(size_t(kWidth) * kHeight);
    for (unsigned char& p : pixels) p = uint8_t(random());
    return pixels;
}

void BM_BlendFrameThroughTable(benchmark::State& state) {
    std::vector<zaze::Colour> colours = fullPalette();
    std::vector<unsigned char> top = frame(1), bottom = frame(2), out(top.size());
    for (auto _ : state) {
        IVRAPaletteAPI api;
        api.initialise();
        api.setPalette(colours.data(), 256);
        for (size_t i = 0; i < top.size(); ++i) out[i] = api.blendColours(top[i], bottom[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(top.size()));
}
BENCHMARK(BM_BlendFrameThroughTable)->Unit(benchmark::kMillisecond);

void BM_BlendFrameByNearestSearch(benchmark::State& state) {
    std::vector<zaze::Colour> colours = fullPalette();
    std::vector<unsigned char> top = frame(1), bottom = frame(2), out(top.size());
    IVRAPaletteAPI api;
    api.initialise();
    api.setPalette(colours.data(), 256);
    for (auto _ : state) {
        for (size_t i = 0; i < top.size(); ++i) out[i] = api.directBlend(top[i], bottom[i]);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(top.size()));
}
BENCHMARK(BM_BlendFrameByNearestSearch)->Unit(benchmark::kMillisecond);

// A 720 x 576 plane of the format held by a client, and its 8-bit drawing interface.
struct EmulatedPlane {
    explicit EmulatedPlane(unsigned format) : held(format, kWidth, kHeight) {
        eight.reset(EightBitOsdInterface::create(*held.proxy));
        std::vector<zaze::Colour> colours = fullPalette();
        if (eight) eight->setPalette(colours.data());
    }
    ~EmulatedPlane() { eight.reset(); }
    osdplanes::HeldPlane held;
    std::unique_ptr<EightBitOsdInterface> eight;
};

void emulatedFrame(benchmark::State& state, unsigned format) {
    EmulatedPlane plane(format);
    if (!plane.eight) {
        state.SkipWithError("no emulator");
        return;
    }
    std::vector<unsigned char> pixels = frame(3);
    for (auto _ : state) plane.eight->blit(0, 0, kWidth, kHeight, kWidth, kHeight, pixels.data(), 0, 0);
    state.SetItemsProcessed(state.iterations() * int64_t(pixels.size()));
}

void BM_FrameThroughArgb8888Emulator(benchmark::State& state) { emulatedFrame(state, osdplanes::ARGB8888); }
BENCHMARK(BM_FrameThroughArgb8888Emulator)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameThroughArgb4444Emulator(benchmark::State& state) { emulatedFrame(state, osdplanes::ARGB4444); }
BENCHMARK(BM_FrameThroughArgb4444Emulator)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameCopiedAsBytes(benchmark::State& state) {
    std::vector<unsigned char> pixels = frame(3);
    std::vector<uint32_t> out(pixels.size());
    for (auto _ : state) {
        std::memcpy(out.data(), pixels.data(), pixels.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(BM_FrameCopiedAsBytes)->Unit(benchmark::kMillisecond);

}  // namespace
