/*
 * Checks the conversions between broadcast time (a 16-bit Modified Julian Date with BCD hours,
 * minutes and seconds), calendar fields and unsigned 32-bit seconds since 1970. Single known dates
 * pin the limits, and a fixture calendar then covers each day of 68 years in both directions.
 * Arithmetic, comparison and short text forms follow, and the last test times an interval across
 * the wrap of the millisecond clock. Months and days of the month count from 0 throughout, and
 * weekdays from Sunday as 0.
 */
#include "utilities/DateTime.h"
#include "utilities/ModifiedJulianDate.h"
#include "utilities/RelativeTime.h"
#include "utilities/os/zidad_os.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Places each decimal digit in its own nibble: 14, 28, 50 gives 0x142850. Every value must be
// below 100 for its digits to stay within their nibbles.
unsigned toBcd(unsigned h, unsigned m, unsigned s) {
    return (h / 10) << 20 | (h % 10) << 16 | (m / 10) << 12 | (m % 10) << 8 | (s / 10) << 4 | (s % 10);
}

}  // namespace

TEST(DateTime, BroadcastTimeGivesCalendarFields) {
    // Day 40587 is 1970-01-01, the origin of the seconds count.
    EXPECT_EQ(0u, DateTime(static_cast<unsigned short>(40587), 0u).cTime32());

    DateTime t(static_cast<unsigned short>(58560), 0x142850u);  // 2019-03-18 14:28:50 UTC
    // (58560 - 40587) * 86400 + 52130 = 1552919330.
    EXPECT_EQ(1552919330u, t.cTime32());
    EXPECT_EQ(2019u, t.year());
    EXPECT_EQ(2u, t.month());
    EXPECT_EQ(17u, t.day());
    EXPECT_EQ(1u, t.dayOfWeek());
    EXPECT_EQ(14u, t.hour());
    EXPECT_EQ(28u, t.minutes());
    EXPECT_EQ(50u, t.seconds());
    EXPECT_EQ(14u * 3600 + 28 * 60 + 50, t.secondsSinceMidnight());
    EXPECT_EQ(58560, t.modifiedJulianDate());
    EXPECT_EQ(0x142850u, t.bcdTime());
    EXPECT_EQ(static_cast<time_t>(1552919330), t.cTime());

    EXPECT_EQ(40587, DateTime().modifiedJulianDate());
    // The default value, the epoch and the invalid marker compare equal, so midnight on 1970-01-01
    // cannot be told apart from an invalid time.
    EXPECT_EQ(DateTime(), DateTime::invalid);
    EXPECT_EQ(4u, DateTime().dayOfWeek());  // 1970-01-01 was a Thursday
}

// A 16-bit broadcast date below 1970 is one after the wrap of 2038-04-23: day 0 is
// 2038-04-23, and 0xFFFF the day before it.
TEST(DateTime, BroadcastDatesBelow1970AreAfterTheWrapOf2038) {
    // The expected month and day count from 0, so {2038, 9, 30} is 31 October. That row is day
    // 0x00BF = 191, taken as 65536 + 191.
    struct Case {
        unsigned short mjd;
        unsigned bcd;
        unsigned year, month, day;
    } cases[] = {
        {0xFFFF, 0x235959, 2038, 3, 21},  // 2038-04-22 23:59:59
        {0x0000, 0x000000, 2038, 3, 22},  // 2038-04-23 after the wrap
        {0x00BF, 0x010000, 2038, 9, 30},  // 2038-10-31, a time of change in the wrap capture
        {0x0001, 0x120000, 2038, 3, 23},  // 2038-04-24
    };
    for (const Case& c : cases) {
        DateTime t(c.mjd, c.bcd);
        EXPECT_EQ(c.year, t.year()) << c.mjd;
        EXPECT_EQ(c.month, t.month()) << c.mjd;
        EXPECT_EQ(c.day, t.day()) << c.mjd;
        EXPECT_EQ(c.mjd, t.modifiedJulianDate()) << "the 16-bit date round-trips";
    }
    // The last second before the wrap and the first after it must be neighbours in the seconds
    // count.
    EXPECT_EQ(DateTime(static_cast<unsigned short>(0xFFFF), 0x235959u).cTime32() + 1,
              DateTime(static_cast<unsigned short>(0), 0u).cTime32());
    // (65442 - 40587) * 86400 + 11648 = 2147483648, one more than a signed 32-bit value can hold.
    EXPECT_EQ(2147483647u + 1, DateTime(static_cast<unsigned short>(65442), 0x031408u).cTime32())
        << "2038-01-19 03:14:08 is past the signed 32-bit limit, unsigned seconds go on";
}

