// The step clock: a stopped clock wakes its sleepers only as the test moves it on, one at a time
// in the order of their moments, and advance() returns once each has acted and waits again; a
// running clock waits as long as it is asked, and carries on from where a test left it.
#include "utilities/StepClock.h"

#include "tests/support/StoppedStepClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// A participant thread: for each count of its signal, notes the time, sleeps `pauseMs`, notes the
// time again. It ends when told to at a count.
class Sleeper {
public:
    Sleeper(std::string name, unsigned pauseMs, std::vector<std::string>& log, std::mutex& logLock)
        : m_name(std::move(name)), m_pauseMs(pauseMs), m_log(log), m_logLock(logLock) {
        StepClock::instance().threadStarting();
        m_thread = std::thread([this] { run(); });
    }
    ~Sleeper() {
        m_stop = true;
        StepClock::instance().give(m_go);
        m_thread.join();
    }

    void go() { StepClock::instance().give(m_go); }

private:
    void run() {
        StepClock& clock = StepClock::instance();
        for (;;) {
            clock.wait(m_go);
            if (m_stop) break;
            ZIDAD_Time_t start = clock.now();
            clock.sleepUntil(start + m_pauseMs);
            std::lock_guard<std::mutex> hold(m_logLock);
            m_log.push_back(m_name + "+" + std::to_string(clock.now() - start));
        }
        clock.threadEnding();
    }

    std::string m_name;
    unsigned m_pauseMs;
    std::vector<std::string>& m_log;
    std::mutex& m_logLock;
    StepClock::Signal m_go;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

class StepClockTest : public ::testing::Test {
protected:
    std::vector<std::string> log() {
        std::lock_guard<std::mutex> hold(m_logLock);
        return m_log;
    }

    std::vector<std::string> m_log;
    std::mutex m_logLock;
};

TEST_F(StepClockTest, AStoppedClockWakesItsSleepersOnlyAsItIsMovedOnAndInTheOrderOfTheirMoments) {
    StoppedStepClock clock;
    const ZIDAD_Time_t start = StepClock::instance().now();
    Sleeper a("a", 50, m_log, m_logLock), b("b", 30, m_log, m_logLock), c("c", 30, m_log, m_logLock);
    a.go();
    clock.advance(0);  // a sleeps first
    // The clock tells which moments are waited for.
    EXPECT_TRUE(StepClock::instance().hasSleeperUntil(start + 50));
    EXPECT_FALSE(StepClock::instance().hasSleeperUntil(start + 30));
    b.go();
    clock.advance(0);
    c.go();
    clock.advance(29);
    EXPECT_TRUE(log().empty());
    EXPECT_TRUE(StepClock::instance().hasSleeperUntil(start + 30));
    // b and c are due at the same moment: b slept first.
    clock.advance(21);
    EXPECT_EQ((std::vector<std::string>{"b+30", "c+30", "a+50"}), log());
    EXPECT_FALSE(StepClock::instance().hasSleeperUntil(start + 50)) << "a woke";
    // Each pauses again from where the time stands.
    a.go();
    b.go();
    clock.advance(49);
    EXPECT_EQ(4u, log().size());
    clock.advance(1);
    EXPECT_EQ((std::vector<std::string>{"b+30", "c+30", "a+50", "b+30", "a+50"}), log());
}

TEST_F(StepClockTest, ARunningClockWaitsAsLongAsAskedAndCarriesOnFromAStoppedTime) {
    StepClock& clock = StepClock::instance();
    EXPECT_FALSE(clock.advance(10));  // only a stopped clock is moved on
    ZIDAD_Time_t start = clock.now();
    clock.sleepUntil(start + 20);
    EXPECT_GE(static_cast<int32_t>(clock.now() - start), 20);

    ZIDAD_Time_t stopped;
    {
        StoppedStepClock stoppedClock;
        stopped = clock.now();
        stoppedClock.advance(5000);
        EXPECT_EQ(stopped + 5000, clock.now());
    }
    // Running again, from the time the test left it at, never back.
    EXPECT_GE(static_cast<int32_t>(clock.now() - (stopped + 5000)), 0);
    Sleeper d("d", 10, m_log, m_logLock);
    d.go();
    for (int i = 0; i < 1000 && log().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(1u, log().size());
    EXPECT_GE(std::stoi(log()[0].substr(2)), 10);
}

}  // namespace
