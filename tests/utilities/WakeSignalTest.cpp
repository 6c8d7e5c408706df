#include "utilities/WakeSignal.h"

#include <gtest/gtest.h>

#include <thread>

// Raises made while nobody waits are kept as one: the next wait takes them at once, the one after
// finds nothing and runs out its time.
TEST(WakeSignal, RaisesBeforeAWaitAreTakenByItAsOne) {
    WakeSignal signal;
    EXPECT_FALSE(signal.wait(0));
    signal.raise();
    signal.raise();
    signal.raise();
    EXPECT_TRUE(signal.wait(0));
    EXPECT_FALSE(signal.wait(0));
    EXPECT_FALSE(signal.wait(1));
}

// A waiter without a time limit is woken by a raise from another thread, whichever of the two
// comes first; each round's raise is taken by that round's wait.
TEST(WakeSignal, ARaiseFromAnotherThreadEndsAWaitWithoutLimit) {
    WakeSignal there, back;
    const int rounds = 200;
    std::thread waiter([&] {
        for (int k = 0; k < rounds; ++k) {
            there.wait(-1);
            back.raise();
        }
    });
    for (int k = 0; k < rounds; ++k) {
        there.raise();
        EXPECT_TRUE(back.wait(-1));
    }
    waiter.join();
    EXPECT_FALSE(there.wait(0));
}
