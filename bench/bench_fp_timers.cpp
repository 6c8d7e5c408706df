// The recording profile's timers list rebuilt as its one-second refresh does on a change: 200
// reminders and 50 bookings (40 holding reminders, 10 still waiting for events) made into rows,
// the conflict places of each reminder looked up, then sorted by start time with the rows being
// recorded first (a heap sort in place). Beside it, in the same run: the plain timers list's page
// walk over the same reminders (what its refresh does), and std::sort of the same rows with the
// same order.
#include "app/RecordListDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackTimersDialog.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using FreeviewPlayback::FreeviewPlaybackTimerItemComparer;
using FreeviewPlayback::TimersDialog;
using FreeviewPlayback::TimersDialogItem;

const int kReminders = 200, kBookings = 50;

struct World {
    World() {
        for (int i = 0; i < kReminders; ++i) {
            IVRAReminder r;
            r.m_reminderId = 1000 + i;
            // Starts out of order, names repeating.
            r.m_startTime = DateTime(1800000000u + unsigned((i * 7919) % kReminders) * 1800u);
            r.m_endTime = DateTime(r.m_startTime.cTime32() + 3600);
            r.m_eventName = UString(("Programme " + std::to_string(i % 37)).c_str());
            r.m_bookingFlags = 0x5;
            reminders.push_back(r);
        }
        for (int b = 0; b < kBookings; ++b) {
            BookingInfo info;
            info.crid = UString(("crid://demo.quolt.tv/p" + std::to_string(b)).c_str());
            info.name = UString(("Booking " + std::to_string(b)).c_str());
            info.status = 1;
            info.repeating = b % 3 == 0;
            if (b < 40) {
                for (int k = 0; k < kReminders / 40; ++k) info.reminderIds.push_back(1000 + b * (kReminders / 40) + k);
            }
            bookings.push_back(info);
        }
    }
    bool at(int i, IVRAReminder& r) const {
        if (i < 0 || i >= int(reminders.size())) return false;
        r = reminders[size_t(i)];
        return true;
    }
    std::vector<IVRAReminder> reminders;
    ArrayOfBookingInfo bookings;
};

const World& world() {
    static const World w;
    return w;
}

bool beingRecorded(int id) { return id == 1003 || id == 1150; }

std::vector<TimersDialogItem> rows() {
    const World& w = world();
    return TimersDialog::buildRows(
        kReminders, [&w](int i, IVRAReminder& r) { return w.at(i, r); }, [](int id) { return id >= 1000 && id < 1000 + kReminders ? id - 1000 : -1; },
        w.bookings, [](const IVRAReminder& r) { return RecordListDialog::constructTimesString(r.m_startTime, int(r.duration())); });
}

void BM_TimersRebuild(benchmark::State& state) {
    const FreeviewPlaybackTimerItemComparer comparer(TIMERS_SORT_START_TIME, beingRecorded);
    for (auto _ : state) {
        std::vector<TimersDialogItem> items = rows();
        // The warning triangle: each reminder's place in a conflict list of two.
        int marks = 0;
        for (const TimersDialogItem& item : items) marks += TimersDialog::partiallyRecordedMark({item.reminderId - 1, item.reminderId}, item.reminderId, 1);
        TimersDialog::sortRows(items, comparer);
        benchmark::DoNotOptimize(marks);
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_TimersRebuild);

void BM_RecordListPageWalk(benchmark::State& state) {
    const World& w = world();
    std::vector<std::pair<int, IVRAReminder>> page;
    for (auto _ : state) {
        const int listed = RecordListDialog::countListed(kReminders, [&w](int i, IVRAReminder& r) { return w.at(i, r); }, [](const IVRAReminder&) { return true; });
        RecordListDialog::listedPage(kReminders, [&w](int i, IVRAReminder& r) { return w.at(i, r); }, [](const IVRAReminder&) { return true; }, 0, 9, page);
        benchmark::DoNotOptimize(listed);
        benchmark::DoNotOptimize(page.data());
    }
}
BENCHMARK(BM_RecordListPageWalk);

void BM_StdSortOfTheRows(benchmark::State& state) {
    const FreeviewPlaybackTimerItemComparer comparer(TIMERS_SORT_START_TIME, beingRecorded);
    const std::vector<TimersDialogItem> built = rows();
    for (auto _ : state) {
        std::vector<TimersDialogItem> items = built;
        std::sort(items.begin(), items.end(), [&comparer](const TimersDialogItem& a, const TimersDialogItem& b) { return comparer.less(a, b); });
        benchmark::DoNotOptimize(items.data());
    }
}
BENCHMARK(BM_StdSortOfTheRows);

}  // namespace