TEST(DateTime, CalendarDatesBefore1970KeepOnlyTheTimeOfDay) {
    // The day part counts as zero for such dates instead of going negative: noon on 1969-12-31
    // gives just 12 * 3600 = 43200.
    EXPECT_EQ(43200u, DateTime(1969u, 11u, 30u, 12u, 0u, 0u).cTime32());
    EXPECT_EQ(5u, DateTime(1858u, 10u, 16u, 0u, 0u, 5u).cTime32());
}

TEST(DateTime, ModifiedJulianDateCalendar) {
    ModifiedJulianDate y2k(51544);
    EXPECT_EQ(0u, y2k.day());
    EXPECT_EQ(0u, y2k.month());
    EXPECT_EQ(2000u, y2k.year());
    // The three-argument constructor takes day, month, year, the reverse of DateTime's order.
    EXPECT_EQ(51544u, ModifiedJulianDate(0, 0, 2000).value());

    ModifiedJulianDate last(65535);  // the last day a 16-bit broadcast date can name
    EXPECT_EQ(21u, last.day());
    EXPECT_EQ(3u, last.month());
    EXPECT_EQ(2038u, last.year());

    ModifiedJulianDate epoch(0);
    EXPECT_EQ(16u, epoch.day());
    EXPECT_EQ(10u, epoch.month());
    EXPECT_EQ(1858u, epoch.year());

    // 2000 is a leap year, 2100 is not.
    EXPECT_EQ(ModifiedJulianDate(0, 2, 2000).value() - 1, ModifiedJulianDate(28, 1, 2000).value());
    EXPECT_EQ(ModifiedJulianDate(0, 2, 2100).value() - 1, ModifiedJulianDate(27, 1, 2100).value());

    EXPECT_TRUE(ModifiedJulianDate(100) < ModifiedJulianDate(101));
    EXPECT_TRUE(ModifiedJulianDate(100) == ModifiedJulianDate(100));
    EXPECT_TRUE(ModifiedJulianDate(100) != ModifiedJulianDate(101));
    EXPECT_TRUE(ModifiedJulianDate(101) >= ModifiedJulianDate(100));
}

