// The reminder manager's conflict and timing queries, each as a table of cases, run once with
// reminders in 2019 and once with the same reminders in 2031 (past any fixed horizon).
#include "profile/ProfileImageBuilder.h"
#include "slx/guide/IVRAReminderManager.h"
#include "tests/profile/ProfileTestSupport.h"
#include "tests/slx/acquisition/MemoryStorage.h"
#include "tests/support/ReminderManagerDoubles.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace reminderqueriestest {

namespace {

using reminderdoubles::NoNowNext;
using reminderdoubles::QuietObserver;

// The tables write times as sums of these two, so with a base at midnight UTC 4 * D + 20 * H +
// 1800 reads as 20:30 on the fifth day.
const unsigned H = 3600;
const unsigned D = 86400;

// A reminder as a case table row gives it: service, start and end (seconds after the base),
// frequency, style, conflict class, followed event id.
struct Row {
    int service;
    unsigned start, end;
    IVRAReminder::RepeatFrequency frequency;
    IVRAReminder::ReminderStyle style;
    int conflictClass;
    // 0 stands for no followed event: make() then sets m_ignoreEventTracking and the reminder goes
    // by its booked times alone.
    int eventId;
};

const Row ONCE_20_21 = {1, 20 * H, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0};

// The parameter is the base date in seconds. googletest builds a new fixture for each test and
// date, so each starts with its own empty storage and an id count that begins at 100; the tests
// that compare ids rely on this.
class ReminderQueries : public ::testing::TestWithParam<unsigned> {
protected:
    void SetUp() override { ASSERT_TRUE(m_manager.initialise()); }
    unsigned base() const { return GetParam(); }
    IVRAReminder make(const Row& row) const {
        IVRAReminder r(row.service, DateTime(base() + row.start), DateTime(base() + row.end), row.frequency, row.style, Guidance());
        r.m_conflictClass = row.conflictClass;
        r.m_eventId = row.eventId;
        // Tracking is switched off exactly when the row has no event id, so the two fields cannot
        // contradict each other in any case.
        r.m_ignoreEventTracking = row.eventId == 0;
        return r;
    }
    // A fresh list of the given rows.
    IVRAReminderManager& list(const std::vector<Row>& rows) {
        while (m_manager.queryTotal() > 0) m_manager.remove(0);
        // Rows are added in table order, so on a manager that has not been used yet the first row
        // gets id 100, the second 101 and so on, whatever their start times.
        for (const Row& row : rows) {
            // add() writes the new id into its argument, so it is given a named copy rather than
            // the result of make() directly.
            IVRAReminder r = make(row);
            EXPECT_TRUE(m_manager.add(r));
        }
        // This is a reference to the fixture's one manager, not a new list: the next call of
        // list() empties and refills what an earlier reference sees.
        return m_manager;
    }
    // Turns an absolute time back into a table offset. Time 0 means invalid and is passed through
    // as 0, since subtracting the base from it would wrap round to a huge unsigned number. A valid
    // time equal to the base would also give 0, so no case may expect a start at offset 0.
    unsigned at(DateTime t) const { return t.cTime32() == 0 ? 0 : t.cTime32() - base(); }

