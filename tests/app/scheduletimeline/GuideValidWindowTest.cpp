// The window the guide may show, in zones ahead of and behind UTC: from the day before the local
// day's midnight to the end of the kept days after it, with local midnight taken back to UTC
// before it bounds the grid's UTC times.
#include "app/scheduletimeline/MultiServiceTimelineScheduleDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(GuideValidWindowTest, LocalMidnightIsTakenBackToUTC) {
    // DateTime counts months and days from 0: (2026, 11, 16) is the 17th of December.
    struct Case {
        const char* zone;
        int offset;  // local - UTC, seconds
        DateTime nowUtc;
        DateTime start, end;  // UTC
    } cases[] = {
        {"UTC", 0, DateTime(2026, 11, 16, 23, 30, 0), DateTime(2026, 11, 15, 0, 0, 0), DateTime(2026, 11, 25, 0, 0, 0)},
        // 01:30 on the 18th locally: the local day began at 22:00 UTC on the 17th.
        {"UTC+2", 7200, DateTime(2026, 11, 16, 23, 30, 0), DateTime(2026, 11, 15, 22, 0, 0), DateTime(2026, 11, 25, 22, 0, 0)},
        // 19:30 on the 31st of December locally, 00:30 UTC on the 1st of January.
        {"UTC-5", -18000, DateTime(2027, 0, 0, 0, 30, 0), DateTime(2026, 11, 29, 5, 0, 0), DateTime(2027, 0, 8, 5, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        DateTime local(c.nowUtc.cTime32() + unsigned(c.offset));
        DateTime start, end;
        MultiServiceTimelineScheduleDialog::validScheduleWindow(local, [&](const DateTime& t) { return DateTime(t.cTime32() - unsigned(c.offset)); }, 8, start, end);
        EXPECT_EQ(c.start, start);
        EXPECT_EQ(c.end, end);
    }
}

}  // namespace
