/*
 * Tests the bounded message queue between threads, first from one thread and then with several
 * senders and receivers. Messages carry a sender number, a sequence number or a plain counter,
 * from which the receiving side works out whether anything was lost, doubled or reordered. The
 * last argument of send and get is the wait in milliseconds: 0 returns at once and -1 waits
 * without limit. Worker threads get pointers to queues and records owned by the test, so each test
 * deletes its threads before it reads their results and destroys the queue. The last tests hold
 * back wake-ups while sending and check that no waiter is forgotten.
 */
#include "utilities/os/zidad_os.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Words that are not given are zero, so a test can compare all three without reading unset memory.
ZIDAD_Message message(uintptr_t a, uintptr_t b = 0, uintptr_t c = 0) {
    ZIDAD_Message m;
    m.word[0] = a;
    m.word[1] = b;
    m.word[2] = c;
    return m;
}

// Work order for one sending thread. The test keeps it alive until the thread has been deleted.
struct Producer {
    ZIDAD_MessageQueue* queue;
    uintptr_t id;
    unsigned count;
};

// Word 0 names the sender and word 1 numbers its messages from 0, so a receiver can check each
// sender's stream on its own. The sends wait without limit: somebody has to take the messages, or
// the thread never ends.
void produce(void* p) {
    Producer* producer = static_cast<Producer*>(p);
    for (unsigned i = 0; i < producer->count; ++i) {
        ZIDAD_Message m = message(producer->id, i);
        ZIDAD_MessageSend(producer->queue, &m, -1);
    }
}

}  // namespace

TEST(ZidadQueue, CapacityThreeAcceptsThreeAndRefusesTheFourth) {
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(3);
    ASSERT_NE(nullptr, queue);
    for (uintptr_t i = 0; i < 3; ++i) {
        // Local to the loop body, so the queue has to copy the words. The value read back further
        // down depends on that.
        ZIDAD_Message m = message(i);
        EXPECT_EQ(1, ZIDAD_MessageSend(queue, &m, 0));
    }
    ZIDAD_Message fourth = message(3);
    EXPECT_EQ(0, ZIDAD_MessageSend(queue, &fourth, 0));
    ZIDAD_Time_t start = ZIDAD_Time();
    EXPECT_EQ(0, ZIDAD_MessageSend(queue, &fourth, 50));
    // One millisecond less than the wait asked for, which allows for clock rounding.
    EXPECT_GE(ZIDAD_TimeSubtract(ZIDAD_Time(), start), 49u);

    ZIDAD_Message out;
    EXPECT_EQ(1, ZIDAD_MessageGet(queue, &out, 0));
    EXPECT_EQ(0u, out.word[0]);
    // The message refused twice above fits now, because taking one has freed a place.
    EXPECT_EQ(1, ZIDAD_MessageSend(queue, &fourth, 0));
    ZIDAD_MessageQueueDestroy(queue);
}

TEST(ZidadQueue, OrderIsKeptAcrossIndexWrap) {
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(4);
    ASSERT_NE(nullptr, queue);
    uintptr_t next = 0;
    uintptr_t expected = 0;
    // Three messages a round do not divide evenly into a capacity of four, so each batch starts at
    // another place in the ring. Thirty messages in all go round it several times.
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 3; ++i) {
            ZIDAD_Message m = message(next++);
            ASSERT_EQ(1, ZIDAD_MessageSend(queue, &m, 0));
        }
        for (int i = 0; i < 3; ++i) {
            ZIDAD_Message out;
            ASSERT_EQ(1, ZIDAD_MessageGet(queue, &out, 0));
            EXPECT_EQ(expected++, out.word[0]);
        }
    }
    ZIDAD_MessageQueueDestroy(queue);
}