    // The order of these four members matters. The manager is built from references to the other
    // three, so they come first, and since members are destroyed in reverse order the storage
    // still exists when the manager's destructor saves to it.
    QuietObserver m_observer;
    NoNowNext m_none;
    storagetest::MemoryStorage m_storage;
    IVRAReminderManager m_manager{m_observer, m_none, m_storage};
};

TEST_P(ReminderQueries, Conflicts) {
    struct Case {
        const char* what;
        std::vector<Row> stored;
        Row candidate;
        // Besides being the expected count, this is the highest n that queryConflictingReminder()
        // has to accept, as its n counts from 1.
        int conflicts;
    };
    // Repeats are compared by occurrence, not by first date: the daily 20:00 to 21:00 row reaches
    // the fifth day as 4 * D + 20 * H to 4 * D + 21 * H, which covers the one-off at 20:30 to
    // 20:45. They run forward only, so a daily candidate that begins on the third day does not
    // meet a one-off that ended on the first, even at the same time of day.
    const Case cases[] = {
        {"overlap", {ONCE_20_21}, {2, 20 * H + 1800, 21 * H + 1800, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}, 1},
        {"touching ends do not conflict", {ONCE_20_21}, {2, 21 * H, 22 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}, 0},
        {"wake-up reminders are ignored",
         {{1, 20 * H, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_WAKE_UP, 1, 0}},
         {2, 20 * H, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0},
         0},
        {"conflict class 3 is ignored",
         {{1, 20 * H, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 3, 0}, ONCE_20_21},
         {2, 20 * H, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0},
         1},
        {"daily 20:00-21:00 and a one-off 20:30-20:45 four days later",
         {{1, 20 * H, 21 * H, IVRAReminder::DAILY, IVRAReminder::STYLE_FOLLOW, 1, 0}},
         {2, 4 * D + 20 * H + 1800, 4 * D + 20 * H + 2700, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0},
         1},
        {"daily and a one-off at another time of day",
         {{1, 20 * H, 21 * H, IVRAReminder::DAILY, IVRAReminder::STYLE_FOLLOW, 1, 0}},
         {2, 4 * D + 10 * H, 4 * D + 11 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0},
         0},
        {"weekly meets a one-off a week later",
         {{1, 20 * H, 21 * H, IVRAReminder::WEEKLY, IVRAReminder::STYLE_FOLLOW, 1, 0}},
         {2, 7 * D + 20 * H, 7 * D + 20 * H + 60, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0},
         1},
        {"a one-off that ended before a daily candidate",
         {{1, 0, H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}},
         {2, 2 * D, 2 * D + H, IVRAReminder::DAILY, IVRAReminder::STYLE_FOLLOW, 1, 0},
         0},
    };
    for (const Case& c : cases) {
        IVRAReminderManager& m = list(c.stored);
        IVRAReminder candidate = make(c.candidate);
        EXPECT_EQ(c.conflicts, m.queryConflicts(candidate)) << c.what;
        IVRAReminder out;
        EXPECT_FALSE(m.queryConflictingReminder(candidate, 0, out)) << c.what << ": n = 0 never looks";
        EXPECT_FALSE(m.queryConflictingReminder(candidate, c.conflicts + 1, out)) << c.what << ": past the last";
        if (c.conflicts > 0) {
            ASSERT_TRUE(m.queryConflictingReminder(candidate, c.conflicts, out)) << c.what;
            // In the class 3 case the ignored reminder is stored first, so n = 1 must step over it
            // and return the class 1 reminder behind it.
            EXPECT_LT(out.m_conflictClass, 3) << c.what;
        }
    }
}

TEST_P(ReminderQueries, Times) {
    EXPECT_EQ(0u, list({}).queryNextReminderStartTime(DateTime(base())).cTime32()) << "an empty list: invalid";
    EXPECT_EQ(0u, list({}).queryFirstReminderStartTime(300, 60).cTime32());
    struct Case {
        const char* what;
        std::vector<Row> stored;
        unsigned t;
        unsigned next;  // 0: invalid
    };
    // The start must be strictly later than t, for repeats too: asked at 3 * D + 20 * H, exactly
    // on an occurrence, the daily row answers with the next day's. In the last case the weekly
    // row's first start, 8:00 on the first day, is already past at t = D, and its next one at 7 *
    // D + 8 * H still comes before the one-off at 9 * D.
    const Case cases[] = {
        {"the first start after t", {ONCE_20_21, {1, 22 * H, 23 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}}, 20 * H, 22 * H},
        {"a start at t is not after it", {ONCE_20_21}, 20 * H, 0},
        {"one that ended before t is skipped", {ONCE_20_21}, 22 * H, 0},
        {"daily: the next occurrence",
         {{1, 20 * H, 21 * H, IVRAReminder::DAILY, IVRAReminder::STYLE_FOLLOW, 1, 0}},
         3 * D + 20 * H,
         4 * D + 20 * H},
        {"weekly before a later one-off",
         {{1, 8 * H, 9 * H, IVRAReminder::WEEKLY, IVRAReminder::STYLE_FOLLOW, 1, 0}, {2, 9 * D, 9 * D + H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}},
         D,
         7 * D + 8 * H},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.next, at(list(c.stored).queryNextReminderStartTime(DateTime(base() + c.t)))) << c.what;
    }
    // 20:00 followed (300 s ahead) and 19:58 by times only (60 s ahead): 19:55.
    IVRAReminderManager& m = list({{1, 20 * H, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 77}, {2, 20 * H - 120, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}});
    // Each start has its own lead taken off before the earliest is chosen: 72000 - 300 = 71700 for
    // the followed one against 71880 - 60 = 71820 for the other. The reminder that starts later
    // therefore decides the answer, which choosing by start time alone would miss.
    EXPECT_EQ(20 * H - 300, at(m.queryFirstReminderStartTime(300, 60)));
}

