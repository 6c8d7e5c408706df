// DVB subtitles: the PES parser in MB/s over the UK capture's subtitle PES; one display set of
// that capture decoded and drawn whole (a total redraw) on 720 x 576 ARGB8888 and CLUT8 planes;
// the 1920x1080 re-encode's first page scaled onto a 1280 x 720 ARGB8888 plane.
#include "slx/av/subtitle/DVBRenderer.h"
#include "slx/av/subtitle/PESProc.h"
#include "tests/slx/av/support/HeldPlane.h"
#include "tests/support/MediaStreams.h"
#include "utilities/CircBuf.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> fixture(const char* name) {
    return mediatest::readFile(std::string(QUOLT_FIXTURES_DIR) + "/subtitles/" + name);
}

// The first PES packet of a stream of them.
std::vector<uint8_t> firstPes(const std::vector<uint8_t>& stream) {
    if (stream.size() < 6) return {};
    size_t length = 6 + ((size_t(stream[4]) << 8) | stream[5]);
    return std::vector<uint8_t>(stream.begin(), stream.begin() + long(std::min(length, stream.size())));
}

// Feeds the parser and hands each segment to the renderer; the number of segments.
unsigned feed(PESProc& parser, DVBRenderer* renderer, const std::vector<uint8_t>& data, uint32_t now) {
    parser.addData(data.data(), int(data.size()));
    unsigned segments = 0;
    while (parser.segmentAvailable()) {
        std::unique_ptr<SubtitleSegmentMessage> m(parser.segmentMessage());
        unsigned code = parser.segmentSent() ? DVBRenderer::SEGMENT : DVBRenderer::FIRST_SEGMENT;
        parser.setSegmentSent();
        ++segments;
        if (renderer == nullptr) continue;
        unsigned result = renderer->takeSegment(code, *m, parser.pts(), now);
        if (result != DisplaySet::NOTHING) renderer->stateChange(result, now);
    }
    return segments;
}

void BM_PesParsing(benchmark::State& state) {
    std::vector<uint8_t> stream = fixture("uk-bbcnews-01f9.pes");
    CircBuf ring;
    ring.init(204800);
    PESProc parser(&ring);
    parser.language(1, 1);
    for (auto _ : state) {
        parser.reset();
        ring.empty();
        benchmark::DoNotOptimize(feed(parser, nullptr, stream, 1000));
    }
    state.SetBytesProcessed(state.iterations() * int64_t(stream.size()));
}
BENCHMARK(BM_PesParsing);

// One display set decoded and drawn whole each round: the renderer is reset and shown afresh.
void displaySet(benchmark::State& state, const char* name, unsigned format, unsigned width, unsigned height) {
    osdplanes::HeldPlane plane(format, width, height);
    std::vector<uint8_t> pes = firstPes(fixture(name));
    CircBuf ring;
    ring.init(204800);
    PESProc parser(&ring);
    parser.language(1, 1);
    DVBRenderer renderer(nullptr, nullptr, ring);
    for (auto _ : state) {
        renderer.reset(false);
        renderer.hide();
        renderer.show(plane.proxy.get());
        parser.reset();
        benchmark::DoNotOptimize(feed(parser, &renderer, pes, 1000));
    }
}

void BM_UkDisplaySetOnArgb8888(benchmark::State& state) {
    displaySet(state, "uk-bbcnews-01f9.pes", osdplanes::ARGB8888, 720, 576);
}
BENCHMARK(BM_UkDisplaySetOnArgb8888)->Unit(benchmark::kMicrosecond)->Iterations(10);
void BM_UkDisplaySetOnClut8(benchmark::State& state) { displaySet(state, "uk-bbcnews-01f9.pes", osdplanes::CLUT8, 720, 576); }
BENCHMARK(BM_UkDisplaySetOnClut8)->Unit(benchmark::kMicrosecond)->Iterations(10);
void BM_HdDisplaySetOn1280x720(benchmark::State& state) {
    displaySet(state, "uk-bbcnews-hd-reencode.pes", osdplanes::ARGB8888, 1280, 720);
}
BENCHMARK(BM_HdDisplaySetOn1280x720)->Unit(benchmark::kMicrosecond)->Iterations(10);

}  // namespace
