/*
 * Checks the text that formatDateTime builds from a pattern of % codes, for both of its forms: a
 * DateTime, and a Modified Julian Date with seconds of the day. Two local helpers turn the
 * returned heap array into a std::string, so that the tests can compare by value. Months and days
 * passed to DateTime count from 0, while the printed ones count from 1.
 */
#include "utilities/DateTimeFormat.h"
#include "utilities/ModifiedJulianDate.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string format(const DateTime& t, const char* pattern) {
    // The unique_ptr takes ownership and releases the array with delete[]. A null result becomes a
    // visible marker, as building a std::string from null is undefined.
    std::unique_ptr<char[]> text(formatDateTime(t, pattern));
    return text ? std::string(text.get()) : std::string("<null>");
}

std::string format(int mjd, unsigned seconds, const char* pattern) {
    std::unique_ptr<char[]> text(formatDateTime(mjd, seconds, pattern));
    return text ? std::string(text.get()) : std::string("<null>");
}

}  // namespace

TEST(DateTimeFormat, PatternCodes) {
    const DateTime monday(2019u, 2u, 17u, 14u, 28u, 50u);
    const DateTime morning(2019u, 0u, 4u, 3u, 5u, 7u);  // Saturday 2019-01-05 03:05:07
    // Upper-case number codes pad to two digits and lower-case ones do not. An unknown code such
    // as %q loses its percent sign and keeps its letter, and a lone % at the end vanishes.
    const struct {
        const DateTime* t;
        const char* pattern;
        const char* expected;
    } cases[] = {
        {&monday, "%Y-%X-%D %H:%M:%S", "2019-03-18 14:28:50"},
        {&monday, "%y|%x|%d|%h|%m|%s", "19|3|18|14|28|50"},
        {&monday, "%I %i %A %a", "02 2 PM pm"},
        {&monday, "%b %e", "Mar Mon"},
        {&morning, "%D.%X.%y %H:%M:%S", "05.01.19 03:05:07"},
        {&morning, "%d.%x %h:%m:%s", "5.1 3:5:7"},
        {&morning, "%I:%M %A %a %b %e", "03:05 AM am Jan Sat"},
        {&monday, "100%% %q", "100% q"},
        {&monday, "end%", "end"},
        {&monday, "plain text", "plain text"},
        {&monday, "", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(c.expected, format(*c.t, c.pattern)) << c.pattern;
}

TEST(DateTimeFormat, TwelveHourClock) {
    // Hour 0 and hour 12 both print as 12; 13 is the first hour to have 12 taken off.
    EXPECT_EQ("12:05 AM", format(DateTime(2019u, 2u, 17u, 0u, 5u, 0u), "%I:%M %A"));
    EXPECT_EQ("12:30 PM", format(DateTime(2019u, 2u, 17u, 12u, 30u, 0u), "%I:%M %A"));
    EXPECT_EQ("1", format(DateTime(2019u, 2u, 17u, 13u, 0u, 0u), "%i"));
    EXPECT_EQ("11 pm", format(DateTime(2019u, 2u, 17u, 23u, 59u, 0u), "%i %a"));
}

TEST(DateTimeFormat, NamesOfMonthsAndWeekdays) {
    std::string months, weekdays;
    for (unsigned m = 0; m < 12; ++m) months += format(DateTime(2019u, m, 0u, 0u, 0u, 0u), "%b ");
    EXPECT_EQ("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ", months);
    // Days 16 to 22 counted from 0 are 17 to 23 March 2019, a full week from Sunday.
    for (unsigned d = 16; d < 23; ++d) weekdays += format(DateTime(2019u, 2u, d, 0u, 0u, 0u), "%e ");
    EXPECT_EQ("Sun Mon Tue Wed Thu Fri Sat ", weekdays);
}

TEST(DateTimeFormat, FromModifiedJulianDateAndSeconds) {
    EXPECT_EQ("2019-03-18 14:28:50 Mon", format(58560, 14 * 3600 + 28 * 60 + 50, "%Y-%X-%D %H:%M:%S %e"));
    EXPECT_EQ("24:00", format(58560, 86400, "%H:%M"));  // exactly one day is kept
    EXPECT_EQ("01", format(58560, 90000, "%H"));       // beyond it, the time of day
    // The surplus over one day is dropped from the time without moving the date on.
    EXPECT_EQ("2019-03-18", format(58560, 90000, "%Y-%X-%D"));
    // Years below 1000 keep four digits.
    int mjd987 = static_cast<int>(ModifiedJulianDate(0, 2, 987).value());
    EXPECT_LT(mjd987, 0);
    EXPECT_EQ("0987-03-01 87", format(mjd987, 0, "%Y-%X-%D %y"));
}
