// The recording conflict check with the reminder manager full (66 bookings, all it stores: the
// 200 once asked for cannot be booked; eight services, an hour's programmes back to back, the new
// booking meeting sixteen of them): the check the DVR
// helper's conflict dialog makes before it opens (the most bookings at once during the new one,
// less one when it doubles up on a booking, the number of conflicts) and the dialog's list of
// the conflicting bookings (each fetched, a repeat series once), beside the reminder manager's
// bare queryMaxConcurrentReminders over the same bookings, in the same run.
//
// The timers list's refresh is measured in bench_dvr_timers.cpp.
#include "app/scheduletimeline/ConflictManagerTimelineDialog.h"
#include "slx/guide/IVRAReminder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/tables/Guidance.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/ReminderManagerDoubles.h"

#include <benchmark/benchmark.h>

namespace {

const unsigned BASE = 1797228000u;  // 14/12/2026 06:00 UTC
const unsigned HOUR = 3600;
const int BOOKINGS = IVRAReminderManager::STORAGE_LIMIT, SERVICES = 8;

// The manager with the bookings: on service s, hour h (h = 0 .. 8) from BASE.
struct Bookings {
    reminderdoubles::QuietObserver observer;
    reminderdoubles::NoNowNext none;
    storagetest::MemoryStorage storage;
    IVRAReminderManager manager{observer, none, storage};
    IVRAReminder candidate;
    bool ready = false;

    Bookings() {
        if (!manager.initialise()) return;
        for (int i = 0; i < BOOKINGS; ++i) {
            const unsigned start = BASE + unsigned(i / SERVICES) * HOUR;
            IVRAReminder r(0x1000 + i % SERVICES, DateTime(start), DateTime(start + HOUR), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
            r.m_conflictClass = 1;
            if (!manager.add(r)) return;
        }
        // Half an hour into the fourth hour, on a service of its own.
        candidate = IVRAReminder(0x2000, DateTime(BASE + 4 * HOUR + 1800), DateTime(BASE + 5 * HOUR + 1800), IVRAReminder::ONCE,
                                 IVRAReminder::STYLE_FOLLOW, Guidance());
        ready = manager.queryTotal() == BOOKINGS;
    }
};

Bookings& bookings() {
    static Bookings b;
    return b;
}

void BM_ConflictCheckAndList(benchmark::State& state) {
    Bookings& b = bookings();
    if (!b.ready) {
        state.SkipWithError("the bookings could not be made");
        return;
    }
    size_t listed = 0;
    for (auto _ : state) {
        int most = b.manager.queryMaxConcurrentReminders(b.candidate, true, 0, false);
        if (b.manager.doublesUpOnExistingReminder(b.candidate)) --most;
        const int conflicts = b.manager.queryConflicts(b.candidate);
        ArrayOfConflictListItem list;
        ConflictManagerTimelineDialog::collectConflicts(b.manager, b.candidate, conflicts, list);
        listed = list.size();
        benchmark::DoNotOptimize(most);
    }
    state.counters["listed"] = double(listed);
}

void BM_BareMaxConcurrentReminders(benchmark::State& state) {
    Bookings& b = bookings();
    if (!b.ready) {
        state.SkipWithError("the bookings could not be made");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(b.manager.queryMaxConcurrentReminders(b.candidate, true, 0, false));
}

}  // namespace

BENCHMARK(BM_ConflictCheckAndList)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BareMaxConcurrentReminders)->Unit(benchmark::kMicrosecond);