TEST(ZidadQueue, PeekReturnsTheOldestWithoutTakingIt) {
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(5);
    ZIDAD_Message out = message(99);
    // Despite its name this call copies the oldest message, not the newest. It returns the number
    // of messages waiting, and at 0 it leaves the output untouched, which the 99 makes visible.
    EXPECT_EQ(0u, ZIDAD_MessageGetLast(queue, &out));
    EXPECT_EQ(99u, out.word[0]);  // nothing copied
    ZIDAD_Message a = message('A', 1, 2), b = message('B');
    ZIDAD_MessageSend(queue, &a, 0);
    ZIDAD_MessageSend(queue, &b, 0);
    EXPECT_EQ(2u, ZIDAD_MessageGetLast(queue, &out));
    EXPECT_EQ(uintptr_t('A'), out.word[0]);
    EXPECT_EQ(1u, out.word[1]);
    EXPECT_EQ(2u, out.word[2]);
    // Getting A again shows that the peek removed nothing.
    ASSERT_EQ(1, ZIDAD_MessageGet(queue, &out, 0));
    EXPECT_EQ(uintptr_t('A'), out.word[0]);
    ZIDAD_MessageQueueDestroy(queue);
}

TEST(ZidadQueue, PeekNewestReturnsTheLastSentWithoutTakingIt) {
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(2);
    ZIDAD_Message out = message(99);
    EXPECT_EQ(0u, ZIDAD_MessagePeekNewest(queue, &out));
    EXPECT_EQ(99u, out.word[0]);  // nothing copied
    ZIDAD_Message a = message('A'), b = message('B', 7), c = message('C');
    ZIDAD_MessageSend(queue, &a, 0);
    EXPECT_EQ(1u, ZIDAD_MessagePeekNewest(queue, &out));
    EXPECT_EQ(uintptr_t('A'), out.word[0]);
    ZIDAD_MessageSend(queue, &b, 0);
    EXPECT_EQ(2u, ZIDAD_MessagePeekNewest(queue, &out));
    EXPECT_EQ(uintptr_t('B'), out.word[0]);
    EXPECT_EQ(7u, out.word[1]);
    // Across the ring's end: A taken, C written into the slot after B's.
    ASSERT_EQ(1, ZIDAD_MessageGet(queue, &out, 0));
    ZIDAD_MessageSend(queue, &c, 0);
    EXPECT_EQ(2u, ZIDAD_MessagePeekNewest(queue, &out));
    EXPECT_EQ(uintptr_t('C'), out.word[0]);
    ASSERT_EQ(1, ZIDAD_MessageGet(queue, &out, 0));
    ASSERT_EQ(1, ZIDAD_MessageGet(queue, &out, 0));
    EXPECT_EQ(0u, ZIDAD_MessagePeekNewest(queue, &out));
    // A null queue is reported like an empty one.
    EXPECT_EQ(0u, ZIDAD_MessagePeekNewest(nullptr, &out));
    ZIDAD_MessageQueueDestroy(queue);
}

TEST(ZidadQueue, ReceiveTimeouts) {
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(2);
    ZIDAD_Message out;
    ZIDAD_Time_t start = ZIDAD_Time();
    EXPECT_EQ(0, ZIDAD_MessageGet(queue, &out, 0));
    // No wait: far below the 100 ms wait below, with room for a loaded machine.
    EXPECT_LT(ZIDAD_TimeSubtract(ZIDAD_Time(), start), 1000u);

    start = ZIDAD_Time();
    EXPECT_EQ(0, ZIDAD_MessageGet(queue, &out, 100));
    ZIDAD_Time_t waited = ZIDAD_TimeSubtract(ZIDAD_Time(), start);
    EXPECT_GE(waited, 99u);
    // The upper bound is generous for busy machines, yet still catches a timed wait that treats
    // its limit as something much longer.
    EXPECT_LT(waited, 1000u);

    // -1 waits until a message comes.
    ZIDAD_Thread sender = ZIDAD_ThreadCreate(
        [](void* q) {
            ZIDAD_Sleep(50);
            ZIDAD_Message m = message(7);
            ZIDAD_MessageSend(static_cast<ZIDAD_MessageQueue*>(q), &m, -1);
        },
        queue, 0, 2, "sender");
    EXPECT_EQ(1, ZIDAD_MessageGet(queue, &out, -1));
    EXPECT_EQ(7u, out.word[0]);
    ZIDAD_ThreadDelete(sender);
    ZIDAD_MessageQueueDestroy(queue);
}

