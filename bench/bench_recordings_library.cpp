// The recordings library on a drive of 500 recordings (made through the control API on the
// simulated fixed disk, bench/DvrBenchStack.h, each with its application record): the library's
// rebuild (the DVR's walk, each recording's application record read and its row made, then the
// nine orders in turn, the series grouped under "Series") beside, in the same run, the bare walk
// (queryFirstRecording/queryNextRecording and 500 getAssociatedData) and one std::sort of the
// rows by start. The disk space bar's refresh of each second (the streaming partition read, the
// 200 reminders' estimates at 500 kB/s, the time-shift reserve taken off and the shares worked
// out) beside one getDriveStatistics call. The library reads nothing of the reminders: they count
// in the disk bar only.
// Figures: rebuilds per second; refreshes per second (wall-clock: on the PC the walk's reads of the
// recordings' files on the drive take most of a rebuild, as of the bare walk).
#include "app/AppRecordingData.h"
#include "app/DiskSpaceBar.h"
#include "app/PlayListDialog.h"
#include "bench/DvrBenchStack.h"
#include "bench/QuietOutput.h"
#include "slx/guide/IVRAReminder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using dvrbench::Stack;

const int kRecordings = 500;
const int kReminders = 200;

// The stack with its 500 recordings: a third of them episodes of eight series, the others one-offs,
// their records half watched, two "in progress" for the library.
struct Library {
    Library() {
        if (!stack.ready) return;
        std::mt19937 random(112);
        const char* series[] = {"News", "Antiques Roadshow", "Weather", "Film", "Quiz", "Drama", "Gardening", "Cooking"};
        for (int i = 0; i < kRecordings; ++i) {
            IVRAReminder event = stack.event();
            event.m_eventName = UString(i % 3 == 0 ? series[random() % 8] : ("Programme " + std::to_string(random() % 100000)).c_str());
            if (stack.api->startRecording(event, 0, 0, DVR_RECORDING_ORDINARY, true, 0) != DVR_RECORDING_STARTED ||
                !stack.waitFor(DVR_RECORDING_STARTED))
                return;
            int id = 0;
            if (!stack.api->getRecordingId(0, id) || !stack.api->stopRecording(id) || !stack.waitFor(DVR_RECORDING_ENDED)) return;
            AppRecordingData data;
            data.setDefaults();
            data.setWatched(random() % 2 == 0);
            if (!stack.api->setAssociatedData(id, data.bytes(), AppRecordingData::SIZE)) return;
            ids.push_back(id);
        }
        ready = true;
    }
    Stack stack;
    std::vector<int> ids;
    bool ready = false;
};

Library& library() {
    static Library* l = new Library();
    return *l;
}

// The receiver's answers as the library asks them, over the DVR interface's records.
class BenchSource : public AnyRecordingsLibrarySource {
public:
    BenchSource(IVRADvrInterface& dvr, const std::vector<int>& ids) : m_dvr(dvr), m_inProgress(ids.begin(), ids.begin() + 2) {}
    bool isVisible(int id) override { return id != 0; }
    bool isBeingRecorded(int id) override { return std::find(m_inProgress.begin(), m_inProgress.end(), id) != m_inProgress.end(); }
    AppRecordingData recordingData(int id) override {
        AppRecordingData data;
        if (!m_dvr.getAssociatedData(id, data.bytes(), AppRecordingData::SIZE)) data.setProtective();
        return data;
    }
    bool isInArchive(int) override { return false; }

private:
    IVRADvrInterface& m_dvr;
    std::vector<int> m_inProgress;
};

