// The StepClock (utilities/StepClock.h) stopped for the life of the object: the time of the
// remote control and the IR receiver moves only when the test advances it.
#ifndef TESTS_SUPPORT_STOPPEDSTEPCLOCK_H
#define TESTS_SUPPORT_STOPPEDSTEPCLOCK_H

#include "utilities/StepClock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

class StoppedStepClock {
public:
    StoppedStepClock() { StepClock::instance().setManual(true); }
    ~StoppedStepClock() { StepClock::instance().setManual(false); }

    // Moves the time on by ms; returns once every thread waiting on the clock has done what the
    // time let it do.
    void advance(unsigned ms) {
        EXPECT_TRUE(StepClock::instance().advance(ms)) << "a thread of the clock stayed busy";
    }

    // Runs f while another thread moves the time on a second at a time, for a call that waits for
    // a thread which may by then be waiting on this clock (the UI thread between two attempts, say:
    // on a loaded machine its timer can fire before the call reaches it). Returns the time moved
    // on meanwhile.
    template <class F>
    unsigned advancingWhile(F f) {
        std::atomic<bool> running{true};
        std::atomic<unsigned> moved{0};
        std::thread mover([&] {
            while (running.load()) {
                advance(1000);
                moved += 1000;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        f();
        running = false;
        mover.join();
        return moved.load();
    }

private:
    StoppedStepClock(const StoppedStepClock&) = delete;
    StoppedStepClock& operator=(const StoppedStepClock&) = delete;
};

#endif
