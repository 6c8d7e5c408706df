// The broadcast clock read at a moment of the PC's steady clock: the second it told then, as a
// tuner stamps each packet of a chunk with the time the packet is on air.
#include "platform/frontends/BroadcastClock.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(BroadcastClockTest, AtTellsTheSecondOfTheMomentAsked) {
    BroadcastClock clock;
    int64_t utc = 0;
    EXPECT_FALSE(clock.at(BroadcastClock::Steady::now(), utc));
    clock.start(1000);
    BroadcastClock::Steady::time_point started = BroadcastClock::Steady::now();
    ASSERT_TRUE(clock.now(utc));
    // The clock started a little before `started`, so a moment just short of a whole second
    // after it may already tell the next second: only the whole seconds well inside are exact.
    const struct {
        int64_t afterMs;
        int64_t expected;
    } cases[] = {{-5000, 1000}, {0, 1000}, {500, 1000}, {1500, 1001}, {2999 - 100, 1002}, {61500, 1061}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.afterMs);
        ASSERT_TRUE(clock.at(started + milliseconds(c.afterMs), utc));
        EXPECT_EQ(c.expected, utc);
    }
}

TEST(BroadcastClockTest, HeldItTellsTheHeldTimeAtEveryMomentAndStoppedNone) {
    BroadcastClock clock;
    clock.hold(5000);
    int64_t utc = 0;
    for (int64_t afterMs : {-1000, 0, 3000}) {
        ASSERT_TRUE(clock.at(BroadcastClock::Steady::now() + milliseconds(afterMs), utc));
        EXPECT_EQ(5000, utc);
    }
    clock.stop();
    EXPECT_FALSE(clock.at(BroadcastClock::Steady::now(), utc));
}

}  // namespace