TEST(ZidadQueue, BlockingSendWaitsForRoom) {
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(1);
    ZIDAD_Message first = message(1);
    // Fills the only slot, so the second send has to wait for the receiver.
    ASSERT_EQ(1, ZIDAD_MessageSend(queue, &first, 0));
    ZIDAD_Thread receiver = ZIDAD_ThreadCreate(
        [](void* q) {
            ZIDAD_Sleep(50);
            ZIDAD_Message out;
            ZIDAD_MessageGet(static_cast<ZIDAD_MessageQueue*>(q), &out, -1);
        },
        queue, 0, 2, "receiver");
    // The clock starts after the thread was created, so part of its 50 ms sleep may already be
    // over. The bound of 40 leaves room for that.
    ZIDAD_Time_t start = ZIDAD_Time();
    ZIDAD_Message second = message(2);
    EXPECT_EQ(1, ZIDAD_MessageSend(queue, &second, -1));
    EXPECT_GE(ZIDAD_TimeSubtract(ZIDAD_Time(), start), 40u);
    ZIDAD_ThreadDelete(receiver);
    ZIDAD_Message out;
    ASSERT_EQ(1, ZIDAD_MessageGet(queue, &out, 0));
    EXPECT_EQ(2u, out.word[0]);
    ZIDAD_MessageQueueDestroy(queue);
}

TEST(ZidadQueue, EightSendersEachDeliverEveryMessageOnceAndInOrder) {
    const unsigned kSenders = 8, kPerSender = 1000;
    // Sixteen places for 8000 messages keep the senders running into a full queue, which exercises
    // waiting on their side.
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(16);
    Producer producers[kSenders];
    ZIDAD_Thread threads[kSenders];
    for (unsigned s = 0; s < kSenders; ++s) {
        // The record is filled before its thread starts and is not changed afterwards, so it needs
        // no lock.
        producers[s] = Producer{queue, s, kPerSender};
        threads[s] = ZIDAD_ThreadCreate(produce, &producers[s], 0, 2, "producer");
        ASSERT_NE(nullptr, threads[s]);
    }
    // One counter per sender: messages of different senders may mix in any way, but each sender's
    // own numbers must rise by one.
    std::vector<uintptr_t> nextExpected(kSenders, 0);
    for (unsigned i = 0; i < kSenders * kPerSender; ++i) {
        ZIDAD_Message out;
        // The time limit turns a lost message into a failed test instead of one that hangs.
        ASSERT_EQ(1, ZIDAD_MessageGet(queue, &out, 5000));
        // Has to stop the test on failure, since the word is used as an index just below.
        ASSERT_LT(out.word[0], kSenders);
        EXPECT_EQ(nextExpected[out.word[0]], out.word[1]);
        // Continues from the number actually received, so one gap is reported once and not again
        // for all later messages.
        nextExpected[out.word[0]] = out.word[1] + 1;
    }
    ZIDAD_Message extra;
    // Together with the counters this rules out duplicates: all 8000 have been taken and nothing
    // may be left.
    EXPECT_EQ(0, ZIDAD_MessageGet(queue, &extra, 0));
    for (unsigned s = 0; s < kSenders; ++s) {
        EXPECT_EQ(kPerSender, nextExpected[s]);
        ZIDAD_ThreadDelete(threads[s]);
    }
    ZIDAD_MessageQueueDestroy(queue);
}