void BM_LibraryRebuildOf500(benchmark::State& state) {
    Library& l = library();
    if (!l.ready) return state.SkipWithError("the 500 recordings were not made");
    BenchSource source(*l.stack.api, l.ids);
    int order = 0;
    // The series grouping's trace line per rebuild.
    QuietOutput quiet;
    for (auto _ : state) {
        std::vector<std::unique_ptr<PlayListItemData>> items;
        PlayListDialog::collectRecordings(*l.stack.api, source, items);
        const int primary = order % 9, secondary = order % 2 == 0 ? SORT_NAME : SORT_START_NEWEST;
        if (primary == SORT_SERIES) PlayListDialog::groupSeries(items, std::string());
        PlayListDialog::sortEntries(items, primary, secondary);
        if (items.size() < (primary == SORT_SERIES ? 2u : size_t(kRecordings))) return state.SkipWithError("recordings missing from the walk");
        benchmark::DoNotOptimize(items.data());
        ++order;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FloorWalkAssociatedDataAndStdSort(benchmark::State& state) {
    Library& l = library();
    if (!l.ready) return state.SkipWithError("the 500 recordings were not made");
    IVRADvrInterface& dvr = *l.stack.api;
    for (auto _ : state) {
        std::vector<std::pair<unsigned, int>> rows;
        DvrRecordingInfo info;
        DvrRecordingStats stats;
        for (int id = dvr.queryFirstRecording(info, stats); id > 0; id = dvr.queryNextRecording(info, stats)) rows.emplace_back(info.creationTime.cTime32(), id);
        unsigned char record[AppRecordingData::SIZE];
        for (const auto& row : rows) benchmark::DoNotOptimize(dvr.getAssociatedData(row.second, record, sizeof record));
        std::sort(rows.begin(), rows.end());
        if (rows.size() < size_t(kRecordings)) return state.SkipWithError("recordings missing from the walk");
        benchmark::DoNotOptimize(rows.data());
    }
    state.SetItemsProcessed(state.iterations());
}

// The 200 reminders, half an hour each from an hour on, as the disk bar counts them.
std::vector<IVRAReminder> reminders(const IVRAReminder& like) {
    std::vector<IVRAReminder> out;
    for (int i = 0; i < kReminders; ++i) {
        IVRAReminder r = like;
        r.m_startTime = DateTime(like.m_startTime.cTime32() + 3600 + 1800 * unsigned(i));
        r.m_endTime = DateTime(r.m_startTime.cTime32() + 1800);
        out.push_back(r);
    }
    return out;
}

void BM_DiskBarRefreshWith200Reminders(benchmark::State& state) {
    Library& l = library();
    if (!l.stack.ready) return state.SkipWithError("the recording drive did not come up");
    const std::vector<IVRAReminder> booked = reminders(l.stack.event());
    const unsigned reserveKb = 500u * 1800u;
    for (auto _ : state) {
        unsigned size = 0, free = 0;
        if (!l.stack.api->getPartitionStatistics(0, 'b', size, free)) return state.SkipWithError("no drive figures");
        std::vector<DiskSpaceBar::Timer> timers(booked.size());
        for (size_t i = 0; i < booked.size(); ++i) timers[i].estimateKb = 500u * (booked[i].m_endTime.cTime32() - booked[i].m_startTime.cTime32());
        unsigned long long capacity = 0, left = 0;
        DiskSpaceBar::Figures figures;
        if (DiskSpaceBar::lessReserve(size, free, reserveKb, capacity, left)) DiskSpaceBar::calculate(capacity, left, timers, 7, false, figures);
        benchmark::DoNotOptimize(figures);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_FloorGetDriveStatistics(benchmark::State& state) {
    Library& l = library();
    if (!l.stack.ready) return state.SkipWithError("the recording drive did not come up");
    for (auto _ : state) {
        bool formatted = false;
        ZAZ_FsPartitionStatBuffer first = {}, second = {};
        unsigned firstFree = 0, secondFree = 0;
        if (!l.stack.api->getDriveStatistics(0, formatted, first, firstFree, second, secondFree)) return state.SkipWithError("no drive figures");
        benchmark::DoNotOptimize(secondFree);
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

// The walk reads the drive: wall-clock time.
BENCHMARK(BM_LibraryRebuildOf500)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorWalkAssociatedDataAndStdSort)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiskBarRefreshWith200Reminders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FloorGetDriveStatistics)->Unit(benchmark::kMillisecond)->UseRealTime();
