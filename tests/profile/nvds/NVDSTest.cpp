#include "profile/nvds/NVDS.h"

#include "profile/nvds/NVDSDevice.h"
#include "profile/nvds/NVDSPrivate.h"
#include "profile/nvds/NVDSStore.h"
#include "tests/profile/nvds/StoreFixture.h"
#include "utilities/os/zidad_debug.h"

#include <atomic>
#include <cstring>
#include <thread>

namespace {

class NVDSTest : public StoreFixture {
protected:
    static std::vector<unsigned char> bytes(const char* text) {
        return std::vector<unsigned char>(text, text + strlen(text));
    }
    static unsigned long writesSoFar() {
        ZAZ_NonVolatileCounters counters;
        ZAZ_NonVolatileGetCounters(&counters);
        return counters.writes + counters.erases;
    }
};

// Partial writes: each row starts from the 10-byte value "0123456789" under (1, 1).
TEST_F(NVDSTest, PartialWritesGrowKeepOrRefuse) {
    struct Case {
        const char* what;
        uint32_t offset;
        const char* data;
        bool result;
        const char* after;
    } cases[] = {
        {"grows at the end", 8, "abcd", true, "01234567abcd"},
        {"overwrites inside", 0, "wxyz", true, "wxyz456789"},
        {"appends at the end", 10, "!", true, "0123456789!"},
        {"refuses a gap", 11, "x", false, "0123456789"},
        {"same bytes at the end", 6, "6789", true, "0123456789"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(NVDS_WriteCompleteValue(1, 1, 10, "0123456789")) << c.what;
        unsigned long before = writesSoFar();
        EXPECT_EQ(c.result, NVDS_WriteValue(1, 1, c.offset, static_cast<uint32_t>(strlen(c.data)), c.data)) << c.what;
        EXPECT_EQ(bytes(c.after), readValue(1, 1)) << c.what;
        if (strcmp(c.what, "same bytes at the end") == 0) {
            EXPECT_EQ(before, writesSoFar());
        }
    }
}

TEST_F(NVDSTest, NewPairsStartAtOffsetZeroOnly) {
    EXPECT_FALSE(NVDS_WriteValue(2, 7, 1, 3, "abc"));
    EXPECT_FALSE(NVDS_KeyExists(2, 7));
    EXPECT_TRUE(NVDS_WriteValue(2, 7, 0, 10, "0123456789"));
    EXPECT_EQ(bytes("0123456789"), readValue(2, 7));
    // The same 10 bytes again write nothing.
    unsigned long before = writesSoFar();
    EXPECT_TRUE(NVDS_WriteValue(2, 7, 0, 10, "0123456789"));
    EXPECT_EQ(before, writesSoFar());
}

TEST_F(NVDSTest, EmptyValuesAndReadsPastTheEnd) {
    ASSERT_TRUE(NVDS_WriteCompleteValue(3, 0, 0, nullptr));
    uint32_t size = 99;
    EXPECT_TRUE(NVDS_ValueSize(3, 0, size));
    EXPECT_EQ(0u, size);
    EXPECT_TRUE(NVDS_ReadValue(3, 0, 0, 0, nullptr));

    ASSERT_TRUE(NVDS_WriteCompleteValue(3, 1, 5, "hello"));
    char buffer[8] = {};
    EXPECT_TRUE(NVDS_ReadValue(3, 1, 1, 4, buffer));
    EXPECT_EQ(0, memcmp(buffer, "ello", 4));
    EXPECT_FALSE(NVDS_ReadValue(3, 1, 2, 4, buffer));
    EXPECT_FALSE(NVDS_ReadValue(3, 1, 0xFFFFFFFFu, 2, buffer));
    EXPECT_FALSE(NVDS_ReadValue(3, 1, 0, 1, nullptr));
    EXPECT_FALSE(NVDS_ReadValue(3, 2, 0, 1, buffer));
    EXPECT_FALSE(NVDS_ValueSize(3, 2, size));
    EXPECT_EQ(0u, size);
    EXPECT_FALSE(NVDS_WriteValue(3, 1, 0, 4, nullptr));
}

TEST_F(NVDSTest, DeletionsSingleByClientAndAll) {
    for (uint32_t k = 0; k < 5; ++k) {
        ASSERT_TRUE(NVDS_WriteCompleteValue(18, k, 4, "abcd"));
        ASSERT_TRUE(NVDS_WriteCompleteValue(19, k, 4, "efgh"));
    }
    EXPECT_TRUE(NVDS_DeleteKey(18, 99));
    EXPECT_TRUE(NVDS_DeleteKey(18, 0));
    EXPECT_FALSE(NVDS_KeyExists(18, 0));
    EXPECT_EQ(9u, NVDS_NumberOfKeys());
    EXPECT_TRUE(NVDS_DeleteKeys(18));
    EXPECT_EQ(5u, NVDS_NumberOfKeys());
    EXPECT_TRUE(indexSorted());
    ASSERT_TRUE(powerCycle());
    EXPECT_EQ(5u, NVDS_NumberOfKeys());
    EXPECT_FALSE(NVDS_KeyExists(18, 3));
    EXPECT_EQ(bytes("efgh"), readValue(19, 4));

    EXPECT_TRUE(NVDS_DeleteAllKeys());
    EXPECT_EQ(0u, NVDS_NumberOfKeys());
    for (uint16_t b = 0; b < NVNumberOfBlocks(); ++b) {
        uint32_t state = 0;
        ASSERT_TRUE(NVRead(b, 0, 1, &state));
        EXPECT_EQ(static_cast<uint32_t>(NV_BLOCK_IN_USE), state);
        EXPECT_EQ(0u, NVStatistics(b)->usedWords());
        EXPECT_EQ(NVNumberOfWords(b) - 2, NVStatistics(b)->freeWords());
    }
}

TEST_F(NVDSTest, ConsoleCommandsShowAndDelete) {
    ASSERT_TRUE(NVDS_WriteCompleteValue(18, 1, 5, "abcde"));
    ASSERT_TRUE(NVDS_WriteCompleteValue(18, 2, 0, nullptr));
    ASSERT_TRUE(NVDS_WriteCompleteValue(20, 1, 9, "123456789"));
    ArrayOfClientDetails details;
    NVDebugMemoryUsage("all", details);
    ASSERT_EQ(2u, details.size());
    EXPECT_EQ(20u, details[0].client);  // from the last index position to the first
    EXPECT_EQ(1u, details[0].keys);
    EXPECT_EQ(9u, details[0].valueBytes);
    EXPECT_EQ(9u * 4u, details[0].storageBytes);
    EXPECT_EQ(18u, details[1].client);
    EXPECT_EQ(2u, details[1].keys);
    EXPECT_EQ(5u, details[1].valueBytes);
    EXPECT_EQ((8u + 6u) * 4u, details[1].storageBytes);
    NVDebugMemoryUsage("18", details);
    EXPECT_EQ(1u, details.size());

    char name[] = "NVDS_DEL", client[] = "18", all[] = "all";
    char* deleteClient[] = {name, client, nullptr};
    ASSERT_TRUE(ZIDAD_RunTestToolCommand(deleteClient));
    EXPECT_EQ(1u, NVDS_NumberOfKeys());
    EXPECT_TRUE(NVDS_KeyExists(20, 1));
    char* deleteAll[] = {name, all, nullptr};
    ASSERT_TRUE(ZIDAD_RunTestToolCommand(deleteAll));
    EXPECT_EQ(0u, NVDS_NumberOfKeys());
}

TEST_F(NVDSTest, StoppedStoreRefusesEverything) {
    ASSERT_TRUE(NVDS_WriteCompleteValue(1, 1, 3, "abc"));
    ASSERT_TRUE(NVDS_ShutDown());
    char buffer[4];
    uint32_t size = 5;
    EXPECT_EQ(0u, NVDS_NumberOfKeys());
    EXPECT_FALSE(NVDS_KeyExists(1, 1));
    EXPECT_FALSE(NVDS_ValueSize(1, 1, size));
    EXPECT_EQ(0u, size);
    EXPECT_FALSE(NVDS_ReadValue(1, 1, 0, 3, buffer));
    EXPECT_FALSE(NVDS_WriteValue(1, 2, 0, 3, "abc"));
    EXPECT_FALSE(NVDS_WriteCompleteValue(1, 2, 3, "abc"));
    EXPECT_FALSE(NVDS_DeleteKey(1, 1));
    EXPECT_FALSE(NVDS_DeleteKeys(1));
    EXPECT_FALSE(NVDS_DeleteAllKeys());
    EXPECT_EQ(0, NVDS_QueryResources(0));
    EXPECT_FALSE(NVDS_Backup());
    EXPECT_TRUE(NVDS_ShutDown());
    ASSERT_TRUE(NVDS_StartUp());
    EXPECT_TRUE(NVDS_StartUp());
    EXPECT_EQ(4, NVDS_QueryResources(0));
    EXPECT_EQ(bytes("abc"), readValue(1, 1));
}

// Two valid copies of one pair (a cut after the new copy was written, before the old one was
// marked deleted): the copy at the lower position of one block, or in the lower block, is kept.
TEST_F(NVDSTest, StartUpKeepsTheFirstOfTwoCopies) {
    ASSERT_TRUE(NVDS_WriteCompleteValue(4, 4, 5, "first"));
    NVElement first = *NVElementArray(NVFind(4, 4, false));
    ASSERT_GT(first.block, 0);

    auto addCopy = [](uint16_t block, const char* text) {
        NVElement copy = {4, 4, 0, 0};
        uint32_t length = static_cast<uint32_t>(strlen(text));
        uint32_t granted = NVTakeFromFreeList(block, copy.block, copy.word, NVLogicalSegmentSize(length));
        EXPECT_NE(0u, granted);
        EXPECT_TRUE(NVAllocateSegment(copy.block, copy.word, 4, 4, granted));
        EXPECT_TRUE(NVWriteSegment(copy.block, copy.word, 4, 4, length, text));
        return copy;
    };
    NVElement later = addCopy(first.block, "later");
    ASSERT_GT(later.word, first.word);
    ASSERT_TRUE(powerCycle());
    EXPECT_EQ(bytes("first"), readValue(4, 4));
    uint32_t state = 0;
    ASSERT_TRUE(NVRead(later.block, later.word, 1, &state));
    EXPECT_EQ(static_cast<uint32_t>(NV_SEGMENT_DELETED), state);

    addCopy(0, "lower");
    ASSERT_TRUE(powerCycle());
    EXPECT_EQ(bytes("lower"), readValue(4, 4));
    ASSERT_TRUE(NVRead(first.block, first.word, 1, &state));
    EXPECT_EQ(static_cast<uint32_t>(NV_SEGMENT_DELETED), state);
    EXPECT_EQ(1u, NVDS_NumberOfKeys());
}

// A valid-looking segment whose value length is 0xFFFFFFFF (its check word matching) claims far
// more than its block holds: start-up drops it like any other damaged segment.
TEST_F(NVDSTest, StartUpDropsASegmentClaimingFourGigabytes) {
    ASSERT_TRUE(NVDS_WriteCompleteValue(6, 6, 0, ""));
    ASSERT_TRUE(NVDS_WriteCompleteValue(6, 7, 4, "keep"));
    NVElement element = *NVElementArray(NVFind(6, 6, false));
    std::vector<unsigned char> block = readFile(element.block);
    ASSERT_EQ(65536u, block.size());
    const uint32_t huge = 0xFFFFFFFFu;
    memcpy(&block[(element.word + NV_SEGMENT_LENGTH) * 4u], &huge, 4);
    memcpy(&block[(element.word + NV_SEGMENT_CHECK) * 4u], &huge, 4);  // words 4 and 5 still cancel out
    writeFile(element.block, block);

    ASSERT_TRUE(powerCycle());
    uint32_t size = 1;
    EXPECT_FALSE(NVDS_ValueSize(6, 6, size));
    EXPECT_EQ(0u, size);
    EXPECT_FALSE(NVDS_KeyExists(6, 6));
    EXPECT_EQ(bytes("keep"), readValue(6, 7));
    uint32_t state = 1;
    ASSERT_TRUE(NVRead(element.block, element.word, 1, &state));
    EXPECT_EQ(static_cast<uint32_t>(NV_SEGMENT_OBSOLETE), state);
}

// A deletion whose state word cannot be written is reported and the value stays, in this run
// and after the next start-up alike.
TEST_F(NVDSTest, FailedDeletionIsReportedAndTheValueStays) {
    ASSERT_TRUE(NVDS_WriteCompleteValue(5, 5, 4, "keep"));
    ZAZ_NonVolatileTestSetPowerBudget(0);
    EXPECT_FALSE(NVDS_DeleteKey(5, 5));
    EXPECT_TRUE(NVDS_KeyExists(5, 5));
    ASSERT_TRUE(powerCycle());
    EXPECT_EQ(bytes("keep"), readValue(5, 5));
}

// Readers on other threads while a writer grows the index (reallocating it) and restarts the
// store: every read finds a whole value or none, and nothing touches freed memory (the
// sanitizer build checks the latter).
TEST_F(NVDSTest, ReadsAreSafeWhileWritesGrowTheIndexAndRestartTheStore) {
    ZIDAD_DebugDisable();
    std::atomic<bool> stop(false);
    std::atomic<unsigned long> reads(0), torn(0);
    auto reader = [&]() {
        unsigned long n = 0;
        while (!stop.load()) {
            uint32_t key = static_cast<uint32_t>(n % 600);
            char buffer[16];
            uint32_t size = 0;
            if (NVDS_ValueSize(9, key, size) && size == 16 && NVDS_ReadValue(9, key, 0, 16, buffer)) {
                char expected[17];
                snprintf(expected, sizeof expected, "value-%010u", key);
                if (memcmp(buffer, expected, 16) != 0) torn.fetch_add(1);
            }
            NVDS_KeyExists(9, key + 1);
            NVDS_NumberOfKeys();
            ++n;
            reads.fetch_add(1);
        }
    };
    std::thread a(reader), b(reader);
    for (int round = 0; round < 3; ++round) {
        for (uint32_t key = 0; key < 600; ++key) {
            char value[17];
            snprintf(value, sizeof value, "value-%010u", key);
            ASSERT_TRUE(NVDS_WriteCompleteValue(9, key, 16, value));
        }
        ASSERT_TRUE(NVDS_DeleteAllKeys());
    }
    stop.store(true);
    a.join();
    b.join();
    ZIDAD_DebugEnable();
    EXPECT_EQ(0u, torn.load());
    EXPECT_GT(reads.load(), 0u);
}

}  // namespace
