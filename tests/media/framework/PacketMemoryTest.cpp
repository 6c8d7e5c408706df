// Packet memory: the circular block of a runner's queue, the data path's arena, and the queue
// between a data path and an active runner.
#include "media/framework/CircularAllocator.h"
#include "media/framework/RawPacketQueue.h"
#include "media/framework/TempAllocator.h"
#include "media/framework/TextSubtitlePacket.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

using namespace Media;

namespace {

// A block takes its request rounded down to a multiple of 8, plus 8: 7 gives 0 + 8 = 8, 8 gives 8
// + 8 = 16, 100 gives 96 + 8 = 104. What is taken therefore exceeds the request by 1 to 8 bytes.
TEST(CircularAllocatorTest, BlocksTakeTheirRequestRoundedDownToEightPlusEight) {
    struct Case {
        uint32_t request;
        uint32_t taken;
    };
    const Case cases[] = {{1, 8}, {7, 8}, {8, 16}, {9, 16}, {15, 16}, {16, 24}, {100, 104}};
    for (const Case& c : cases) {
        CircularAllocator allocator;
        ASSERT_TRUE(allocator.init(256));
        uint8_t* first = static_cast<uint8_t*>(allocator.alloc(c.request));
        // The one-byte block is a probe. In a fresh allocator it starts right where the first
        // block ends, so the distance between the two is what the first one took.
        uint8_t* second = static_cast<uint8_t*>(allocator.alloc(1));
        ASSERT_NE(nullptr, first);
        ASSERT_NE(nullptr, second);
        EXPECT_EQ(c.taken, static_cast<uint32_t>(second - first)) << "request " << c.request;
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(first) % 8);
    }
}

TEST(CircularAllocatorTest, FillingToTheByteMakesItFullAndFreeingTheOldestClearsThat) {
    CircularAllocator allocator;
    ASSERT_TRUE(allocator.init(64));
    void* a = allocator.alloc(24);  // 32 bytes
    void* b = allocator.alloc(24);  // 32 bytes: the block is used to the byte
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    // Both 32-byte blocks fill the 64 bytes, so the end of the newest meets the start of the
    // oldest, just as the two positions meet when nothing is allocated. This check and the next
    // tell full from empty.
    EXPECT_EQ(nullptr, allocator.alloc(1));
    EXPECT_FALSE(allocator.isEmpty());
    // The size given back is the request, 24, and not the 32 bytes it took.
    allocator.free(a, 24);
    void* c = allocator.alloc(24);
    EXPECT_EQ(a, c);
    // b is now older than c, though c lies at the lower address: blocks are freed in the order
    // they were allocated.
    allocator.free(b, 24);
    allocator.free(c, 24);
    EXPECT_TRUE(allocator.isEmpty());
}

TEST(CircularAllocatorTest, ABlockThatDoesNotFitBeforeTheEndWrapsOnlyWhenTheOldestWasFreedFarEnough) {
    CircularAllocator allocator;
    ASSERT_TRUE(allocator.init(96));
    void* a = allocator.alloc(24);  // 0..32
    void* b = allocator.alloc(24);  // 32..64
    ASSERT_NE(nullptr, b);
    // 32 bytes are left at the end; a 40-byte block fits neither there nor before the oldest.
    EXPECT_EQ(nullptr, allocator.alloc(32));
    allocator.free(a, 24);
    // The block has two separate gaps of 32 bytes, 0..32 and 64..96. Together they would hold 40
    // bytes, but a block is never split across the end.
    void* c = allocator.alloc(32);  // 40 bytes: still no room in the 32 bytes before b
    EXPECT_EQ(nullptr, c);
    // This takes 64..96 exactly, so the next block can only go to the base.
    void* d = allocator.alloc(24);  // 32 bytes at the end
    ASSERT_NE(nullptr, d);
    // It occupies 0..24 and stays below b, which still begins at 32.
    void* e = allocator.alloc(16);  // 24 bytes: wraps to the base, before b
    EXPECT_EQ(a, e);
    allocator.free(b, 24);
    allocator.free(d, 24);
    allocator.free(e, 16);
    EXPECT_TRUE(allocator.isEmpty());
}

TEST(TempAllocatorTest, TheCursorReturnsToTheBaseOnceEverythingIsFreed) {
    TempAllocator arena;
    ASSERT_TRUE(arena.init(100));
    void* a = arena.alloc(10);
    void* b = arena.alloc(10);
    ASSERT_NE(nullptr, b);
    // Neither refused request, of no bytes or of more than the arena's 100, counts as outstanding:
    // the arena is empty below after just the two frees.
    EXPECT_EQ(nullptr, arena.alloc(0));
    EXPECT_EQ(nullptr, arena.alloc(200));
    // The first block is freed while the second lives. That alone must not move the cursor back,
    // or the next block would overwrite b.
    arena.free(a, 10);
    EXPECT_FALSE(arena.isEmpty());
    arena.free(b, 10);
    EXPECT_TRUE(arena.isEmpty());
    EXPECT_EQ(a, arena.alloc(10));
}

// Builds a packet in the arena that runs for 500 ms from its start. The text goes in by length,
// without relying on a terminator. The caller releases the packet with deleteRawPacket while the
// arena still exists.
AnyRawPacket* textPacket(TempAllocator& arena, const std::string& text, uint32_t start = 1000) {
    return TextSubtitlePacket::make<SrtPacket>(&arena, reinterpret_cast<const uint8_t*>(text.data()), static_cast<uint32_t>(text.size()),
                                               start, start + 500);
}

