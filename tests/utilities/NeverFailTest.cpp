#include "utilities/MemoryPool.h"
#include "utilities/NeverFail.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

namespace {
std::vector<unsigned> g_handlerCalls;
void countingHandler(unsigned size) { g_handlerCalls.push_back(size); }
}  // namespace

TEST(NeverFail, HandlerIsCalledUntilTheHeapGivesMemory) {
    g_handlerCalls.clear();
    quolt::NeverFailHandler previous = quolt::setNeverFailHandler(countingHandler);
    EXPECT_EQ(&quolt::defaultNeverFailHandler, previous);
    quolt::neverFailInjectFailures(2);
    char* p = new (quolt::neverFail) char[123];
    ASSERT_NE(nullptr, p);
    delete[] p;
    EXPECT_EQ((std::vector<unsigned>{123, 123}), g_handlerCalls);
    EXPECT_EQ(&countingHandler, quolt::setNeverFailHandler(previous));
}

// Arrays go back with plain delete[] and objects with plain delete (a mismatched pair is caught
// by the sanitizer build).
TEST(NeverFail, ArraysAndObjectsPairWithTheirOrdinaryRelease) {
    char* text = new (quolt::neverFail) char[6];
    memcpy(text, "hello", 6);
    EXPECT_STREQ("hello", text);
    delete[] text;
    int* value = new (quolt::neverFail) int(3);
    EXPECT_EQ(3, *value);
    delete value;
}

TEST(NeverFailDeathTest, DefaultHandlerStopsTheProcess) {
    EXPECT_DEATH(
        {
            quolt::neverFailInjectFailures(1);
            (void)quolt::neverFailAllocate(16);
        },
        "");
}

TEST(MemoryPool, LendsItsBlocksOnceAndReusesTheLastReturned) {
    quolt::MemoryPool pool("test", 1, 40, 4);
    EXPECT_EQ(0u, pool.chunkCount());
    std::set<void*> blocks;
    for (int i = 0; i < 4; ++i) {
        void* block = pool.Allocate();
        ASSERT_NE(nullptr, block);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % alignof(void*));
        memset(block, 0xAB, 40);  // the whole block is usable
        blocks.insert(block);
    }
    EXPECT_EQ(4u, blocks.size());
    EXPECT_EQ(1u, pool.chunkCount());
    EXPECT_EQ(nullptr, pool.Allocate());
    void* returned = *blocks.begin();
    pool.Deallocate(returned);
    EXPECT_EQ(returned, pool.Allocate());
    EXPECT_EQ(nullptr, pool.Allocate());
}
