// The guide's timeline grid on the application screen (1280 x 720 ARGB8888 OSD plane): one
// refresh of 10 rows over a 4 hour window with 20 events per row (every row reads its schedule
// again and lays out its buttons, as the guide's 20 s refresh does), and a page move through 200
// channels. The heap allocations of one refresh after warm-up are reported as a counter
// ("allocations"), counted by this program's own operator new.
#include "app/scheduletimeline/ListTimelineBox.h"
#include "app/scheduletimeline/ServiceTimelineBox.h"
#include "tests/app/scheduletimeline/TimelineTestWorld.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace {

std::atomic<unsigned long> s_guideBenchAllocations{0};

}  // namespace

void* operator new(std::size_t size) {
    s_guideBenchAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace timelinetest;

const int kGuideBenchChannels = 200;
const int kGuideBenchRows = 10;
const unsigned kGuideBenchWindow = 4 * kHour;

struct GuideBench {
    GuideBench() : channels(kGuideBenchChannels) {
        // 20 events of 12 minutes in the 4 hour window from 16:00, on every channel.
        for (int c = 0; c < kGuideBenchChannels; ++c) {
            std::vector<ServiceEvent>& list = schedule.schedules[100 + c];
            for (unsigned i = 0; i < 20; ++i) list.push_back(event(unsigned(c) * 20 + i + 1, kSix - 2 * kHour + i * 720, 720, "Programme " + std::to_string(i)));
        }
        if (!run.started) return;
        run.run([&] {
            grid.reset(new ListTimelineBox(run.ui(), channels, *run.context, schedule));
            grid->setInitialInterval(int(kGuideBenchWindow));
            grid->setInitialSelected(0);
            grid->create(kGuideBenchRows, IVRARect(300, 120, 1260, 120 + kGuideBenchRows * 50), nullptr);
            grid->redrawTimelinesAt(DateTime(kSix - 2 * kHour), false);
        });
    }
    ~GuideBench() {
        run.run([&] {
            if (grid) grid->destroy();
            grid.reset();
        });
    }
    appscreen::AppScreenRun run;
    Schedule schedule;
    Channels channels;
    std::unique_ptr<ListTimelineBox> grid;
};

void BM_GuideRefreshTenRowsFourHours(benchmark::State& state) {
    GuideBench bench;
    if (!bench.run.started) {
        state.SkipWithError("no screen");
        return;
    }
    const DateTime start(kSix - 2 * kHour);
    // Warm-up: the button pool and the rows' lists at their largest.
    for (int i = 0; i < 3; ++i) bench.run.run([&] { bench.grid->redrawTimelinesAt(start, false); });
    unsigned long allocations = 0, refreshes = 0;
    for (auto _ : state) {
        bench.run.run([&] {
            unsigned long before = s_guideBenchAllocations.load();
            bench.grid->redrawTimelinesAt(start, false);
            allocations += s_guideBenchAllocations.load() - before;
            ++refreshes;
        });
    }
    int buttons = 0;
    bench.run.run([&] { buttons = bench.grid->getFocused() != nullptr ? int(bench.grid->getFocused()->items().size()) : 0; });
    if (buttons != 20) state.SkipWithError("the focused row does not show its 20 events");
    state.counters["allocations"] = refreshes == 0 ? 0.0 : double(allocations) / double(refreshes);
}
BENCHMARK(BM_GuideRefreshTenRowsFourHours)->Unit(benchmark::kMillisecond)->Iterations(100);

void BM_GuidePageMoveTwoHundredChannels(benchmark::State& state) {
    GuideBench bench;
    if (!bench.run.started) {
        state.SkipWithError("no screen");
        return;
    }
    int moves = 0;
    for (auto _ : state) {
        bench.run.run([&] {
            bench.grid->pageDown();
            ++moves;
        });
    }
    int first = -1;
    bench.run.run([&] { first = bench.grid->firstItem(); });
    if (moves > 0 && first < 0) state.SkipWithError("no page shown");
}
BENCHMARK(BM_GuidePageMoveTwoHundredChannels)->Unit(benchmark::kMillisecond)->Iterations(100);

}  // namespace