TEST(RawPacketQueueTest, PacketsComeOutInOrderAndTheEndMarkAfterThem) {
    TempAllocator arena;
    ASSERT_TRUE(arena.init(1024));
    RawPacketQueue queue;
    ASSERT_TRUE(queue.init(1024));
    for (const char* text : {"one", "two"}) {
        AnyRawPacket* packet = textPacket(arena, text);
        // The queue stores a copy in its own block, which is why the test can delete its packet at
        // once and still read the text later.
        EXPECT_EQ(QUEUED, queue.add(packet));
        deleteRawPacket(packet);
    }
    queue.noMoreData();
    for (const char* text : {"one", "two"}) {
        AnyRawPacket* out = nullptr;
        // A removed packet belongs to the taker. Deleting it gives its room back to the queue's
        // block, and the last check of this test depends on that.
        ASSERT_EQ(RawPacketQueue::REMOVED, queue.remove(out));
        EXPECT_EQ(std::string(text), std::string(reinterpret_cast<const char*>(out->body()), out->size()));
        deleteRawPacket(out);
    }
    AnyRawPacket* none = nullptr;
    EXPECT_EQ(RawPacketQueue::END_OF_DATA, queue.remove(none));
    EXPECT_TRUE(queue.isAllocatorEmpty());
}

TEST(RawPacketQueueTest, AnEmptyPacketAndOneLargerThanTheWholeBlockAreNotQueued) {
    TempAllocator arena;
    // The arena is larger than the queue's block, so the 300-byte packet can be made at all and
    // the refusal comes from the queue.
    ASSERT_TRUE(arena.init(4096));
    RawPacketQueue queue;
    ASSERT_TRUE(queue.init(256));
    AnyRawPacket* empty = textPacket(arena, "");
    EXPECT_EQ(NOT_QUEUED, queue.add(empty));
    // A refused packet stays with the caller, who deletes it just as after a successful add.
    deleteRawPacket(empty);
    // Without the bound the copy would wait for room that never comes.
    AnyRawPacket* huge = textPacket(arena, std::string(300, 'x'));
    EXPECT_EQ(NOT_QUEUED, queue.add(huge));
    deleteRawPacket(huge);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(RawPacketQueueTest, UnlockWhileACopyWaitsForRoomAnswersInterruptedPromptly) {
    TempAllocator arena;
    ASSERT_TRUE(arena.init(4096));
    RawPacketQueue queue;
    ASSERT_TRUE(queue.init(256));
    // Queue packets until the next copy would find no room.
    int queued = 0;
    // A copy of a 40-byte text takes at least 48 bytes, so five at most fit into 256 and the loop
    // breaks long before 16.
    for (; queued < 16; ++queued) {
        AnyRawPacket* packet = textPacket(arena, std::string(40, 'a'));
        CircularAllocator room;
        ASSERT_TRUE(room.init(256));
        bool fits = true;
        // A rehearsal in a scratch block of the queue's size: it makes the copies already queued
        // and one more. If the last finds no room, a real add would block this thread, so the loop
        // stops before trying it.
        for (int i = 0; i <= queued && fits; ++i) {
            AnyRawPacket* copy = packet->clone(&room);
            fits = copy != nullptr;
        }
        if (!fits) {
            deleteRawPacket(packet);
            break;
        }
        ASSERT_EQ(QUEUED, queue.add(packet));
        deleteRawPacket(packet);
    }
    ASSERT_GT(queued, 0);
    // -1 means that add has not returned yet.
    std::atomic<int> answer{-1};
    std::thread copier([&] {
        AnyRawPacket* packet = textPacket(arena, std::string(40, 'b'));
        answer = queue.add(packet);
        deleteRawPacket(packet);
    });
    // The copy finds no room and waits; unlock ends the wait (repeated, for a copier that had not
    // begun to wait yet).
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            queue.abortAdd();
            return answer.load() != -1;
        },
        30000));
    // The wait above uses EXPECT, so even a timeout leads on to this join; destroying a
    // std::thread that is still joinable would terminate the program.
    copier.join();
    EXPECT_EQ(QUEUE_INTERRUPTED, answer.load());
}

TEST(RawPacketQueueTest, ClearForgetsEverythingAndWakesAWaitingTaker) {
    TempAllocator arena;
    ASSERT_TRUE(arena.init(1024));
    RawPacketQueue queue;
    ASSERT_TRUE(queue.init(1024));
    AnyRawPacket* packet = textPacket(arena, "kept");
    ASSERT_EQ(QUEUED, queue.add(packet));
    deleteRawPacket(packet);
    // The queued copy is released by clear itself, without anyone having removed it.
    queue.clear();
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_TRUE(queue.isAllocatorEmpty());
    AnyRawPacket* out = nullptr;
    // The one wake-up of the clear: nothing to take.
    EXPECT_EQ(RawPacketQueue::NOTHING, queue.remove(out));
    EXPECT_EQ(nullptr, out);
}

TEST(TextSubtitlePacketTest, MovingThePresentationTimeKeepsTheDuration) {
    TempAllocator arena;
    ASSERT_TRUE(arena.init(1024));
    AnyRawPacket* packet = textPacket(arena, "x", 1500);
    // The end moves along with the start: 1500..2000 becomes 3500..4000, and decodeTime gives that
    // end for a text packet.
    packet->setPresentationTime(3500);
    EXPECT_EQ(3500u, packet->presentationTime());
    EXPECT_EQ(4000u, packet->decodeTime());
    deleteRawPacket(packet);
    EXPECT_TRUE(arena.isEmpty());
}

}  // namespace
