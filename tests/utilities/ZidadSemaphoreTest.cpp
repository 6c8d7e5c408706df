/*
 * Tests a counting semaphore and a second one that has a maximum count and timed waits. Waiting
 * takes a unit and signalling adds one; on the bounded kind a signal blocks while the maximum is
 * available. Blocking is observed by a helper thread that sets an atomic flag after its call
 * returns.
 */
#include "utilities/ZidadNonBlockingSemaphore.h"
#include "utilities/ZidadSemaphore.h"

#include "ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(ZidadSemaphore, InitialUnitsPassAndAFurtherWaitNeedsASignal) {
    ZidadSemaphore semaphore;
    EXPECT_FALSE(semaphore.wait());  // nothing to wait on yet
    EXPECT_FALSE(semaphore.signal());
    ASSERT_TRUE(semaphore.initialise(2));
    EXPECT_TRUE(semaphore.wait());
    EXPECT_TRUE(semaphore.wait());
    std::atomic<bool> passed(false);
    std::thread waiter([&] {
        semaphore.wait();
        passed = true;
    });
    // Gives the waiter time to pass wrongly. A waiter that starts late also leaves the flag false,
    // so a slow machine cannot fail this check.
    ZIDAD_Sleep(30);
    EXPECT_FALSE(passed);  // no unit is left until the signal
    EXPECT_TRUE(semaphore.signal());
    waiter.join();
    EXPECT_TRUE(passed);
    semaphore.terminate();
    EXPECT_FALSE(semaphore.isInitialised());
    semaphore.terminate();  // a second terminate does nothing
}

TEST(ZidadNonBlockingSemaphore, InitialCountMayNotExceedTheMaximum) {
    struct Case {
        unsigned maximum, initial;
        bool created;
        int units;  // waits with time-out 0 that succeed
    };
    const Case cases[] = {{2, 3, false, 0}, {2, 2, true, 2}, {3, 1, true, 1}, {0, 0, true, 0}};
    for (const Case& c : cases) {
        ZidadNonBlockingSemaphore semaphore;
        EXPECT_EQ(c.created, semaphore.initialise(c.maximum, c.initial)) << c.maximum << "," << c.initial;
        EXPECT_EQ(c.created, semaphore.isInitialised());
        // The loop may take one unit more than expected, so a surplus shows as units + 1 without
        // looping on. For {3, 1} the first wait succeeds, the second fails and the count is 1.
        int taken = 0;
        while (taken <= c.units && semaphore.wait(0)) ++taken;
        EXPECT_EQ(c.units, taken) << c.maximum << "," << c.initial;
    }
}

TEST(ZidadNonBlockingSemaphore, WaitTimesOutAndSignalBeyondTheMaximumWaitsForATake) {
    ZidadNonBlockingSemaphore semaphore;
    ASSERT_TRUE(semaphore.initialise(1, 0));
    EXPECT_FALSE(semaphore.wait(20));
    EXPECT_TRUE(semaphore.signal());
    std::atomic<bool> signalled(false);
    std::thread signaller([&] {
        semaphore.signal();  // the maximum of one unit is available: waits for room
        signalled = true;
    });
    ZIDAD_Sleep(30);
    EXPECT_FALSE(signalled);
    // Taking the unit makes room for the blocked signal, which then adds its own. After the join
    // exactly one unit is left: the next wait takes it and the one after fails.
    EXPECT_TRUE(semaphore.wait(0));
    signaller.join();
    EXPECT_TRUE(signalled);
    EXPECT_TRUE(semaphore.wait(-1));
    EXPECT_FALSE(semaphore.wait(0));
    semaphore.terminate();
    EXPECT_FALSE(semaphore.isInitialised());
    EXPECT_FALSE(semaphore.wait(0));
    EXPECT_FALSE(semaphore.signal());
}