TEST_P(ReminderQueries, ActiveAndConcurrent) {
    IVRAReminderManager& m = list({ONCE_20_21,
                                   {2, 20 * H + 1800, 22 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_EXACT, 1, 0},
                                   {3, 6 * H, 7 * H, IVRAReminder::DAILY, IVRAReminder::STYLE_FOLLOW, 1, 0}});
    struct Case {
        unsigned t;
        bool allStyles;
        // Looked at only when allStyles is false.
        int style;
        int active;
    };
    // A reminder is active from its start up to but not including its end: at 21:00 the first one
    // has gone and only the one ending at 22:00 counts, and at 22:00 none is left. The third case
    // counts style 3 alone, so one of the two running at 20:30 drops out.
    const Case cases[] = {{20 * H, true, 0, 1},      {20 * H + 1800, true, 0, 2}, {20 * H + 1800, false, 3, 1}, {21 * H, true, 0, 1},
                          {22 * H, true, 0, 0},      {3 * D + 6 * H, true, 0, 1}, {3 * D + 7 * H, true, 0, 0}, {6 * H - 1, true, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.active, m.queryNumberOfActiveReminders(DateTime(base() + c.t), c.allStyles, c.style)) << c.t;

    IVRAReminder both = make({4, 20 * H + 1500, 20 * H + 2000, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0});
    // The candidate itself is counted. It runs from 20:25 to 20:33:20, so from 20:30 on it
    // overlaps both evening reminders: 2 + 1 = 3.
    EXPECT_EQ(3, m.queryMaxConcurrentReminders(both, true, 0)) << "meets the two running at once";
    IVRAReminder alone = make({4, 2 * D + 12 * H, 2 * D + 13 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0});
    EXPECT_EQ(1, m.queryMaxConcurrentReminders(alone, true, 0));
    IVRAReminder dailyMorning = make({4, 6 * H + 1800, 8 * H, IVRAReminder::DAILY, IVRAReminder::STYLE_FOLLOW, 1, 0});
    // Two daily reminders meet on every day: 6:30 to 8:00 overlaps the stored 6:00 to 7:00.
    EXPECT_EQ(2, m.queryMaxConcurrentReminders(dailyMorning, true, 0));
    IVRAReminder instant = make({4, 20 * H, 20 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0});
    EXPECT_EQ(0, m.queryMaxConcurrentReminders(instant, true, 0)) << "no duration";
    // As though some were not booked (the conflict dialog's kept list): the ids left out count
    // nowhere, an unknown id changes nothing.
    std::map<unsigned, int> idAt;
    IVRAReminder r;
    // The ids are looked up by start offset because the index order is by start time, not by row:
    // the 6:00 reminder was added last but comes first. This needs the three starts to differ.
    for (int i = 0; m.getReminderByIndex(i, r); ++i) idAt[r.m_startTime.cTime32() - base()] = r.m_reminderId;
    const int evening = idAt[20 * H], later = idAt[20 * H + 1800];
    EXPECT_EQ(2, m.queryMaxConcurrentReminders(both, true, 0, std::set<int>{later}));
    EXPECT_EQ(1, m.queryMaxConcurrentReminders(both, true, 0, std::set<int>{evening, later}));
    EXPECT_EQ(3, m.queryMaxConcurrentReminders(both, true, 0, std::set<int>{9999}));
}

TEST_P(ReminderQueries, AlreadyScheduledAndWakeUp) {
    IVRAReminderManager& m = list({{1, 20 * H, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 55},
                                   {1, 22 * H, 23 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_EXACT, 1, 66},
                                   {2, 6 * H, 6 * H + 60, IVRAReminder::DAILY, IVRAReminder::STYLE_WAKE_UP, 1, 0}});
    struct Case {
        int service, eventId;
        int id;  // -1: not scheduled
    };
    const Case cases[] = {{1, 55, 100}, {2, 55, -1}, {1, 66, -1} /* style 3 */, {1, 0, -1}};
    for (const Case& c : cases) {
        // Reset for each case, so that an id found by the case before cannot stand in for this
        // one's answer; a failed search must leave -1 here.
        int id = -1;
        EXPECT_EQ(c.id != -1, m.isEventAlreadyScheduled(c.service, c.eventId, id)) << c.service << " " << c.eventId;
        EXPECT_EQ(c.id, id);
    }
    int id = -1;
    EXPECT_TRUE(m.isEventAlreadyScheduled(DateTime(base() + 20 * H), make({1, 20 * H + 60, 21 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}), id));
    EXPECT_EQ(100, id) << "covered by the 20:00 reminder";
    // One minute past the stored end is enough to fail: the stored reminder has to cover the whole
    // candidate, and with event id 0 there is no followed event to match instead.
    EXPECT_FALSE(m.isEventAlreadyScheduled(DateTime(base() + 20 * H), make({1, 20 * H, 21 * H + 60, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}), id));
    // No stored reminder covers 5:00 to 6:00, so this match comes from service 1 and event 55
    // alone.
    EXPECT_TRUE(m.isEventAlreadyScheduled(DateTime(base()), make({1, 5 * H, 6 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 55}), id))
        << "the same followed event";

    IVRAReminder wake;
    EXPECT_TRUE(m.getWakeUpReminder(wake, IVRAReminder::DAILY));
    EXPECT_EQ(102, wake.reminderId());
    EXPECT_EQ(102, m.getWakeUpReminderId(IVRAReminder::DAILY));
    // The stored one-off reminders are not of the wake-up style, so the frequency by itself does
    // not make a match.
    EXPECT_EQ(-1, m.getWakeUpReminderId(IVRAReminder::ONCE));
    EXPECT_TRUE(m.isReminderScheduledForService(2));
    EXPECT_FALSE(m.isReminderScheduledForService(3));
    EXPECT_TRUE(m.queryAreVisibleReminders());
}

TEST_P(ReminderQueries, DoubleBookingWithAndWithoutRecordingFeatures) {
    struct Case {
        const char* what;
        Row candidate;
        // The same candidate is judged twice. Without recording features, any of the overlaps
        // listed counts as double booking, whatever the service or style. With them, a one-off on
        // another service or in another style is let through, while the daily one, which starts at
        // D - 4 * H = 20:00, is still refused despite its different style.
        bool withoutRecording, withRecording;
    };
    // Stored: service 1 20:00-21:00, style 0.
    const Case cases[] = {
        {"inside, other service", {2, 20 * H + 600, 20 * H + 1200, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}, true, false},
        {"overlap, same service, same style", {1, 20 * H + 1800, 21 * H + 1800, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}, true, true},
        {"overlap, same service, other style", {1, 20 * H + 1800, 21 * H + 1800, IVRAReminder::ONCE, IVRAReminder::STYLE_EXACT, 1, 0}, true, false},
        {"zero length on the start edge", {1, 20 * H, 20 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}, true, false},
        {"after it", {1, 21 * H, 22 * H, IVRAReminder::ONCE, IVRAReminder::STYLE_FOLLOW, 1, 0}, false, false},
        {"daily, the same evening", {1, D - 4 * H, D - 3 * H + 60, IVRAReminder::DAILY, IVRAReminder::STYLE_EXACT, 1, 0}, true, true},
    };
    for (int recording = 0; recording < 2; ++recording) {
        // Declared inside the loop so that each round has its own set: the first attaches nothing,
        // the second a profile with PVRFeatures at 1. The profile has to be attached before the
        // cases run, since the expected answers depend on it.
        AttachedProfiles profiles;
        if (recording == 1) {
            ProfileImageBuilder software("swprofile");
            software.setNumber("Config/Pvr", "PVRFeatures", 1);
            ASSERT_TRUE(profiles.attach(software.build()));
        }
        for (const Case& c : cases) {
            IVRAReminderManager& m = list({ONCE_20_21});
            EXPECT_EQ(recording == 1 ? c.withRecording : c.withoutRecording, m.doublesUpOnExistingReminder(make(c.candidate)))
                << c.what << (recording == 1 ? " (recording features)" : "");
        }
    }
}

// 2019-01-22 00:00 UTC, and 2031-01-01 00:00 UTC.
INSTANTIATE_TEST_SUITE_P(Dates, ReminderQueries, ::testing::Values(1548115200u, 1924992000u));

}  // namespace

}  // namespace reminderqueriestest
