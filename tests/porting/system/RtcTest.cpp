// The real-time clock: set and read back, running on with the monotonic clock, and on a PC the
// virtual time of day set in place of the PC's clock.
#include "platform/kernel/plat_clock.h"
#include "porting/system/zaz_rtc.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(Rtc, SetsTheVirtualTimeOfDayAndNeverThePcClock) {
    plat_reset_time_of_day();
    ZAZ_InitRTC();
    EXPECT_FALSE(plat_time_of_day_was_set());
    std::time_t pcBefore = std::time(nullptr);

    // 2038-01-19 03:14:00, a time the PC is surely not at.
    const uint32_t utc = 2147483640u;
    ZAZ_SetRTC(utc);
    EXPECT_TRUE(plat_time_of_day_was_set());
    uint32_t read = ZAZ_QueryRTC();
    EXPECT_GE(read, utc);
    EXPECT_LE(read, utc + 2);
    uint32_t virtualNow = plat_time_of_day();
    EXPECT_GE(virtualNow, utc);
    EXPECT_LE(virtualNow, utc + 2);

    std::time_t pcAfter = std::time(nullptr);
    EXPECT_LT(std::llabs(static_cast<long long>(pcAfter - pcBefore)), 60) << "the PC's clock is left alone";

    plat_reset_time_of_day();
    EXPECT_LT(std::llabs(static_cast<long long>(plat_time_of_day()) - static_cast<long long>(std::time(nullptr))), 2)
        << "an unset virtual clock reads the PC's clock";
    EXPECT_GE(ZAZ_QueryRTC(), utc) << "the porting layer's clock keeps the value it was given";
}
