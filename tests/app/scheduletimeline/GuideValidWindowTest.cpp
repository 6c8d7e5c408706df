// The window the guide may show, in zones ahead of and behind UTC: from the day before the local
// day's midnight to the end of the kept days after it, midnight built from the local calendar day
// and bounding the grid's UTC times as it is.
#include "app/scheduletimeline/MultiServiceTimelineScheduleDialog.h"

#include <gtest/gtest.h>

namespace {

TEST(GuideValidWindowTest, TheLocalDaysMidnightBoundsTheWindowAsItIs) {
    // DateTime counts months and days from 0: (2026, 11, 16) is the 17th of December.
    struct Case {
        const char* zone;
        int offset;  // local - UTC, seconds
        DateTime nowUtc;
        DateTime start, end;
    } cases[] = {
        {"UTC", 0, DateTime(2026, 11, 16, 23, 30, 0), DateTime(2026, 11, 15, 0, 0, 0), DateTime(2026, 11, 25, 0, 0, 0)},
        // 01:30 on the 18th locally: the local day is the 18th.
        {"UTC+2", 7200, DateTime(2026, 11, 16, 23, 30, 0), DateTime(2026, 11, 16, 0, 0, 0), DateTime(2026, 11, 26, 0, 0, 0)},
        // 19:30 on the 31st of December locally, 00:30 UTC on the 1st of January.
        {"UTC-5", -18000, DateTime(2027, 0, 0, 0, 30, 0), DateTime(2026, 11, 29, 0, 0, 0), DateTime(2027, 0, 8, 0, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        DateTime local(c.nowUtc.cTime32() + unsigned(c.offset));
        DateTime start, end;
        MultiServiceTimelineScheduleDialog::validScheduleWindow(local, 8, start, end);
        EXPECT_EQ(c.start, start);
        EXPECT_EQ(c.end, end);
    }
}

}  // namespace