TEST(ZidadQueue, ZeroCapacityAndNullArguments) {
    ZIDAD_MessageQueue* none = ZIDAD_MessageQueueCreate(0);
    // A queue without room is still a valid object, and each send to it without waiting is
    // refused.
    ASSERT_NE(nullptr, none);
    ZIDAD_Message m = message(1);
    EXPECT_EQ(0, ZIDAD_MessageSend(none, &m, 0));
    ZIDAD_MessageQueueDestroy(none);

    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(2);
    // Null queues and null messages are answered with 0 and leave the valid queue usable;
    // destroying a null queue does nothing.
    EXPECT_EQ(0, ZIDAD_MessageSend(nullptr, &m, 0));
    EXPECT_EQ(0, ZIDAD_MessageSend(queue, nullptr, 0));
    EXPECT_EQ(0, ZIDAD_MessageGet(nullptr, &m, 0));
    EXPECT_EQ(0, ZIDAD_MessageGet(queue, nullptr, 0));
    EXPECT_EQ(0u, ZIDAD_MessageGetLast(nullptr, &m));
    ZIDAD_MessageQueueDestroy(queue);
    ZIDAD_MessageQueueDestroy(nullptr);
}

// Senders and receivers blocked on both sides of a one-slot queue at once: every wake-up reaches
// a waiter, so every message arrives exactly once and nobody is left waiting.
TEST(ZidadQueue, ManySendersAndReceiversOnOneSlotLoseNothing) {
    const unsigned kThreads = 4, kPerSender = 500;
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(1);
    Producer producers[kThreads];
    ZIDAD_Thread senders[kThreads];
    struct Consumer {
        ZIDAD_MessageQueue* queue;
        unsigned count;                // messages this receiver takes
        std::vector<uintptr_t> seen;  // per sender, how many messages were taken
        bool timedOut;
    } consumers[kThreads];
    ZIDAD_Thread receivers[kThreads];
    for (unsigned r = 0; r < kThreads; ++r) {
        // Four receivers of 500 match four senders of 500. The totals have to agree, or one side
        // would wait for messages or room that never come.
        consumers[r] = Consumer{queue, kPerSender, std::vector<uintptr_t>(kThreads, 0), false};
        receivers[r] = ZIDAD_ThreadCreate(
            [](void* p) {
                Consumer* c = static_cast<Consumer*>(p);
                for (unsigned i = 0; i < c->count; ++i) {
                    ZIDAD_Message out;
                    // Alternates between a timed and an unlimited wait, so both kinds of waiter
                    // are on the queue together and a wake-up may go to either.
                    if (ZIDAD_MessageGet(c->queue, &out, i % 2 == 0 ? 5000 : -1) != 1) {
                        c->timedOut = true;
                        return;
                    }
                    // Each thread counts in its own record, and the test adds the counts up only
                    // after all threads are deleted, so no lock is needed.
                    c->seen[out.word[0]]++;
                }
            },
            &consumers[r], 0, 2, "receiver");
    }
    for (unsigned s = 0; s < kThreads; ++s) {
        producers[s] = Producer{queue, s, kPerSender};
        senders[s] = ZIDAD_ThreadCreate(produce, &producers[s], 0, 2, "producer");
    }
    for (unsigned i = 0; i < kThreads; ++i) {
        ZIDAD_ThreadDelete(senders[i]);
        ZIDAD_ThreadDelete(receivers[i]);
    }
    for (unsigned s = 0; s < kThreads; ++s) {
        uintptr_t total = 0;
        // A sender's messages may be spread over all receivers, so only the sum must be 500. A
        // lost message makes it smaller and a doubled one larger.
        for (unsigned r = 0; r < kThreads; ++r) total += consumers[r].seen[s];
        EXPECT_EQ(kPerSender, total) << "sender " << s;
    }
    for (unsigned r = 0; r < kThreads; ++r) EXPECT_FALSE(consumers[r].timedOut);
    ZIDAD_Message extra;
    EXPECT_EQ(0, ZIDAD_MessageGet(queue, &extra, 0));
    ZIDAD_MessageQueueDestroy(queue);
}

namespace {

// Receivers that each take count messages, waiting without limit, and note what they took.
struct WaitingReceiver {
    ZIDAD_MessageQueue* queue;
    unsigned count;
    std::vector<uintptr_t> taken;
};

// Notes only successful gets. A failed one leaves taken shorter than count, which the tests notice
// after deleting the thread.
void receiveWithoutLimit(void* p) {
    WaitingReceiver* r = static_cast<WaitingReceiver*>(p);
    for (unsigned i = 0; i < r->count; ++i) {
        ZIDAD_Message out;
        if (ZIDAD_MessageGet(r->queue, &out, -1) == 1) r->taken.push_back(out.word[0]);
    }
}

}  // namespace

