// The recording profile's timers list, its editor's dates and the recommendations' paging, by
// their rules: the row order of the four sorts (rows being recorded first, rows without start
// time last or first), the rows made of reminders and of bookings still waiting for events, the
// synopsis cut, the options' positions, the warning triangle by the place in the conflict list,
// the editor's reading of typed dates (a day past the month's end carried into the next month
// beside python's date arithmetic), the stored flags, and the pages of the recommendations. The
// screens: FreeviewPlaybackTimersScreenTest.cpp.
#include "app/TimersSortDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackRecommendationsDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackRecordListEditDialog.h"
#include "app/freeviewplayback/FreeviewPlaybackTimersDialog.h"
#include "tests/support/CommandOutput.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using FreeviewPlayback::FreeviewPlaybackTimerItemComparer;
using FreeviewPlayback::TimersDialog;
using FreeviewPlayback::TimersDialogItem;

TimersDialogItem row(const char* name, unsigned start, int reminderId) {
    TimersDialogItem item;
    item.name = UString(name);
    item.startTime = DateTime(start);
    item.reminderId = reminderId;
    return item;
}

std::string names(const std::vector<TimersDialogItem>& rows) {
    std::string out;
    for (const TimersDialogItem& r : rows) out += std::string(out.empty() ? "" : " ") + r.name.charArray();
    return out;
}

std::string text(const UString& s) { return s.charArray() != nullptr ? s.charArray() : ""; }

// Reminder 7 ("Zed") records; "Bee" twice at different times; "Wait" is a booking without events.
TEST(FreeviewPlaybackTimers, TheFourOrdersWithTheRecordingFirst) {
    const std::vector<TimersDialogItem> rows = {row("Bee", 3000, 1), row("Ant", 2000, 2), row("Wait", 0, -1), row("Bee", 1000, 3),
                                                row("Zed", 5000, 7), row("Cat", 2000, 4)};
    struct Case {
        int sort;
        const char* order;
    } cases[] = {
        {TIMERS_SORT_NAME, "Zed Ant Bee Bee Cat Wait"},
        {TIMERS_SORT_NAME_REVERSED, "Zed Wait Cat Bee Bee Ant"},
        {TIMERS_SORT_START_TIME, "Zed Bee Ant Cat Bee Wait"},
        {TIMERS_SORT_START_TIME_REVERSED, "Zed Wait Bee Cat Ant Bee"},
        {9, "Zed Ant Bee Bee Cat Wait"},
    };
    for (const Case& c : cases) {
        std::vector<TimersDialogItem> sorted = rows;
        TimersDialog::sortRows(sorted, FreeviewPlaybackTimerItemComparer(c.sort, [](int id) { return id == 7; }));
        EXPECT_EQ(c.order, names(sorted)) << "sort " << c.sort;
        // Equal names by their start, in the direction of the sort.
        std::vector<unsigned> bees;
        for (const TimersDialogItem& r : sorted) {
            if (text(r.name) == "Bee") bees.push_back(r.startTime.cTime32());
        }
        if (c.sort == TIMERS_SORT_NAME) {
            EXPECT_EQ((std::vector<unsigned>{1000, 3000}), bees);
        } else if (c.sort == TIMERS_SORT_NAME_REVERSED) {
            EXPECT_EQ((std::vector<unsigned>{3000, 1000}), bees);
        }
    }
    // Two rows without start time are equal under the start orders.
    FreeviewPlaybackTimerItemComparer byStart(TIMERS_SORT_START_TIME, nullptr), reversed(TIMERS_SORT_START_TIME_REVERSED, nullptr);
    EXPECT_FALSE(byStart.less(row("A", 0, -1), row("B", 0, -1)));
    EXPECT_FALSE(byStart.less(row("B", 0, -1), row("A", 0, -1)));
    EXPECT_FALSE(reversed.less(row("A", 0, -1), row("B", 0, -1)));
    EXPECT_FALSE(reversed.less(row("B", 0, -1), row("A", 0, -1)));
}

