// The conflict dialog's timeline arithmetic: the window over the listed bookings (ten-minute
// marks, a full ten minutes after an end on a mark) and the rows shown for the selection asked
// for at creation; the dialog's list of the conflicting bookings, a repeat series once.
#include "app/scheduletimeline/ConflictListTimelineBox.h"
#include "app/scheduletimeline/ConflictManagerTimelineDialog.h"
#include "slx/guide/IVRAReminderManager.h"
#include "slx/tables/Guidance.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/ReminderManagerDoubles.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

const unsigned H = 3600, M = 60, BASE = 1797228000u;  // 14/12/2026 06:00 UTC

TEST(ConflictTimeline, WindowRoundsToTenMinutes) {
    struct Case {
        const char* what;
        unsigned earliest, latest, start, end;
    } cases[] = {
        {"marks inside", BASE + 7 * M + 30, BASE + H + 23 * M + 59, BASE, BASE + H + 30 * M},
        {"start on a mark stays", BASE + 20 * M, BASE + H + 5 * M, BASE + 20 * M, BASE + H + 10 * M},
        {"end on a mark gains ten minutes", BASE, BASE + H, BASE, BASE + H + 10 * M},
        {"end's seconds dropped", BASE, BASE + H + 9 * M + 59, BASE, BASE + H + 10 * M},
        {"one booking of a minute", BASE + 59 * M, BASE + H, BASE + 50 * M, BASE + H + 10 * M},
    };
    for (const Case& c : cases) {
        const ConflictWindow w = conflictWindow(c.earliest, c.latest);
        EXPECT_EQ(c.start, w.start) << c.what;
        EXPECT_EQ(c.end, w.end) << c.what;
    }
}

TEST(ConflictTimeline, RowsShownForTheSelection) {
    struct Case {
        int services, rows, selection, first, focused;
    } cases[] = {
        {3, 11, 0, 0, 0},   // fewer services than rows
        {3, 11, 2, 0, 2},   //  the selection's row focused
        {20, 11, 4, 4, 0},  // room below: the selection on top
        {20, 11, 9, 9, 0},  //  P < S - R
        {20, 11, 12, 9, 3}, // near the end: the last rows, the selection's row focused
        {20, 11, 19, 9, 10},
        {20, 11, 20, 0, 0}, // outside the view
        {20, 11, -1, 0, 0},
    };
    for (const Case& c : cases) {
        const ConflictRows r = conflictRows(c.services, c.rows, c.selection);
        EXPECT_EQ(c.first, r.firstService) << c.services << " " << c.selection;
        EXPECT_EQ(c.focused, r.focusedRow) << c.services << " " << c.selection;
    }
}

TEST(ConflictTimeline, ShownTimesAreTheBookedOnesWhenBothAreSet) {
    IVRAReminder r;
    r.m_startTime = DateTime(BASE - 2 * M);
    r.m_endTime = DateTime(BASE + H + 5 * M);
    EXPECT_EQ(r.m_startTime, conflictShownStart(r));
    EXPECT_EQ(r.m_endTime, conflictShownEnd(r));
    r.m_scheduledStart = DateTime(BASE);
    EXPECT_EQ(r.m_startTime, conflictShownStart(r)) << "only one booked time";
    r.m_scheduledEnd = DateTime(BASE + H);
    EXPECT_EQ(DateTime(BASE), conflictShownStart(r));
    EXPECT_EQ(DateTime(BASE + H), conflictShownEnd(r));
}

