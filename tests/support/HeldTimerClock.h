// The timer service's clock (utilities/QuoltTimer.h) held for the life of the object: no timer,
// the UI timers among them, expires by itself; each fires when the test moves the time on past it.
#ifndef TESTS_SUPPORT_HELDTIMERCLOCK_H
#define TESTS_SUPPORT_HELDTIMERCLOCK_H

#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

class HeldTimerClock {
public:
    HeldTimerClock() { QuoltTimerHoldClock(1); }
    ~HeldTimerClock() { QuoltTimerHoldClock(0); }

    // Moves the time on by ms; returns once every timer due within it has fired (a UI timer's
    // message is then in the UI queue).
    void advance(unsigned ms) { EXPECT_TRUE(QuoltTimerAdvance(ms)) << "the timer service does not run"; }

private:
    HeldTimerClock(const HeldTimerClock&) = delete;
    HeldTimerClock& operator=(const HeldTimerClock&) = delete;
};

#endif
