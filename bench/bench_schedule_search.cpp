// The programme guide search on the UI thread: one view slice (20 service-days) over 200 services
// with eight days of schedule each, beside the sort and redisplay of 100 results in the results
// list, each up to the rendered 1280 x 720 ARGB8888 frame of the porting layer's OSD plane.
#include "app/scheduletimeline/ScheduleSearchResultsDialog.h"
#include "app/scheduletimeline/SearchedEventPtrComparer.h"
#include "tests/app/scheduletimeline/SearchResultsTestWorld.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

using timelinetest::kSix;

const char* const kSearchBenchTitles[] = {"Evening News", "Garden Hour", "The Big Quiz", "World News", "Film: The Long Road", "Kitchen Table"};
const unsigned kSearchBenchMinutes[] = {30, 60, 45, 90, 30, 60, 75};

// 200 services, eight days of back-to-back programmes from this morning.
struct SearchBench {
    SearchBench() {
        channels.numbered(200);
        const unsigned first = kSix - 18 * 3600;
        for (int s = 0; s < 200; ++s) {
            std::vector<ServiceEvent>& events = source.schedules[200 + s];
            unsigned start = first;
            for (unsigned n = 0; start < first + 8 * 86400; ++n) {
                const unsigned duration = kSearchBenchMinutes[(n + unsigned(s)) % 7] * 60;
                events.push_back(timelinetest::event(n + 1, start, duration, kSearchBenchTitles[(n + unsigned(s)) % 6]));
                start += duration;
            }
        }
        if (run.started) search.reset(new searchtest::SearchRun(run, source, channels, criteria));
    }
    ~SearchBench() { search.reset(); }
    bool ready() const { return search && search->modal->opened; }

    appscreen::AppScreenRun run;
    searchtest::SearchSource source;
    searchtest::SearchChannels channels;
    searchtest::Criteria criteria;  // "news" over all channels, today to a week on
    std::unique_ptr<searchtest::SearchRun> search;
};

void BM_ScheduleSearchViewSlice(benchmark::State& state) {
    SearchBench bench;
    if (!bench.ready()) {
        state.SkipWithError("no screen");
        return;
    }
    for (auto _ : state) bench.search->slice();
    state.counters["results"] = double(bench.search->names().size());
}
BENCHMARK(BM_ScheduleSearchViewSlice)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_ScheduleSearchSortAndRedisplay100(benchmark::State& state) {
    SearchBench bench;
    if (!bench.ready()) {
        state.SkipWithError("no screen");
        return;
    }
    while (bench.search->names().size() < 100 && bench.search->slice() != 0) {
    }
    ArrayOfSearchedEventPtr shuffled;
    bench.run.run([&] { shuffled = bench.search->dialog->results(); });
    if (shuffled.size() != 100) {
        state.SkipWithError("the search did not reach 100 results");
        return;
    }
    std::mt19937 random(7);
    for (auto _ : state) {
        state.PauseTiming();
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        state.ResumeTiming();
        bench.run.run([&] {
            heapSortSearchedEvents(shuffled, SearchedEventPtrComparer());
            bench.search->dialog->resultsList()->update();
        });
    }
}
BENCHMARK(BM_ScheduleSearchSortAndRedisplay100)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace
