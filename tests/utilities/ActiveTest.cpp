// Active: one named thread per object, started, waited for, terminated and restarted.
#include "utilities/Active.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

class CountingActive : public Active {
public:
    ~CountingActive() override { waitForThreadExit(); }
    void threadMain() override { ++runs; }
    std::atomic<int> runs{0};
};

}  // namespace

TEST(Active, RunRecordsTheThreadAndItsEndLeavesTheRunningFlag) {
    CountingActive active;
    EXPECT_FALSE(active.isRunning());
    EXPECT_EQ(2, active.priority());
    ASSERT_TRUE(active.run("ActiveTest", 3, 0x4000));
    EXPECT_TRUE(active.isRunning());
    EXPECT_STREQ("ActiveTest", active.threadName().charArray());
    EXPECT_EQ(3, active.priority());
    EXPECT_EQ(0x4000, active.stackSize());
    EXPECT_TRUE(active.waitForThreadExit());
    EXPECT_EQ(1, active.runs.load());
    // The thread's own end does not clear the flag; a second run while the thread is held
    // starts nothing.
    EXPECT_TRUE(active.isRunning());
    EXPECT_TRUE(active.hasThreadFinished());
    EXPECT_TRUE(active.run("again", 1, 0));
    EXPECT_EQ(1, active.runs.load());
    EXPECT_STREQ("ActiveTest", active.threadName().charArray());
}

TEST(Active, WaitingForAThreadThatNeverRanReturnsFalseAtOnce) {
    CountingActive active;
    EXPECT_FALSE(active.waitForThreadExit());
    EXPECT_FALSE(active.waitForThreadTermination());
    EXPECT_FALSE(active.isRunning());
}

TEST(Active, TerminationAndRestartWithTheRecordedSettings) {
    CountingActive active;
    ASSERT_TRUE(active.run("Restarted", 1, 0));
    // Restarting while the thread is held changes nothing.
    EXPECT_TRUE(active.restartTerminatedThread());
    EXPECT_FALSE(active.waitForThreadTermination());
    EXPECT_FALSE(active.isRunning());
    EXPECT_EQ(1, active.runs.load());
    ASSERT_TRUE(active.restartTerminatedThread());
    EXPECT_TRUE(active.isRunning());
    EXPECT_TRUE(active.waitForThreadExit());
    EXPECT_EQ(2, active.runs.load());
    EXPECT_STREQ("Restarted", active.threadName().charArray());
}