// Every day from 1970 to 2037 against a calendar made with Python's datetime
// (tools/make-calendar-fixture.py): broadcast form to calendar and back, and calendar to
// broadcast form.
TEST(DateTime, EveryDayFrom1970To2037MatchesThePythonCalendar) {
    std::ifstream in(std::string(QUOLT_FIXTURES_DIR) + "/calendar-1970-2037.txt");
    ASSERT_TRUE(in.good());
    std::string line;
    unsigned days = 0;
    unsigned months = 0;
    while (std::getline(in, line)) {
        // The fixture may hold blank lines and # comments; each other line describes one month.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        unsigned year, month, firstMjd, length, firstWeekday, firstUnix;
        ASSERT_TRUE(fields >> year >> month >> firstMjd >> length >> firstWeekday >> firstUnix) << line;
        ++months;
        for (unsigned d = 0; d < length; ++d, ++days) {
            unsigned mjd = firstMjd + d;
            // 7919 has no common factor with 86400, so no time repeats within the 24837 days. Day
            // 0 gets 00:00:13 and day 1 gets 02:12:12.
            unsigned timeOfDay = (days * 7919u + 13u) % 86400u;  // a different time on each day
            unsigned h = timeOfDay / 3600, m = timeOfDay / 60 % 60, s = timeOfDay % 60;
            unsigned bcd = toBcd(h, m, s);
            // The assertions below stop at the first mismatch, and this trace names the month line
            // and the day that caused it.
            SCOPED_TRACE(line + " day " + std::to_string(d + 1));

            DateTime t(static_cast<unsigned short>(mjd), bcd);
            ASSERT_EQ(firstUnix + d * 86400u + timeOfDay, t.cTime32());
            ASSERT_EQ(year, t.year());
            ASSERT_EQ(month - 1, t.month());
            ASSERT_EQ(d, t.day());
            ASSERT_EQ((firstWeekday + d) % 7, t.dayOfWeek());
            ASSERT_EQ(h, t.hour());
            ASSERT_EQ(m, t.minutes());
            ASSERT_EQ(s, t.seconds());
            // The range ends at day 65423, below 65536, so no date here is affected by the 16-bit
            // wrap.
            ASSERT_EQ(mjd, t.modifiedJulianDate());
            ASSERT_EQ(bcd, t.bcdTime());
            ASSERT_EQ(t, DateTime(year, month - 1, d, h, m, s));

            ModifiedJulianDate date(mjd);
            ASSERT_EQ(year, date.year());
            ASSERT_EQ(month - 1, date.month());
            ASSERT_EQ(d, date.day());
            ASSERT_EQ(mjd, ModifiedJulianDate(d, month - 1, year).value());
        }
    }
    EXPECT_EQ(68u * 12u, months);
    // 68 * 365 days plus 17 leap days. The two totals catch a shortened fixture, which the loop
    // alone would accept.
    EXPECT_EQ(24837u, days);
}

TEST(DateTime, BcdFieldsUseHighNibblesAsTheyAre) {
    unsigned h, m, s;
    convertFromBCDTime(0x235959u, h, m, s);
    EXPECT_EQ(23u, h);
    EXPECT_EQ(59u, m);
    EXPECT_EQ(59u, s);
    // Nibbles above 9 are neither rejected nor clamped: AB becomes 10 * 10 + 11 = 111 hours, 1F
    // becomes 25 minutes and F0 becomes 150 seconds.
    convertFromBCDTime(0xAB1FF0u, h, m, s);
    EXPECT_EQ(10u * 10 + 11, h);
    EXPECT_EQ(10u + 15, m);
    EXPECT_EQ(15u * 10, s);
    unsigned total;
    convertFromBCDTime(0x012345u, total);
    EXPECT_EQ(3600u + 23 * 60 + 45, total);
}

TEST(DateTime, FiveByteBroadcastField) {
    // The first two bytes are the date, high byte first: 0xE4C0 = 58560. The other three are the
    // BCD time 14:28:50.
    const unsigned char field[5] = {0xE4, 0xC0, 0x14, 0x28, 0x50};
    DateTime t = c5DateTime(field);
    EXPECT_EQ(DateTime(2019u, 2u, 17u, 14u, 28u, 50u), t);
    EXPECT_EQ(0u, c5DateTime(nullptr).cTime32());
}

TEST(DateTime, ArithmeticAndComparison) {
    DateTime t(1000u);
    // The call changes the object and returns the new seconds count, so each line starts from the
    // result of the one before.
    EXPECT_EQ(1060u, t.increment(60));
    EXPECT_EQ(1000u, t.decrement(60));
    // The BCD argument is a duration, here 1 h 2 min 3 s = 3723 seconds.
    EXPECT_EQ(1000u + 3600 + 120 + 3, t.incrementBCD(0x010203));
    EXPECT_EQ(1000u, t.decrementBCD(0x010203));
    DateTime zero;
    EXPECT_EQ(0xFFFFFFFFu, zero.decrement(1));  // unchecked wrap-around

    DateTime a(100u), b(250u);
    // The difference is a distance without sign, whichever operand is the larger.
    EXPECT_EQ(150u, a.difference(b));
    EXPECT_EQ(150u, b.difference(a));
    EXPECT_EQ(-1, a.compare(b));
    EXPECT_EQ(1, b.compare(a));
    EXPECT_EQ(0, a.compare(DateTime(100u)));
    EXPECT_TRUE(a < b && a <= b && b > a && b >= a && a != b && !(a == b));
}