// Reminders 10 (index 0), 11 and 12; booking "p" holds 10, series "s" holds 11 and then booking
// "q" takes 11 over; "w" waits for events (a row), "done" has status 4 and no reminders (no row);
// the unreadable index 1 gives no row.
TEST(FreeviewPlaybackTimers, RowsOfRemindersAndOfBookingsWaitingForEvents) {
    std::vector<IVRAReminder> reminders(3);
    for (int i = 0; i < 3; ++i) {
        reminders[size_t(i)].m_reminderId = 10 + i;
        reminders[size_t(i)].m_eventName = UString(("r" + std::to_string(i)).c_str());
        reminders[size_t(i)].m_startTime = DateTime(1000u + unsigned(i));
    }
    reminders[2].m_bookingByte3 = true;
    reminders[2].m_guidance.set(UString("Strong language"), 0, 0);
    auto booking = [](const char* crid, std::vector<int> ids, int status, bool series, int userFlags) {
        BookingInfo b;
        b.crid = UString(crid);
        b.name = UString((std::string("name ") + crid).c_str());
        b.reminderIds = ids;
        b.status = status;
        b.repeating = series;
        b.userFlags = userFlags;
        return b;
    };
    const ArrayOfBookingInfo bookings = {booking("p", {10}, 1, false, 0), booking("s", {11, 99}, 1, true, 0), booking("w", {}, 1, true, 1),
                                         booking("done", {}, 4, false, 0), booking("q", {12}, 2, false, 1)};
    auto rows = TimersDialog::buildRows(
        3, [&](int i, IVRAReminder& r) { if (i == 1) return false; r = reminders[size_t(i)]; return true; },
        [](int id) { return id >= 10 && id <= 12 ? id - 10 : -1; }, bookings,
        [](const IVRAReminder& r) { return UString(("at " + std::to_string(r.m_startTime.cTime32())).c_str()); });
    ASSERT_EQ(3u, rows.size());
    EXPECT_EQ("name w", text(rows[0].name));
    EXPECT_EQ(-1, rows[0].reminderId);
    EXPECT_TRUE(rows[0].timeText.isEmpty());
    EXPECT_EQ(0u, rows[0].startTime.cTime32());
    EXPECT_TRUE(rows[0].series);
    EXPECT_TRUE(rows[0].recommendation);
    EXPECT_EQ("r0", text(rows[1].name));
    EXPECT_EQ("p", text(rows[1].crid));
    EXPECT_EQ("at 1000", text(rows[1].timeText));
    EXPECT_FALSE(rows[1].series);
    EXPECT_EQ("r2", text(rows[2].name));
    EXPECT_EQ("q", text(rows[2].crid));
    EXPECT_TRUE(rows[2].recommendation);
    EXPECT_TRUE(rows[2].partiallyRecorded);
    EXPECT_NE(0u, rows[2].guidanceType);
    EXPECT_EQ("Strong language", text(rows[2].guidanceText));
}

TEST(FreeviewPlaybackTimers, SynopsisCutToItsLinesThenTheGuidance) {
    const UString five("one\rtwo\rthree\rfour\rfive");
    EXPECT_EQ("one\rtwo\rthree...", text(TimersDialog::synopsisText(five, UString(), UString("Guidance"))));
    EXPECT_EQ("one\rtwo...\rGuidance: Flashing images", text(TimersDialog::synopsisText(five, UString("Flashing images"), UString("Guidance"))));
    EXPECT_EQ("one\rtwo\rthree", text(TimersDialog::synopsisText(UString("one\rtwo\rthree"), UString(), UString("Guidance"))));
    EXPECT_EQ("", text(TimersDialog::synopsisText(UString(), UString(), UString("Guidance"))));
}

TEST(FreeviewPlaybackTimers, OptionPositionsAndTheWarningTriangle) {
    struct Case {
        bool deleteTimer, series, partial;
        int timer, seriesAt, overlaps;
    } cases[] = {
        {true, false, false, 0, -1, -1},  // a programme
        {true, true, false, 0, 1, -1},    // an episode of a series
        {false, true, false, -1, 0, -1},  // a series waiting for events
        {true, false, true, 0, -1, 1},    // a programme that cannot be recorded whole
        {true, true, true, 0, 1, 2},
    };
    for (const Case& c : cases) {
        const TimersDialog::OptionPositions p = TimersDialog::optionPositions(c.deleteTimer, c.series, c.partial);
        EXPECT_EQ(c.timer, p.deleteTimer);
        EXPECT_EQ(c.seriesAt, p.deleteSeries);
        EXPECT_EQ(c.overlaps, p.checkOverlaps);
    }
    // Its place in its own conflict list, from 0, against two tuners.
    EXPECT_EQ(0, TimersDialog::partiallyRecordedMark({5, 6, 7}, 6, 2));
    EXPECT_EQ(1, TimersDialog::partiallyRecordedMark({5, 6, 7}, 7, 2));
    EXPECT_EQ(-1, TimersDialog::partiallyRecordedMark({5, 6}, 7, 2)) << "not in the list: the mark stays";
}

// The selection follows its timer through a sort: a reminder's row by its id, each booking still
// waiting for events (none has a reminder) by its own CRID, not the first such row.
TEST(FreeviewPlaybackTimers, TheSelectedRowAfterASortIsTheSameTimer) {
    using D = FreeviewPlayback::TimersDialog;
    auto row = [](const char* name, const char* crid, int id, unsigned start) {
        FreeviewPlayback::TimersDialogItem item;
        item.name = UString(name);
        item.crid = UString(crid);
        item.reminderId = id;
        item.startTime = DateTime(start);
        return item;
    };
    std::vector<FreeviewPlayback::TimersDialogItem> rows{row("Zed", "crid://a/zed", -1, 0), row("Mid", "", 101, 2000), row("Alpha", "crid://a/alpha", -1, 0),
                                                         row("Bee", "", 102, 1000)};
    const auto before = rows;
    D::sortRows(rows, FreeviewPlayback::FreeviewPlaybackTimerItemComparer(TIMERS_SORT_NAME, nullptr));
    for (const auto& wanted : before) {
        const int at = D::rowOf(rows, wanted);
        ASSERT_GE(at, 0) << text(wanted.name);
        EXPECT_EQ(text(wanted.name), text(rows[size_t(at)].name));
    }
    EXPECT_EQ(-1, D::rowOf(rows, row("Gone", "crid://a/gone", -1, 0)));
    EXPECT_EQ(-1, D::rowOf(rows, row("Gone", "", 999, 0)));
}

