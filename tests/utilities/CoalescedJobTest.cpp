#include "utilities/CoalescedJob.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// A job whose first run waits until the test lets it go, so that the test can make requests and
// a stop while the thread is busy.
struct CoalescedJobGate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    bool entered = false;
    std::atomic<int> runs{0};

    void run() {
        std::unique_lock<std::mutex> hold(lock);
        entered = true;
        changed.notify_all();
        changed.wait(hold, [this] { return open; });
        ++runs;
    }
    void waitUntilEntered() {
        std::unique_lock<std::mutex> hold(lock);
        ASSERT_TRUE(changed.wait_for(hold, std::chrono::seconds(60), [this] { return entered; }));
    }
    void release() {
        {
            std::lock_guard<std::mutex> hold(lock);
            open = true;
        }
        changed.notify_all();
    }
};

}  // namespace

// Requests made while a run is under way coalesce into one more run, and a stop made right after
// them still makes it: the stored list of a scan that finished just before a reset is not lost.
TEST(CoalescedJob, AStopRightAfterRequestsStillMakesTheRequestedRun) {
    CoalescedJobGate gate;
    CoalescedJob job;
    ASSERT_TRUE(job.start([&gate] { gate.run(); }));
    job.request();
    gate.waitUntilEntered();
    job.request();
    job.request();
    std::thread stopper([&job] { job.stop(); });
    while (!job.stopRequested()) std::this_thread::yield();
    gate.release();
    stopper.join();
    EXPECT_EQ(2, gate.runs.load());
}

TEST(CoalescedJob, AStopWithNothingRequestedRunsNothingAndASecondStartIsRefusedWhileRunning) {
    std::atomic<int> runs{0};
    CoalescedJob job;
    ASSERT_TRUE(job.start([&runs] { ++runs; }));
    EXPECT_FALSE(job.start([&runs] { ++runs; }));
    job.stop();
    EXPECT_EQ(0, runs.load());
    job.stop();  // a second stop does nothing
}