TEST(DateTime, ShortTextNeedsFortyBytes) {
    DateTime t(2019u, 2u, 17u, 14u, 28u, 50u);
    char buffer[64];
    memset(buffer, 'x', sizeof buffer);
    // The limit is fixed and does not depend on the text, which has only 19 characters. A refused
    // call leaves the buffer untouched.
    EXPECT_FALSE(t.convertToString(buffer, 39));
    EXPECT_EQ('x', buffer[0]);
    ASSERT_TRUE(t.convertToString(buffer, 40));
    EXPECT_STREQ("18/03/19  14:28    ", buffer);
}

TEST(DateTime, ShortTextWithDuration) {
    DateTime t(2019u, 2u, 17u, 14u, 28u, 50u);
    char buffer[64];
    EXPECT_FALSE(t.convertToStringWithDuration(buffer, 49, 60));
    // Up to 60 the duration stays in seconds, so 60 is still "60s". Minutes drop a zero seconds
    // part, whereas hours keep a zero minutes part and never show seconds: 3725 gives "1h 2m".
    // There is no unit for days.
    const struct {
        unsigned seconds;
        const char* text;
    } cases[] = {
        {0, "0s"},       {45, "45s"},      {60, "60s"},         {61, "1m 1s"},
        {120, "2m"},     {125, "2m 5s"},   {3599, "59m 59s"},   {3600, "1h 0m"},
        {3725, "1h 2m"}, {90000, "25h 0m"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(t.convertToStringWithDuration(buffer, 50, c.seconds));
        EXPECT_EQ(std::string("18/03/19  14:28    ") + c.text, buffer) << c.seconds;
    }
}

TEST(RelativeTime, MeasuresAcrossTheWrapOfTheMillisecondClock) {
    // Put the clock half a second before its wrap and time until it has wrapped.
    ZIDAD_TimeSetTestOffset(0);
    ZIDAD_TimeSetTestOffset(0u - ZIDAD_Time() - 500u);
    quolt::RelativeTime watch;
    ZIDAD_Time_t start = ZIDAD_Time();
    bool wrapped = false;
    // The wrap is due after about ten sleeps; the bound of 200 ends the loop after some ten
    // seconds if it never comes.
    for (int i = 0; i < 200 && !wrapped; ++i) {
        ZIDAD_Sleep(50);
        wrapped = ZIDAD_Time() < start;
    }
    ZIDAD_Sleep(50);
    // Read before TimeElapsed(), while the watch was started before start was read; so elapsed can
    // only be equal to or longer than now - start.
    ZIDAD_Time_t now = ZIDAD_Time();
    unsigned elapsed = watch.TimeElapsed();
    quolt::RelativeTime copy(watch);
    unsigned copied = copy.TimeElapsed();
    // The real clock returns before the first ASSERT, so a failure cannot leave later tests with a
    // shifted one.
    ZIDAD_TimeSetTestOffset(0);

    ASSERT_TRUE(wrapped);
    EXPECT_GE(elapsed, ZIDAD_TimeSubtract(now, start));
    EXPECT_GE(elapsed, 50u);
    EXPECT_LT(elapsed, 60000u);
    // A copy keeps the original's starting point; one that started afresh would show almost
    // nothing.
    EXPECT_GE(copied, elapsed);
    EXPECT_LT(copied, 60000u);

    // The old starting point belongs to the shifted clock and means nothing on the restored one.
    watch.RestartTiming();
    EXPECT_LT(watch.TimeElapsed(), 60000u);
}
