#include "utilities/CircBuf.h"

#include "utilities/os/zidad_os.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

namespace {

// Offset of a block from the arena start, found from the first block of an empty arena.
class CircBufTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(100u, ring.init(100));
        unsigned char* first = ring.alloc(100);
        ASSERT_NE(nullptr, first);
        start = first;
        ring.empty();
    }
    long offsetOf(const unsigned char* p) const { return p == nullptr ? -1 : p - start; }

    CircBuf ring;
    unsigned char* start = nullptr;
};

}  // namespace

TEST(CircBufBasics, NothingBeforeInitAndZeroSizedRequests) {
    CircBuf ring;
    EXPECT_EQ(0u, ring.size());
    EXPECT_EQ(nullptr, ring.alloc(1));
    ring.free(1);
    ring.empty();
    EXPECT_TRUE(ring.isEmpty());
    ASSERT_EQ(16u, ring.init(16));
    EXPECT_EQ(nullptr, ring.alloc(0));  // no block of 0 bytes
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(32u, ring.init(32));  // a second init replaces the arena
    EXPECT_EQ(32u, ring.size());
}

TEST_F(CircBufTest, TailTooShortIsSkippedOnceTheStartIsFree) {
    EXPECT_EQ(0, offsetOf(ring.alloc(60)));
    EXPECT_EQ(60, offsetOf(ring.alloc(30)));
    EXPECT_EQ(-1, offsetOf(ring.alloc(20)));  // 10 bytes at the tail, the start still taken
    ring.free(60);
    EXPECT_EQ(0, offsetOf(ring.alloc(20)));  // the tail of 10 is skipped
    ring.free(30);
    ring.free(20);
    EXPECT_TRUE(ring.isEmpty());
    // Both positions at 20: an empty arena does not go back to its start.
    EXPECT_EQ(-1, offsetOf(ring.alloc(90)));
    EXPECT_EQ(20, offsetOf(ring.alloc(80)));
    EXPECT_FALSE(ring.isFull());
    // The allocation position wrapped to 0; the next block fits before the release position.
    EXPECT_EQ(0, offsetOf(ring.alloc(20)));
    EXPECT_TRUE(ring.isFull());
}

TEST_F(CircBufTest, FullArenaAndEmpty) {
    EXPECT_EQ(0, offsetOf(ring.alloc(100)));
    EXPECT_TRUE(ring.isFull());
    EXPECT_FALSE(ring.isEmpty());
    EXPECT_EQ(-1, offsetOf(ring.alloc(1)));
    ring.empty();
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_FALSE(ring.isFull());
    EXPECT_EQ(0, offsetOf(ring.alloc(100)));
    ring.free(100);
    EXPECT_TRUE(ring.isEmpty());
}

TEST_F(CircBufTest, FreeingMoreThanIsAllocatedChangesNothing) {
    EXPECT_EQ(0, offsetOf(ring.alloc(30)));
    ring.free(31);
    EXPECT_EQ(30, offsetOf(ring.alloc(70)));
    EXPECT_TRUE(ring.isFull());  // the 30 bytes were still held
    ring.free(30);
    ring.free(70);
    EXPECT_TRUE(ring.isEmpty());
    ring.free(10);  // nothing allocated
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(0, offsetOf(ring.alloc(100)));
}

// A full arena whose oldest block was placed at the start after a skipped tail: releasing it
// must move the release position to that block's end, not past the arena.
TEST_F(CircBufTest, FullArenaWithTheOldestBlockAtTheStart) {
    EXPECT_EQ(0, offsetOf(ring.alloc(60)));
    EXPECT_EQ(60, offsetOf(ring.alloc(35)));
    ring.free(60);
    EXPECT_EQ(0, offsetOf(ring.alloc(50)));  // tail of 5 skipped
    ring.free(35);                           // release position at the tail, 95
    EXPECT_EQ(50, offsetOf(ring.alloc(45)));
    EXPECT_TRUE(ring.isFull());
    ring.free(50);  // the block at the start
    EXPECT_FALSE(ring.isFull());
    EXPECT_EQ(95, offsetOf(ring.alloc(5)));  // the tail is in use again
    EXPECT_EQ(-1, offsetOf(ring.alloc(51)));
    EXPECT_EQ(0, offsetOf(ring.alloc(50)));
    EXPECT_TRUE(ring.isFull());
    ring.free(45);
    ring.free(5);
    ring.free(50);
    EXPECT_TRUE(ring.isEmpty());
    EXPECT_EQ(50, offsetOf(ring.alloc(50)));  // both positions ended at 50
}

// One thread allocates and fills, another checks and releases in order; the arena's lock keeps
// the positions consistent.
TEST_F(CircBufTest, OneThreadAllocatesWhileAnotherReleases) {
    struct Shared {
        CircBuf* ring;
        ZIDAD_MessageQueue* queue;
        std::atomic<unsigned> errors{0};
    } shared;
    shared.ring = &ring;
    shared.queue = ZIDAD_MessageQueueCreate(64);
    ASSERT_NE(nullptr, shared.queue);
    const unsigned blocks = 5000;
    ZIDAD_Thread releaser = ZIDAD_ThreadCreate(
        [](void* arg) {
            Shared* s = static_cast<Shared*>(arg);
            for (unsigned i = 0; i < blocks; ++i) {
                ZIDAD_Message message;
                if (ZIDAD_MessageGet(s->queue, &message, 10000) != 1) {
                    ++s->errors;
                    return;
                }
                unsigned char* block = reinterpret_cast<unsigned char*>(message.word[1]);
                unsigned n = static_cast<unsigned>(message.word[2]);
                for (unsigned k = 0; k < n; ++k)
                    if (block[k] != static_cast<unsigned char>(i)) ++s->errors;
                s->ring->free(n);
            }
        },
        &shared, 0, 3, "circbuf_releaser");
    ASSERT_NE(nullptr, releaser);
    for (unsigned i = 0; i < blocks; ++i) {
        unsigned n = 1 + i % 23;
        unsigned char* block = nullptr;
        for (int tries = 0; block == nullptr && tries < 10000; ++tries) {
            block = ring.alloc(n);
            if (block != nullptr) break;
            // Everything sent has been released: an empty arena whose positions sit too near
            // its end must be reset by its user.
            if (ring.isEmpty()) ring.empty();
            else ZIDAD_Sleep(1);
        }
        ASSERT_NE(nullptr, block) << i;
        memset(block, static_cast<int>(i & 0xFF), n);
        ZIDAD_Message message = {{0, reinterpret_cast<uintptr_t>(block), n}};
        ASSERT_EQ(1, ZIDAD_MessageSend(shared.queue, &message, 10000));
    }
    ZIDAD_ThreadWaitForExit(releaser);
    ZIDAD_ThreadDelete(releaser);
    ZIDAD_MessageQueueDestroy(shared.queue);
    EXPECT_EQ(0u, shared.errors.load());
    EXPECT_TRUE(ring.isEmpty());
}
