/*
 * Exercises two bounded queues, one that copies three-word messages and one that carries bare
 * pointers. Both need a successful initialise() before they accept anything, deliver in sending
 * order, refuse a timed send when full, and fail instead of blocking once terminated.
 */
#include "utilities/ZidadMessageQueue.h"
#include "utilities/ZidadPointerQueue.h"

#include <gtest/gtest.h>

#include <thread>

namespace {
ZIDAD_Message message(uintptr_t a, uintptr_t b, uintptr_t c) { return ZIDAD_Message{{a, b, c}}; }
}  // namespace

TEST(ZidadMessageQueue, CopiesMessagesThroughInOrderAndPeeksAtTheOldest) {
    ZidadMessageQueue queue;
    ASSERT_TRUE(queue.initialise(3));
    // The nines make it visible whether a call wrote to the message.
    ZIDAD_Message out = message(9, 9, 9);
    EXPECT_EQ(0u, queue.getLast(out));
    EXPECT_EQ(9u, out.word[0]);  // nothing copied from an empty queue
    for (uintptr_t i = 1; i <= 3; ++i) EXPECT_TRUE(queue.sendTimeout(message(i, i * 10, i * 100), 0));
    EXPECT_FALSE(queue.sendTimeout(message(4, 0, 0), 0));  // full
    // Returns the number of queued messages and copies the oldest without removing it, so the
    // first receive below still gets message 1.
    EXPECT_EQ(3u, queue.getLast(out));
    EXPECT_EQ(1u, out.word[0]);
    for (uintptr_t i = 1; i <= 3; ++i) {
        ASSERT_TRUE(queue.receiveTimeout(out, 0));
        EXPECT_EQ(i, out.word[0]);
        EXPECT_EQ(i * 10, out.word[1]);
        EXPECT_EQ(i * 100, out.word[2]);
    }
    EXPECT_FALSE(queue.receiveTimeout(out, 10));
}

TEST(ZidadMessageQueue, BlockingCallsMeetAcrossThreads) {
    ZidadMessageQueue queue;
    // With room for one message the sender has to wait for the receiver again and again, so both
    // blocking paths are likely to be used during the 50 rounds.
    ASSERT_TRUE(queue.initialise(1));
    std::thread receiver([&] {
        ZIDAD_Message in;
        for (uintptr_t i = 0; i < 50; ++i) {
            ASSERT_TRUE(queue.receive(in));
            ASSERT_EQ(i, in.word[2]);
        }
    });
    for (uintptr_t i = 0; i < 50; ++i) ASSERT_TRUE(queue.send(message(0, 0, i)));
    receiver.join();
}

TEST(ZidadMessageQueue, WithoutAQueueEveryCallFails) {
    ZidadMessageQueue queue;
    ZIDAD_Message out = message(0, 0, 0);
    // A refused size leaves the object uninitialised but reusable, as the later initialise(2)
    // shows.
    EXPECT_FALSE(queue.initialise(-1));
    EXPECT_FALSE(queue.isInitialised());
    EXPECT_FALSE(queue.send(out));
    EXPECT_FALSE(queue.sendTimeout(out, 0));
    EXPECT_FALSE(queue.receive(out));
    EXPECT_FALSE(queue.receiveTimeout(out, 0));
    EXPECT_EQ(0u, queue.getLast(out));
    ASSERT_TRUE(queue.initialise(2));
    queue.terminate();
    EXPECT_FALSE(queue.isInitialised());
    EXPECT_FALSE(queue.sendTimeout(out, 0));
}

TEST(ZidadPointerQueue, ReceiveTimeoutOnAnEmptyQueueGivesFalseAndNull) {
    ZidadPointerQueue queue;
    ASSERT_TRUE(queue.initialise(2));
    int dummy = 0;
    // Starts as a non-null pointer, so the check proves that a timed-out receive overwrites it
    // with null.
    void* out = &dummy;
    EXPECT_FALSE(queue.receiveTimeout(out, 0));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(nullptr, queue.receiveTimeout(0));
}

TEST(ZidadPointerQueue, CarriesPointersInOrderAndLeavesTheObjectsAlone) {
    int values[3] = {1, 2, 3};
    ZidadPointerQueue queue;
    ASSERT_TRUE(queue.initialise(2));
    EXPECT_TRUE(queue.send(&values[0]));
    EXPECT_TRUE(queue.sendTimeout(&values[1], 0));
    EXPECT_FALSE(queue.sendTimeout(&values[2], 0));
    void* out = nullptr;
    EXPECT_TRUE(queue.receive(out));
    EXPECT_EQ(&values[0], out);
    EXPECT_EQ(&values[1], queue.receive());
    // The queue is empty here, so the receive without a time limit gets the third pointer whether
    // it starts before or after the send.
    std::thread sender([&] { queue.send(&values[2]); });
    EXPECT_TRUE(queue.receiveTimeout(out, -1));
    EXPECT_EQ(&values[2], out);
    sender.join();
    queue.send(&values[0]);
    queue.terminate();  // forgets the queued pointer; the object is untouched
    EXPECT_EQ(1, values[0]);
    // The form that returns the pointer has only null to report failure with; after terminate() it
    // comes back at once, and the pointer sent before is gone.
    EXPECT_EQ(nullptr, queue.receive());
}
