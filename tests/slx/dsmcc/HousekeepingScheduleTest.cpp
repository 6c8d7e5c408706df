// When the engine thread runs housekeeping: every 11th message, or the 101st idle wait counted
// across messages, which also starts the message count again.
#include "slx/dsmcc/HousekeepingSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace housekeepingscheduletest {

// A run of events: 'm' a message handled, 'i' an idle wait, each with a count; and the positions
// (1-based, over all events) at which a run must start.
struct Step {
    char event;
    unsigned count;
};
struct ScheduleCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<unsigned> runsAt;
};

class HousekeepingScheduleTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(HousekeepingScheduleTest, RunsStartWhereExpected) {
    HousekeepingSchedule schedule;
    std::vector<unsigned> runs;
    unsigned position = 0;
    for (const Step& step : GetParam().steps) {
        for (unsigned k = 0; k < step.count; ++k) {
            ++position;
            if (step.event == 'm' ? schedule.messageHandled() : schedule.idleWait()) runs.push_back(position);
        }
    }
    EXPECT_EQ(GetParam().runsAt, runs);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, HousekeepingScheduleTest,
    ::testing::Values(ScheduleCase{"EleventhMessage", {{'m', 22}}, {11, 22}},
                      ScheduleCase{"TenMessagesThenIdle", {{'m', 10}, {'i', 100}}, {}},
                      ScheduleCase{"IdleCountedAcrossAMessage", {{'i', 60}, {'m', 1}, {'i', 41}}, {102}},
                      // The idle run reset the message count: ten more messages start nothing,
                      // the eleventh does.
                      ScheduleCase{"IdleRunRestartsTheMessageCount", {{'m', 5}, {'i', 101}, {'m', 11}}, {106, 117}},
                      ScheduleCase{"MessageRunKeepsTheIdleCount", {{'i', 50}, {'m', 11}, {'i', 51}}, {61, 112}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.name); });

// Idle time counts in milliseconds as the thread waited: a run once 1010 ms have gathered, over
// waits of any length and across messages; a longer wait counts as 1010 ms, nothing carried over.
TEST(HousekeepingScheduleIdleTime, ARunStartsOnceTheIdleTimeOfOneHundredAndOneWaitsHasGathered) {
    HousekeepingSchedule schedule;
    EXPECT_EQ(1010u, schedule.idleMsLeft());
    EXPECT_FALSE(schedule.idled(600));
    EXPECT_FALSE(schedule.messageHandled());
    EXPECT_EQ(410u, schedule.idleMsLeft());
    EXPECT_FALSE(schedule.idled(409));
    EXPECT_TRUE(schedule.idled(1));
    EXPECT_EQ(1010u, schedule.idleMsLeft());
    EXPECT_TRUE(schedule.idled(5000));
    EXPECT_EQ(1010u, schedule.idleMsLeft());
    EXPECT_FALSE(schedule.idled(1009));
    EXPECT_TRUE(schedule.idleWait());
}

}  // namespace housekeepingscheduletest