TEST(FreeviewPlaybackTimers, TheSortDialogsOrders) {
    EXPECT_EQ((std::vector<int>{559, 286, 172, 433}), std::vector<int>(TimersSortDialog::kOrderStrings, TimersSortDialog::kOrderStrings + 4));
}

// Typed dates: out of range refused, day and month 00 refused, a day past the month's end (leap
// years counted) refused; the valid ones as python's date arithmetic reads them.
TEST(FreeviewPlaybackTimerEditor, TypedDatesPastTheMonthsEndAreRefused) {
    using Editor = FreeviewPlayback::RecordListEditDialog;
    struct Case {
        const char* date;
        const char* time;
        bool valid;
    } cases[] = {
        {"31/04/2027", "10:00", false}, {"31/02/2027", "23:59", false}, {"29/02/2027", "00:00", false}, {"29/02/2028", "00:00", true},
        {"30/04/2027", "10:00", true}, {"31/12/2099", "23:59", true}, {"01/01/2100", "00:00", true}, {"31/06/2100", "12:00", false},
        {"30/06/2100", "12:00", true}, {"00/03/2027", "10:00", false}, {"05/00/2027", "10:00", false},
        {"32/03/2027", "10:00", false}, {"05/13/2027", "10:00", false}, {"05/03/2101", "10:00", false}, {"05/03/2027", "24:00", false},
        {"05/03/2027", "12:60", false},
    };
    // python's seconds since 1970 of each valid text, one line each.
    std::string script = "import datetime as d\nfor a in [";
    for (const Case& c : cases) {
        if (c.valid) script += std::string("'") + c.date + " " + c.time + "',";
    }
    script += "]:\n    x = d.datetime(int(a[6:10]), int(a[3:5]), 1, int(a[11:13]), int(a[14:16])) + d.timedelta(days=int(a[0:2]) - 1)\n"
              "    print(int((x - d.datetime(1970, 1, 1)).total_seconds()))\n";
    std::string python = testsupport::commandOutput("python3 -c \"" + script + "\"");
    for (const Case& c : cases) {
        DateTime t;
        ASSERT_EQ(c.valid, Editor::readLocal(c.date, c.time, t)) << c.date << " " << c.time;
        if (!c.valid) continue;
        const size_t end = python.find('\n');
        ASSERT_NE(std::string::npos, end) << python;
        EXPECT_EQ(python.substr(0, end), std::to_string(t.cTime32())) << c.date << " " << c.time;
        python.erase(0, end + 1);
    }
    // A day past the month's end is refused, not carried into the next month.
    DateTime may(1000u);
    EXPECT_FALSE(Editor::readLocal("31/04/2027", "10:00", may));
    EXPECT_EQ(1000u, may.cTime32());
    // Repeat occurrence bits and anything else beyond the first four never stored.
    EXPECT_EQ(0xdu, Editor::storedFlags(1, true, true));
    EXPECT_EQ(0x2u, Editor::storedFlags(2, false, false));
    EXPECT_EQ(0x3u, Editor::storedFlags(0x33, false, false));
}

// Ten events, four rows: the pages and selections of the keys.
TEST(FreeviewPlaybackRecommendations, PagesOfTenEventsInFourRows) {
    using D = FreeviewPlayback::RecommendationsDialog;
    struct Case {
        bool down;
        int selected, top;
        int selectedAfter, topAfter;
    } cases[] = {
        {true, 0, 0, 1, 0},  {true, 3, 0, 4, 4}, {true, 7, 4, 8, 6}, {true, 9, 6, 9, 6},  {true, 8, 6, 9, 6},
        {false, 4, 4, 3, 0}, {false, 5, 4, 4, 4}, {false, 0, 0, 0, 0}, {false, 6, 6, 5, 2}, {false, 2, 2, 1, 0},
    };
    for (const Case& c : cases) {
        int selected = c.selected, top = c.top;
        if (c.down) D::next(10, 4, selected, top);
        else D::previous(10, 4, selected, top);
        EXPECT_EQ(c.selectedAfter, selected) << (c.down ? "down" : "up") << " from " << c.selected << " at " << c.top;
        EXPECT_EQ(c.topAfter, top) << (c.down ? "down" : "up") << " from " << c.selected << " at " << c.top;
        EXPECT_LE(top, selected);
        EXPECT_LT(selected, top + 4);
    }
    // Two events with room for four: two rows, neither key moves past them.
    int selected = 1, top = 0;
    D::next(2, 2, selected, top);
    EXPECT_EQ(1, selected);
    selected = 0;
    D::previous(2, 2, selected, top);
    EXPECT_EQ(0, selected);
    EXPECT_EQ("05/03 09:07", text(D::timeText(DateTime(2027, 2, 4, 9, 7, 0))));
}

}  // namespace