// The bookings a new one meets, in the manager's order: a daily series (its template and today's
// instance both overlap) once, by the first of them; a booking that ends as the new one starts
// is not met.
TEST(ConflictTimeline, TheConflictListHoldsARepeatSeriesOnce) {
    reminderdoubles::StoredReminders stored;
    ASSERT_TRUE(stored.ready);
    IVRAReminderManager& manager = stored.manager;
    auto add = [&](int service, unsigned from, unsigned to, IVRAReminder::RepeatFrequency frequency, uint32_t flags, int templateId) {
        const int id = stored.add(service, from, to, frequency, flags, templateId);
        EXPECT_NE(0, id);
        return id;
    };
    const int series = add(1, BASE + H, BASE + 2 * H, IVRAReminder::DAILY, 0x5, 0);
    add(1, BASE + H, BASE + 2 * H, IVRAReminder::ONCE, 0x5 | 0x10, series);
    const int single = add(2, BASE + H + 30 * M, BASE + 3 * H, IVRAReminder::ONCE, 0x5, 0);
    add(3, BASE, BASE + H + 15 * M, IVRAReminder::ONCE, 0x5, 0);
    add(3, BASE + 3 * H, BASE + 4 * H, IVRAReminder::ONCE, 0x5, 0);
    IVRAReminder probe(4, DateTime(BASE + H + 15 * M), DateTime(BASE + 3 * H), IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, Guidance());
    const int conflicts = manager.queryConflicts(probe);
    EXPECT_EQ(3, conflicts) << "the series' two and the single one";
    ArrayOfConflictListItem list;
    ConflictManagerTimelineDialog::collectConflicts(manager, probe, conflicts, list);
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ(series, list[0].reminder->m_reminderId);
    EXPECT_EQ(single, list[1].reminder->m_reminderId);
    EXPECT_TRUE(list[0].record && list[1].record);
}

// The new booking is the list's last entry only when it was listed: when it doubles up on an
// existing booking the last entry is a real booking, unmarked and removed like the others; a
// removal that fails is reported after the rest were tried.
TEST(ConflictTimeline, TheUnmarkedLastEntryIsRemovedUnlessItIsTheNewBooking) {
    reminderdoubles::StoredReminders stored;
    ASSERT_TRUE(stored.ready);
    IVRAReminderManager& manager = stored.manager;
    auto add = [&](int service, IVRAReminder::RepeatFrequency frequency, uint32_t flags, int templateId) {
        const int id = stored.add(service, BASE + H, BASE + 2 * H, frequency, flags, templateId);
        EXPECT_NE(0, id);
        return id;
    };
    const int single = add(2, IVRAReminder::ONCE, 0x5, 0);
    const int series = add(1, IVRAReminder::DAILY, 0x5, 0);
    const int instance = add(1, IVRAReminder::ONCE, 0x5 | 0x10, series);
    auto entry = [&](int id, bool record) {
        ConflictListItem item;
        item.reminder.reset(new IVRAReminder);
        EXPECT_TRUE(manager.getReminderByUniqueId(id, *item.reminder));
        item.record = record;
        return item;
    };
    struct Case {
        const char* what;
        bool newListed;
        bool firstKept, lastKept;
        std::set<int> ids;
        std::vector<int> removed;
    } cases[] = {
        {"the new booking listed last is never removed", true, false, false, {single}, {single}},
        {"doubling up: the last entry is the series, removed whole", false, true, false, {series, instance}, {series}},
        {"doubling up: both unmarked", false, false, false, {single, series, instance}, {single, series}},
        {"nothing unmarked", false, true, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArrayOfConflictListItem list;
        list.push_back(entry(single, c.firstKept));
        list.push_back(entry(series, c.lastKept));
        EXPECT_EQ(c.ids, ConflictManagerTimelineDialog::unmarkedIds(&manager, list, c.newListed));
        std::vector<int> removed;
        EXPECT_TRUE(ConflictManagerTimelineDialog::removeUnmarked(list, c.newListed, [&](const IVRAReminder& r) {
            removed.push_back(r.m_reminderId);
            return true;
        }));
        EXPECT_EQ(c.removed, removed);
    }
    // The first removal fails: the second is still tried, and the failure reported.
    ArrayOfConflictListItem list;
    list.push_back(entry(single, false));
    list.push_back(entry(series, false));
    std::vector<int> tried;
    EXPECT_FALSE(ConflictManagerTimelineDialog::removeUnmarked(list, false, [&](const IVRAReminder& r) {
        tried.push_back(r.m_reminderId);
        return r.m_reminderId != single;
    }));
    EXPECT_EQ((std::vector<int>{single, series}), tried);
}

}  // namespace
