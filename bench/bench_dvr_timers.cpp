// The timers list's refresh, run once a second while the list is open: the listed timers counted
// (for paging and the scroll bar) and the page of nine rows filled with their times texts, over
// 200 single bookings and 50 daily series (a template and its seven instances each, one row per
// series), beside the plain walk of the same list that reads every reminder out once, as the
// reminder manager's getReminderByIndex does. The reminder manager itself stores at most 66
// reminders, so the lists are read from a vector under a lock taken per read, as the manager takes
// its mutex per read.
#include "app/RecordListDialog.h"
#include "app/SVGFullScreenListDialog.h"

#include <benchmark/benchmark.h>

#include <mutex>
#include <vector>

namespace {

const int kSingles = 200, kSeries = 50, kInstances = 7, kPageRows = 9;

// A booking of `seconds` from `start`, flagged deletable with full access.
IVRAReminder booking(int id, unsigned start, unsigned seconds, const char* name) {
    IVRAReminder r;
    r.m_reminderId = id;
    r.m_startTime = DateTime(start);
    r.m_endTime = DateTime(start + seconds);
    r.m_eventName = UString(name);
    r.m_bookingFlags = 0x5;
    return r;
}

std::vector<IVRAReminder> makeList() {
    std::vector<IVRAReminder> list;
    const unsigned t0 = 1800000000u;
    for (int i = 0; i < kSingles; ++i) list.push_back(booking(100 + i, t0 + unsigned(i) * 1800, 3600, "Programme"));
    for (int s = 0; s < kSeries; ++s) {
        IVRAReminder t = booking(1000 + s * 10, t0 + unsigned(s) * 600, 1800, "Series");
        t.m_repeatFrequency = IVRAReminder::DAILY;
        list.push_back(t);
        for (int k = 0; k < kInstances; ++k) {
            IVRAReminder in = t;
            in.m_reminderId = t.m_reminderId + 1 + k;
            in.m_repeatFrequency = IVRAReminder::ONCE;
            in.m_startTime.increment(unsigned(k) * IVRAReminder::DAY_SECONDS);
            in.m_endTime.increment(unsigned(k) * IVRAReminder::DAY_SECONDS);
            in.m_bookingFlags = 0x5 | 0x10 | (k == 0 ? 0x40 : 0);
            in.m_bookingValue = t.m_reminderId;
            list.push_back(in);
        }
    }
    return list;
}

struct LockedList {
    std::vector<IVRAReminder> list = makeList();
    std::mutex lock;
    bool at(int i, IVRAReminder& out) {
        std::lock_guard<std::mutex> held(lock);
        if (i < 0 || i >= int(list.size())) return false;
        out = list[size_t(i)];
        return true;
    }
};

void BM_TimersListRefreshTick(benchmark::State& state) {
    LockedList source;
    const int total = int(source.list.size());
    auto at = [&source](int i, IVRAReminder& r) { return source.at(i, r); };
    auto visible = [](const IVRAReminder&) { return true; };
    std::vector<std::pair<int, IVRAReminder>> page;
    // The page in the middle of the list.
    const int top = 100;
    for (auto _ : state) {
        const int listed = RecordListDialog::countListed(total, at, visible);
        RecordListDialog::listedPage(total, at, visible, top, kPageRows, page);
        for (const auto& row : page) {
            UString times = SVGFullScreenListDialog::constructTimesString(row.second.m_startTime,
                                                                          int(row.second.m_endTime.cTime32() - row.second.m_startTime.cTime32()));
            benchmark::DoNotOptimize(times);
        }
        benchmark::DoNotOptimize(listed);
    }
    state.counters["listed"] = RecordListDialog::countListed(total, at, visible);
    state.counters["reminders"] = total;
}

void BM_PlainWalkOfTheSameList(benchmark::State& state) {
    LockedList source;
    const int total = int(source.list.size());
    IVRAReminder r;
    for (auto _ : state) {
        int read = 0;
        for (int i = 0; i < total; ++i) read += source.at(i, r) ? 1 : 0;
        benchmark::DoNotOptimize(read);
    }
    state.counters["reminders"] = total;
}

}  // namespace

BENCHMARK(BM_TimersListRefreshTick);
BENCHMARK(BM_PlainWalkOfTheSameList);