// Sends while wake-ups are held wake every waiting receiver once they are released: three
// receivers waiting without limit share six messages (one wake-up for the queue would leave two
// of them asleep for ever).
TEST(ZidadQueue, HeldWakeupsReachEveryWaitingReceiverOnRelease) {
    // Room for all six messages, so the sends below succeed without waiting even if no receiver
    // has run yet.
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(10);
    WaitingReceiver receivers[3] = {{queue, 2, {}}, {queue, 2, {}}, {queue, 2, {}}};
    ZIDAD_Thread threads[3];
    for (unsigned i = 0; i < 3; ++i) threads[i] = ZIDAD_ThreadCreate(receiveWithoutLimit, &receivers[i], 0, 2, "receiver");
    ZIDAD_Sleep(50);  // most likely all three wait by now; the test holds either way
    ZIDAD_MessageWakeupsHold();
    // A second hold inside the first: holds nest, and each needs its own release.
    ZIDAD_MessageWakeupsHold();
    for (uintptr_t i = 1; i <= 6; ++i) {
        ZIDAD_Message m = message(i);
        ASSERT_EQ(1, ZIDAD_MessageSend(queue, &m, 0));
    }
    ZIDAD_MessageWakeupsRelease();
    ZIDAD_MessageWakeupsRelease();
    std::vector<uintptr_t> all;
    for (unsigned i = 0; i < 3; ++i) {
        ZIDAD_ThreadDelete(threads[i]);
        // A receiver that was never woken would keep ThreadDelete from returning, so getting here
        // with two messages apiece means all three were reached.
        EXPECT_EQ(2u, receivers[i].taken.size());
        // Each receiver takes its messages in the order they were sent.
        if (receivers[i].taken.size() == 2) EXPECT_LT(receivers[i].taken[0], receivers[i].taken[1]);
        all.insert(all.end(), receivers[i].taken.begin(), receivers[i].taken.end());
    }
    // Which receiver gets which message is left to the scheduler. Sorted together they must be 1
    // to 6, with none missing or doubled.
    std::sort(all.begin(), all.end());
    EXPECT_EQ((std::vector<uintptr_t>{1, 2, 3, 4, 5, 6}), all);
    ZIDAD_MessageQueueDestroy(queue);
}

// A send that must wait for room while the thread holds wake-ups first wakes the held receivers:
// otherwise the receiver that would make room sleeps on and the send waits for ever.
TEST(ZidadQueue, AHeldSendThatFindsItsQueueFullWakesTheHeldReceiverFirst) {
    // Two places for three messages, so the third send can find the queue full while the wake-ups
    // for the first two are still held.
    ZIDAD_MessageQueue* queue = ZIDAD_MessageQueueCreate(2);
    WaitingReceiver receiver{queue, 3, {}};
    ZIDAD_Thread thread = ZIDAD_ThreadCreate(receiveWithoutLimit, &receiver, 0, 2, "receiver");
    // Gives the receiver time to fall asleep on the empty queue. Should it be slower, it takes the
    // messages without a wake-up and the result is the same.
    ZIDAD_Sleep(50);
    ZIDAD_MessageWakeupsHold();
    for (uintptr_t i = 1; i <= 3; ++i) {
        ZIDAD_Message m = message(i);
        ASSERT_EQ(1, ZIDAD_MessageSend(queue, &m, -1));
    }
    ZIDAD_MessageWakeupsRelease();
    ZIDAD_ThreadDelete(thread);
    // With a single receiver the order is fixed, so no sorting is needed.
    EXPECT_EQ((std::vector<uintptr_t>{1, 2, 3}), receiver.taken);
    ZIDAD_MessageQueueDestroy(queue);
}
