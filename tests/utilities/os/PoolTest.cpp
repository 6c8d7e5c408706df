/*
 * Checks the variable-size pool allocator by comparing block addresses and the list of free blocks
 * with figures worked out by hand. The fixture holds one pool, which a test creates with make()
 * and then uses through Pool_Alloc and Pool_Free. Blocks are cut from the high end of the arena,
 * and freed neighbours are joined again, so a pool with nothing lent out shows a single free block
 * of the full rounded size.
 */
#include "utilities/os/zidad_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

struct PoolFixture : testing::Test {
    Pool_Handle pool = nullptr;
    void make(unsigned size) {
        unsigned params[1] = {size};
        pool = Pool_Create(POOL_KIND_VARIABLE, params);
        ASSERT_NE(nullptr, pool);
    }
    // Destroys whatever handle is left. A test that destroys the pool itself has to make a new one
    // or clear the handle, or the pool would be destroyed twice.
    ~PoolFixture() override { Pool_Destroy(pool); }
    ptrdiff_t offsetOf(void* p) const {
        return static_cast<unsigned char*>(p) - static_cast<const unsigned char*>(Pool_Arena(pool));
    }
};

}  // namespace

TEST_F(PoolFixture, FirstAllocationIsCarvedFromTheTopOfTheArena) {
    make(1000);
    EXPECT_EQ(1u, Pool_FreeBlockCount(pool));
    EXPECT_EQ(1000u, Pool_FreeBlockSize(pool, 0));
    void* p = Pool_Alloc(pool, 1);
    ASSERT_NE(nullptr, p);
    // One byte plus an 8-byte header is rounded up to 16. The block starts at 1000 - 16 = 984 and
    // its payload 8 bytes later.
    EXPECT_EQ(992, offsetOf(p));
    EXPECT_EQ(984u, Pool_FreeBlockSize(pool, 0));
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(p) % 8);
}

TEST_F(PoolFixture, ArenaSizeIsRoundedDownAndTinyArenasHoldNothing) {
    make(1003);
    EXPECT_EQ(1000u, Pool_FreeBlockSize(pool, 0));
    Pool_Destroy(pool);
    make(12);
    EXPECT_EQ(0u, Pool_FreeBlockCount(pool));
    EXPECT_EQ(nullptr, Pool_Alloc(pool, 1));
}

TEST_F(PoolFixture, SmallRemainderTakesTheWholeBlock) {
    make(64);
    // need for 41 bytes is 56; the remainder of 8 is too small to stay free.
    void* p = Pool_Alloc(pool, 41);
    ASSERT_NE(nullptr, p);
    // The block begins at the very start of the arena, so only the header lies before the payload.
    // Freeing it returns all 64 bytes, not just the 56 needed.
    EXPECT_EQ(8, offsetOf(p));
    EXPECT_EQ(0u, Pool_FreeBlockCount(pool));
    EXPECT_EQ(nullptr, Pool_Alloc(pool, 1));
    Pool_Free(pool, p);
    EXPECT_EQ(64u, Pool_FreeBlockSize(pool, 0));
}

TEST_F(PoolFixture, NonPositiveSizesAndForeignPointersAreRefusedOrIgnored) {
    make(256);
    EXPECT_EQ(nullptr, Pool_Alloc(pool, 0));
    EXPECT_EQ(nullptr, Pool_Alloc(pool, -5));
    EXPECT_EQ(nullptr, Pool_Alloc(pool, 1000));
    void* p = Pool_Alloc(pool, 10);
    int onStack[4] = {0};
    // Three kinds of pointer the pool never handed out: one outside the arena, null, and one a
    // byte into a live block. The count after them shows that no free block was added.
    Pool_Free(pool, onStack + 2);
    Pool_Free(pool, nullptr);
    Pool_Free(pool, static_cast<char*>(p) + 1);
    EXPECT_EQ(1u, Pool_FreeBlockCount(pool));
    Pool_Free(pool, p);
    Pool_Free(pool, p);  // a second free finds no allocated header and is ignored
    EXPECT_EQ(1u, Pool_FreeBlockCount(pool));
    EXPECT_EQ(256u, Pool_FreeBlockSize(pool, 0));
}

TEST_F(PoolFixture, NeighboursMergeInEitherOrder) {
    for (int order = 0; order < 2; ++order) {
        make(1024);
        void* a = Pool_Alloc(pool, 100);
        void* b = Pool_Alloc(pool, 100);
        void* c = Pool_Alloc(pool, 100);
        ASSERT_TRUE(a && b && c);
        // Each block takes 112 bytes, with a on top and c bordering the free remainder. Freeing c
        // therefore grows the remainder from 688 to 800, while a stays a separate block of 112.
        Pool_Free(pool, order == 0 ? a : c);
        Pool_Free(pool, order == 0 ? c : a);
        EXPECT_EQ(2u, Pool_FreeBlockCount(pool));  // b still separates them
        Pool_Free(pool, b);                       // merges with both neighbours
        EXPECT_EQ(1u, Pool_FreeBlockCount(pool));
        EXPECT_EQ(1024u, Pool_FreeBlockSize(pool, 0));
        Pool_Destroy(pool);
        // Cleared so that the fixture's destructor does not destroy the same pool again after the
        // last round.
        pool = nullptr;
    }
}

TEST_F(PoolFixture, RandomAllocateAndFreeRestoresTheWholeArena) {
    make(64 * 1024);
    // The fixed seed makes a failure repeatable.
    std::mt19937 random(7);
    std::vector<std::pair<unsigned char*, int>> live;
    for (int step = 0; step < 20000; ++step) {
        if (live.empty() || random() % 3 != 0) {
            int size = 1 + static_cast<int>(random() % 700);
            unsigned char* p = static_cast<unsigned char*>(Pool_Alloc(pool, size));
            // About two steps in three allocate, so the arena fills up and refusals are expected
            // here.
            if (p == nullptr) continue;
            // Marks the block from end to end, so a neighbour or header written over its first or
            // last byte can be noticed on release.
            std::fill(p, p + size, static_cast<unsigned char>(step));
            live.push_back({p, size});
        } else {
            size_t i = random() % live.size();
            unsigned char* p = live[i].first;
            // The block kept its contents while it was lent out.
            ASSERT_EQ(p[0], p[live[i].second - 1]);
            Pool_Free(pool, p);
            live.erase(live.begin() + static_cast<long>(i));
        }
    }
    std::shuffle(live.begin(), live.end(), random);
    for (auto& block : live) Pool_Free(pool, block.first);
    EXPECT_EQ(1u, Pool_FreeBlockCount(pool));
    EXPECT_EQ(64u * 1024u, Pool_FreeBlockSize(pool, 0));
}
