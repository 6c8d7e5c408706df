// The rules of the timers list, the timer editor and the recording settings that need no screen:
// which reminders the list shows (a series once, by its first occurrence) and their playback
// marks; the editor's duration texts, its reading of typed dates and times, its checks of the
// entered times against now and its choice of the channel nearest a typed number; the settings'
// reading of a watershed time and the time-shift choices. The screens themselves are driven in the
// running receiver (tests/receiver/endtoend/TimersAndSettingsOnAirTest.cpp).
#include "app/DvrConfigurationDialog.h"
#include "app/RecordListDialog.h"
#include "app/RecordListEditDialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

IVRAReminder reminder(int frequency, uint32_t flags) {
    IVRAReminder r;
    r.m_repeatFrequency = IVRAReminder::RepeatFrequency(frequency);
    r.m_bookingFlags = flags;
    return r;
}

TEST(TimersListRows, OneRowPerSeriesByItsFirstOccurrence) {
    struct Case {
        int frequency;
        uint32_t flags;
        bool visible;
        bool listed;
    };
    const Case cases[] = {
        {0, 0x5, true, true},           // a single booking
        {0, 0x5, false, false},         // hidden by the presentation helper
        {1, 0x5, true, false},          // a daily template not marked first
        {1, 0x45, true, true},          // a template that is its first occurrence
        {2, 0x45, true, true},          // weekly, likewise
        {0, 0x15, true, false},         // a daily instance after the first
        {0, 0x55, true, true},          // the daily series' first instance
        {0, 0x25, true, false},         // a weekly instance after the first
        {0, 0x65, true, true},          // the weekly series' first instance
        {0, 0x65, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.listed, RecordListDialog::isListed(reminder(c.frequency, c.flags), c.visible))
            << "frequency " << c.frequency << " flags 0x" << std::hex << c.flags << (c.visible ? "" : " hidden");
    }
}

TEST(TimersListRows, PlaybackMarkByAccessClass) {
    EXPECT_EQ(1, RecordListDialog::playbackMark(0x4));   // class 0: the exclamation mark
    EXPECT_EQ(0, RecordListDialog::playbackMark(0x5));   // class 1: nothing
    EXPECT_EQ(-1, RecordListDialog::playbackMark(0x6));  // class 2: no entry
    EXPECT_EQ(1, RecordListDialog::playbackMark(0x7));   // class 3 as class 0
}

TEST(TimerEditorDurations, MinutesUpToAnHourThenHoursAndMinutes) {
    EXPECT_EQ("0 mins", RecordListEditDialog::durationText(0));
    EXPECT_EQ("59 mins", RecordListEditDialog::durationText(59));
    EXPECT_EQ("60 mins", RecordListEditDialog::durationText(60));
    EXPECT_EQ("1h 01m", RecordListEditDialog::durationText(61));
    EXPECT_EQ("2h 30m", RecordListEditDialog::durationText(150));
    EXPECT_EQ("23h 59m", RecordListEditDialog::durationText(1439));
    // 23:30 to 00:30 ends on the next day: an hour.
    EXPECT_EQ(60u, RecordListEditDialog::durationMinutes(23 * 60 + 30, 30));
    EXPECT_EQ("60 mins", RecordListEditDialog::durationText(RecordListEditDialog::durationMinutes(23 * 60 + 30, 30)));
    EXPECT_EQ(61u, RecordListEditDialog::durationMinutes(20 * 60, 21 * 60 + 1));
    EXPECT_EQ(0u, RecordListEditDialog::durationMinutes(600, 600));
}

