// The time provider: nothing before the broadcast time is known, then the local time with the
// offset that gives UTC from it, whatever the internet monitor says.
#include "hbb_solvane_src/HbbControlApiAccess.h"
#include "hbb_solvane_src/HbbTimeProvider.h"
#include "ivra/InternetParams.h"
#include "tests/app/PreferencesControl.h"

#include <gtest/gtest.h>

namespace hbbtimetest {

// Runs HbbTimeProvider over a clock whose three answers the test sets, then over the access object
// built on the control facade. The provider reads the clock anew at each call, so switching known
// or the zone between calls changes what getDateTime gives from the same provider. An
// InternetParams event and allowStatusUpdates are fed in last, to show that they leave the time
// answer alone.
class FixedClock : public AnyHbbClock {
public:
    bool known = false;
    DateTime utc{DateTime(2026, 5, 14, 12, 0, 0)};
    int zoneSeconds = 0;
    bool isBroadcastTimeKnown() override { return known; }
    DateTime currentUtc() override { return utc; }
    // The sum is taken in 64 bits, so a negative zone simply subtracts before the result is
    // narrowed again.
    DateTime localOf(const DateTime& t) override { return DateTime(unsigned(int64_t(t.cTime32()) + zoneSeconds)); }
};

TEST(HbbTimeProviderTest, TheLocalTimeAndItsOffsetComeOnceTheBroadcastTimeIsKnown) {
    FixedClock clock;
    HbbTimeProvider provider(clock);
    // 7 and 99 are marks: a refused call must leave both outputs as they were.
    DateTime local(7);
    int offset = 99;
    EXPECT_FALSE(provider.getDateTime(local, offset));
    EXPECT_EQ(7u, local.cTime32()) << "nothing given before the time is known";
    EXPECT_EQ(99, offset);
    clock.known = true;
    struct Case {
        int zoneSeconds;
        int offsetMinutes;
    };
    // The offset is what must be added to local time to reach UTC, so its sign is opposite to the
    // zone's: 19800 seconds ahead gives -330 minutes.
    const Case cases[] = {{0, 0}, {3600, -60}, {-5 * 3600, 300}, {5 * 3600 + 1800, -330}};
    for (const Case& c : cases) {
        clock.zoneSeconds = c.zoneSeconds;
        ASSERT_TRUE(provider.getDateTime(local, offset));
        EXPECT_EQ(clock.utc.cTime32() + unsigned(c.zoneSeconds), local.cTime32());
        EXPECT_EQ(c.offsetMinutes, offset) << "zone " << c.zoneSeconds;
    }
    InternetParams down;
    provider.internetStatusUpdatedEvent(down);
    provider.allowStatusUpdates(true);
    EXPECT_FALSE(provider.connected());
    EXPECT_TRUE(provider.getDateTime(local, offset)) << "the connection does not change the answer";
}

TEST(HbbTimeProviderTest, OverTheControlApiNoTimeIsGivenBeforeTheBroadcastsTime) {
    apptest::PreferencesControl control;
    HbbControlApiAccess access(control.facade);
    HbbTimeProvider provider(access);
    DateTime local;
    int offset = 0;
    EXPECT_EQ(access.isBroadcastTimeKnown(), provider.getDateTime(local, offset));
}

}  // namespace hbbtimetest
