// The StepClock (utilities/StepClock.h) stopped for the life of the object: the time of the
// remote control and the IR receiver moves only when the test advances it.
#ifndef TESTS_SUPPORT_STOPPEDSTEPCLOCK_H
#define TESTS_SUPPORT_STOPPEDSTEPCLOCK_H

#include "utilities/StepClock.h"

#include <gtest/gtest.h>

class StoppedStepClock {
public:
    StoppedStepClock() { StepClock::instance().setManual(true); }
    ~StoppedStepClock() { StepClock::instance().setManual(false); }

    // Moves the time on by ms; returns once every thread waiting on the clock has done what the
    // time let it do.
    void advance(unsigned ms) {
        EXPECT_TRUE(StepClock::instance().advance(ms)) << "a thread of the clock stayed busy";
    }

private:
    StoppedStepClock(const StoppedStepClock&) = delete;
    StoppedStepClock& operator=(const StoppedStepClock&) = delete;
};

#endif
