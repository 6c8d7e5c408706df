// The timer service's clock (utilities/QuoltTimer.h) held for the life of the object: every timer of
// the process, the UI timers among them, fires only when the test moves the clock on to it, so what
// a test sees before a timer's period has passed does not depend on how loaded the machine is.
#ifndef TESTS_SUPPORT_HELDTIMERCLOCK_H
#define TESTS_SUPPORT_HELDTIMERCLOCK_H

#include "utilities/QuoltTimer.h"

#include <gtest/gtest.h>

class HeldTimerClock {
public:
    HeldTimerClock() { QuoltTimerHoldClock(1); }
    ~HeldTimerClock() { QuoltTimerHoldClock(0); }

    // Moves the clock on by ms and returns once the timer thread has run the call-backs of every
    // timer due by then: a UI timer's message is then in the UI queue, ahead of anything posted
    // after this returns.
    void advance(unsigned ms) {
        EXPECT_TRUE(QuoltTimerAdvance(ms)) << "the timer service is not running";
        EXPECT_TRUE(QuoltTimerWaitForPass(kPassWaitMs)) << "the timer thread ran no pass";
    }

private:
    enum : unsigned { kPassWaitMs = 60000 };

    HeldTimerClock(const HeldTimerClock&) = delete;
    HeldTimerClock& operator=(const HeldTimerClock&) = delete;
};

#endif
