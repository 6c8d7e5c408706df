// The recordings library's own work on 500 recordings: their order under each of the nine orders
// (in progress first, ties by the secondary order) and the series grouping, beside one std::sort
// of the same records by start time in the same run; the disk space bar's figures with 200
// reminders' estimates, read from the simulated fixed disk's streaming partition (its statvfs
// counting the files on it), beside that partition's free-space read alone.
// Figures: orderings per second; refreshes per second.
#include "app/DiskSpaceBar.h"
#include "app/PlayListDialog.h"
#include "bench/DvrBenchDrive.h"
#include "porting/system/zaz_drives.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

const int kRecordings = 500;
const int kReminders = 200;

std::vector<PlayListItemData> recordings() {
    std::mt19937 random(112);
    std::vector<PlayListItemData> out;
    const char* names[] = {"News", "Antiques Roadshow", "Weather", "Film", "Quiz", "Drama", "Gardening", "Cooking"};
    for (int i = 0; i < kRecordings; ++i) {
        PlayListItemData e;
        e.recordingId = i + 1;
        // A third are series of a common name, the rest one-offs.
        e.name = i % 3 == 0 ? names[random() % 8] : "Programme " + std::to_string(random() % 100000);
        e.start = DateTime(1700000000u + unsigned(random() % 30000000));
        e.duration = 60 + unsigned(random() % 10800);
        e.watched = random() % 2 == 0;
        e.beingRecorded = i < 2;
        out.push_back(e);
    }
    return out;
}

std::vector<std::unique_ptr<PlayListItemData>> copies(const std::vector<PlayListItemData>& from) {
    std::vector<std::unique_ptr<PlayListItemData>> items;
    items.reserve(from.size());
    for (const auto& e : from) items.emplace_back(new PlayListItemData(e));
    return items;
}

void BM_LibraryOrdersAndSeries(benchmark::State& state) {
    const std::vector<PlayListItemData> source = recordings();
    int order = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto items = copies(source);
        state.ResumeTiming();
        const int primary = order % 9, secondary = order % 2 == 0 ? SORT_NAME : SORT_START_NEWEST;
        if (primary == SORT_SERIES) PlayListDialog::groupSeries(items, std::string());
        std::stable_sort(items.begin(), items.end(), [primary, secondary](const std::unique_ptr<PlayListItemData>& a, const std::unique_ptr<PlayListItemData>& b) {
            return PlayListDialog::before(*a, *b, primary, secondary);
        });
        benchmark::DoNotOptimize(items.data());
        ++order;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FloorStdSortByStart(benchmark::State& state) {
    const std::vector<PlayListItemData> source = recordings();
    for (auto _ : state) {
        state.PauseTiming();
        auto items = copies(source);
        state.ResumeTiming();
        std::sort(items.begin(), items.end(),
                  [](const std::unique_ptr<PlayListItemData>& a, const std::unique_ptr<PlayListItemData>& b) { return a->start.cTime32() < b->start.cTime32(); });
        benchmark::DoNotOptimize(items.data());
    }
    state.SetItemsProcessed(state.iterations());
}

DvrBenchDrive& drive() {
    static DvrBenchDrive* d = new DvrBenchDrive();
    return *d;
}

void BM_DiskBarRefreshWith200Reminders(benchmark::State& state) {
    if (!drive().ready()) return state.SkipWithError("the recording drive did not come up");
    std::vector<DiskSpaceBar::Timer> timers(kReminders);
    for (int i = 0; i < kReminders; ++i) timers[i].estimateKb = 500u * unsigned(600 + 60 * i);
    for (auto _ : state) {
        uint32_t size = 0, free = 0;
        if (drive_get_partition_size(0, 1, &size) != 0 || drive_get_free_space(0, 1, &free) != 0) return state.SkipWithError("no drive figures");
        unsigned long long capacity = 0, left = 0;
        DiskSpaceBar::Figures figures;
        if (DiskSpaceBar::lessReserve(size, free, 0, capacity, left)) DiskSpaceBar::calculate(capacity, left, timers, 7, false, figures);
        benchmark::DoNotOptimize(figures);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FloorDriveFreeSpaceRead(benchmark::State& state) {
    if (!drive().ready()) return state.SkipWithError("the recording drive did not come up");
    for (auto _ : state) {
        uint32_t free = 0;
        if (drive_get_free_space(0, 1, &free) != 0) return state.SkipWithError("no drive figures");
        benchmark::DoNotOptimize(free);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_LibraryOrdersAndSeries);
BENCHMARK(BM_FloorStdSortByStart);
BENCHMARK(BM_DiskBarRefreshWith200Reminders);
BENCHMARK(BM_FloorDriveFreeSpaceRead);