TEST(TimerEditorTimes, TypedDatesAndTimes) {
    struct Case {
        const char* date;
        const char* time;
        bool valid;
        unsigned year, month, day, hour, minute;  // month and day from 1
    };
    const Case cases[] = {
        {"05/03/2027", "09:07", true, 2027, 3, 5, 9, 7},
        {"31/12/2099", "23:59", true, 2099, 12, 31, 23, 59},
        {"01/01/2100", "00:00", true, 2100, 1, 1, 0, 0},
        {"05/03/2027", "24:00", false, 0, 0, 0, 0, 0},
        {"05/03/2027", "12:60", false, 0, 0, 0, 0, 0},
        {"32/03/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"05/13/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"05/03/2101", "10:00", false, 0, 0, 0, 0, 0},
        // Day and month 00 are refused as out of range.
        {"00/03/2027", "10:00", false, 0, 0, 0, 0, 0},
        {"05/00/2027", "10:00", false, 0, 0, 0, 0, 0},
        // A character that is not a digit counts as 0.
        {"05/03/2027", "1a:3b", true, 2027, 3, 5, 10, 30},
        {"", "", false, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        DateTime t;
        ASSERT_EQ(c.valid, RecordListEditDialog::readLocal(c.date, c.time, t)) << c.date << " " << c.time;
        if (!c.valid) continue;
        EXPECT_EQ(c.year, t.year()) << c.date;
        EXPECT_EQ(c.month, t.month() + 1) << c.date;
        EXPECT_EQ(c.day, t.day() + 1) << c.date;
        EXPECT_EQ(c.hour, t.hour()) << c.time;
        EXPECT_EQ(c.minute, t.minutes()) << c.time;
    }
}

TEST(TimerEditorTimes, TheChecksAgainstNow) {
    const DateTime now(2027, 2, 4, 20, 0, 0);
    auto at = [&](int seconds) { return DateTime(now.cTime32() + seconds); };
    struct Case {
        int start, end;
        bool recording;
        int message;
        int endAfter;  // the end as booked, seconds after now
    };
    const int day = 86400, ahead = RecordListEditDialog::MAXIMUM_AHEAD_SECONDS;
    const Case cases[] = {
        {600, 4200, false, 0, 4200},
        // An end before the start is on the next day.
        {3 * 3600 + 1800, 1800, false, 0, 1800 + day},
        {0, 3600, false, RecordListEditDialog::NOT_IN_FUTURE_STRING, 3600},
        {-60, 3600, false, RecordListEditDialog::NOT_IN_FUTURE_STRING, 3600},
        // A running recording may start in the past.
        {-600, 3600, true, 0, 3600},
        {600, ahead, false, 0, ahead},
        {600, ahead + 60, false, RecordListEditDialog::BEYOND_31_DAYS_STRING, ahead + 60},
        // The same start and end: not before the end.
        {600, 600, false, RecordListEditDialog::END_BEFORE_START_STRING, 600},
    };
    for (const Case& c : cases) {
        DateTime end = at(c.end);
        EXPECT_EQ(c.message, RecordListEditDialog::checkTimes(at(c.start), end, now, c.recording)) << c.start << " to " << c.end;
        EXPECT_EQ(at(c.endAfter), end) << c.start << " to " << c.end;
    }
}

TEST(TimerEditorChannels, TheTypedNumberOrTheNearest) {
    // Channel numbers in list order; -1 cannot be chosen by number.
    const std::vector<int> numbers = {101, 2, 8, 700, 1, 6, 4, -1};
    EXPECT_EQ(4, RecordListEditDialog::nearestChannel(numbers, 1));
    EXPECT_EQ(1, RecordListEditDialog::nearestChannel(numbers, 2));
    EXPECT_EQ(3, RecordListEditDialog::nearestChannel(numbers, 700));
    // 7: 6 and 8 are as near; 8 comes first in the list.
    EXPECT_EQ(2, RecordListEditDialog::nearestChannel(numbers, 7));
    EXPECT_EQ(1, RecordListEditDialog::nearestChannel({1, 6, 8}, 7)) << "6 before 8";
    EXPECT_EQ(0, RecordListEditDialog::nearestChannel(numbers, 100));
    EXPECT_EQ(3, RecordListEditDialog::nearestChannel(numbers, 999));
    EXPECT_EQ(-1, RecordListEditDialog::nearestChannel({-1, -1}, 5));
    EXPECT_EQ(-1, RecordListEditDialog::nearestChannel({}, 5));
}

TEST(DvrSettingsWatershed, TimesReadAndRefused) {
    struct Case {
        const char* text;
        bool valid;
        int minutes;
    };
    const Case cases[] = {
        {"23:59", true, 23 * 60 + 59}, {"00:00", true, 0},   {"24:00", false, 0}, {"12:60", false, 0},
        {"1a:3b", true, 10 * 60 + 30}, {"21", true, 21 * 60}, {"", true, 0},       {"09x30", true, 9 * 60 + 30},
    };
    for (const Case& c : cases) {
        int minutes = -1;
        ASSERT_EQ(c.valid, DvrConfigurationDialog::parseTime(c.text, minutes)) << c.text;
        if (c.valid) {
            EXPECT_EQ(c.minutes, minutes) << c.text;
        }
    }
    EXPECT_EQ("23:59", DvrConfigurationDialog::timeText(23 * 60 + 59));
    EXPECT_EQ("00:05", DvrConfigurationDialog::timeText(5));
}

TEST(DvrSettingsChoices, TheTimeshiftLengthsAndSettingsCompareWhole) {
    EXPECT_EQ((std::vector<int>{10, 30, 60, 90, 120}), DvrConfigurationDialog::timeshiftChoices());
    DvrConfigurationDialog::Settings a, b;
    EXPECT_TRUE(a == b);
    b.hdRecording = 1;
    EXPECT_TRUE(a != b) << "the HD setting alone is a change";
    b = a;
    b.discardUnplayed = true;
    EXPECT_TRUE(a != b);
    b = a;
    b.watershedTo = 1;
    EXPECT_TRUE(a != b);
}

}  // namespace
