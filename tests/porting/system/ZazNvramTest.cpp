#include "porting/system/zaz_nvram.h"

#include "tests/support/TempRoot.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <thread>
#include <iterator>
#include <vector>

namespace {

const unsigned kBytes = ZAZ_NONVOLATILE_BLOCK_BYTES;

class ZazNvramTest : public ::testing::Test {
protected:
    void SetUp() override {
        root.makeFolder("/root/rootfs_frequent_rw");
        ICENVRAM_Init();
        ZAZ_NonVolatileTestSetPowerBudget(-1);
        ZAZ_NonVolatileTestSetSync(1);
    }
    void TearDown() override { ZAZ_NonVolatileTestSetPowerBudget(-1); }

    std::string blockFile(unsigned block) const {
        return root.at("/root/rootfs_frequent_rw/flash_files" + std::to_string(block) + ".bin");
    }
    std::vector<unsigned char> fileBytes(unsigned block) const {
        std::ifstream in(blockFile(block), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool fileExists(unsigned block) const { return access(blockFile(block).c_str(), F_OK) == 0; }
    void writeFile(unsigned block, const std::vector<unsigned char>& bytes) const {
        std::ofstream out(blockFile(block), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    TempRoot root;
};

TEST_F(ZazNvramTest, BlockTableDescribesEightFlashBlocksOfTheDefaultDeviceOnly) {
    int other = 0;
    EXPECT_EQ(8u, ZAZ_NonVolatileNumberOfBlocks(nullptr));
    EXPECT_EQ(0u, ZAZ_NonVolatileNumberOfBlocks(&other));
    EXPECT_EQ(65536u, ZAZ_NonVolatileNumberOfBytes(nullptr, 7));
    EXPECT_EQ(0u, ZAZ_NonVolatileNumberOfBytes(nullptr, 8));
    EXPECT_EQ(1u, ZAZ_NonVolatileTechnology(nullptr, 0));
    EXPECT_EQ(0u, ZAZ_NonVolatileTechnology(&other, 0));
    EXPECT_EQ(0, ZAZ_NonVolatileUnsafePermitted(nullptr));
    EXPECT_EQ(0, ZAZ_NonVolatileBackup());
    EXPECT_EQ(0, ZAZ_GetReceiverIdentifierCount());
    char name[256];
    ZAZ_NonVolatileFlashBlockFileName(3, name, sizeof name);
    EXPECT_EQ(blockFile(3), name);
}

// Writers on several threads, each to a range of its own and all to one shared range, with a
// reader beside them: the counters count every write, and the memory copy and the file agree
// byte for byte afterwards (the ThreadSanitizer build checks the locking itself).
TEST_F(ZazNvramTest, WritesFromSeveralThreadsKeepCountersFileAndCacheAlike) {
    ZAZ_NonVolatileTestSetSync(0);
    ZAZ_NonVolatileResetCounters();
    const unsigned threads = 4, rounds = 150, block = 2, shared = 4096;
    std::atomic<bool> stop(false);
    std::atomic<unsigned> failures(0);
    std::thread reader([&] {
        unsigned char piece[64];
        while (!stop.load()) {
            if (ZAZ_NonVolatileRead(nullptr, block, shared, sizeof piece, piece) != 1) ++failures;
        }
    });
    std::vector<std::thread> writers;
    for (unsigned t = 0; t < threads; ++t) {
        writers.emplace_back([&, t] {
            for (unsigned round = 0; round < rounds; ++round) {
                std::vector<unsigned char> own(128, static_cast<unsigned char>(t * 50 + round % 50));
                std::vector<unsigned char> common(64, static_cast<unsigned char>(t + 1));
                if (ZAZ_NonVolatileWrite(nullptr, block, 256 * t, static_cast<unsigned>(own.size()), own.data()) != 1) ++failures;
                if (ZAZ_NonVolatileWrite(nullptr, block, shared, static_cast<unsigned>(common.size()), common.data()) != 1) ++failures;
            }
        });
    }
    for (std::thread& writer : writers) writer.join();
    stop.store(true);
    reader.join();
    EXPECT_EQ(0u, failures.load());

    ZAZ_NonVolatileCounters counters;
    ZAZ_NonVolatileGetCounters(&counters);
    EXPECT_EQ(threads * rounds * 2, counters.writes);
    EXPECT_EQ(threads * rounds * (32 + 16), counters.wordsWritten);
    std::vector<unsigned char> cache(kBytes);
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, block, 0, kBytes, cache.data()));
    EXPECT_TRUE(cache == fileBytes(block));
    for (unsigned t = 0; t < threads; ++t) {
        EXPECT_EQ(static_cast<unsigned char>(t * 50 + (rounds - 1) % 50), cache[256 * t]) << t;
    }
    unsigned char last = cache[shared];
    EXPECT_TRUE(last >= 1 && last <= threads);
    for (unsigned i = 0; i < 64; ++i) EXPECT_EQ(last, cache[shared + i]) << i;  // one write's bytes, whole
    // What the file holds is what a fresh start reads.
    ICENVRAM_Init();
    std::vector<unsigned char> reloaded(kBytes);
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, block, 0, kBytes, reloaded.data()));
    EXPECT_TRUE(reloaded == cache);
}

TEST_F(ZazNvramTest, RefusedReadsAndWritesTouchNeitherFileNorCache) {
    int other = 0;
    unsigned char buffer[16] = {};
    struct Case {
        ZAZ_NonVolatileHandle device;
        unsigned block, offset, length;
        void* bytes;
    } cases[] = {
        {nullptr, 0, 0, 0, buffer},           // length 0
        {nullptr, 0, kBytes - 15, 16, buffer},  // ends at byte 65537
        {nullptr, 0, kBytes, 1, buffer},      // offset past the end
        {nullptr, 8, 0, 16, buffer},          // block 8
        {&other, 0, 0, 16, buffer},           // another device
        {nullptr, 0, 0, 16, nullptr},         // no buffer
    };
    for (const Case& c : cases) {
        EXPECT_EQ(0, ZAZ_NonVolatileRead(c.device, c.block, c.offset, c.length, c.bytes));
        EXPECT_EQ(0, ZAZ_NonVolatileWrite(c.device, c.block, c.offset, c.length, c.bytes));
    }
    for (unsigned b = 0; b < 8; ++b) EXPECT_FALSE(fileExists(b));
}

TEST_F(ZazNvramTest, FirstReadCreatesAnErasedBlockFile) {
    unsigned char last[4];
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 2, kBytes - 4, 4, last));  // ends exactly at 65536
    for (unsigned char c : last) EXPECT_EQ(0xFF, c);
    std::vector<unsigned char> bytes = fileBytes(2);
    ASSERT_EQ(kBytes, bytes.size());
    for (unsigned char c : bytes) ASSERT_EQ(0xFF, c);
}

TEST_F(ZazNvramTest, FirstReadAtAnOffsetLoadsTheWholeBlock) {
    std::vector<unsigned char> bytes(kBytes);
    for (unsigned i = 0; i < kBytes; ++i) bytes[i] = static_cast<unsigned char>(i * 7);
    writeFile(1, bytes);
    unsigned char got[8];
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 1, 1000, 8, got));
    EXPECT_EQ(0, memcmp(got, &bytes[1000], 8));
    // Later reads come from memory: the file no longer matters.
    writeFile(1, std::vector<unsigned char>(kBytes, 0));
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 1, 0, 8, got));
    EXPECT_EQ(0, memcmp(got, &bytes[0], 8));
}

TEST_F(ZazNvramTest, WriteToAMissingFileCreatesItErasedAroundTheBytes) {
    const unsigned char data[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(1, ZAZ_NonVolatileWrite(nullptr, 4, 100, 5, data));
    std::vector<unsigned char> bytes = fileBytes(4);
    ASSERT_EQ(kBytes, bytes.size());
    for (unsigned i = 0; i < kBytes; ++i) {
        unsigned char expected = i >= 100 && i < 105 ? data[i - 100] : 0xFF;
        ASSERT_EQ(expected, bytes[i]) << i;
    }
    ZAZ_NonVolatileCounters counters;
    ZAZ_NonVolatileGetCounters(&counters);
    EXPECT_GE(counters.syncs, 1u);
}

TEST_F(ZazNvramTest, EraseRewritesTheFileAndALoadedBlockReadsErasedAtOnce) {
    const unsigned char data[4] = {0, 0, 0, 0};
    unsigned char got[4];
    ASSERT_EQ(1, ZAZ_NonVolatileWrite(nullptr, 0, 8, 4, data));
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 0, 8, 4, got));
    EXPECT_EQ(0, memcmp(got, data, 4));
    ASSERT_EQ(1, ZAZ_NonVolatileErase(nullptr, 0));
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 0, 8, 4, got));
    for (unsigned char c : got) EXPECT_EQ(0xFF, c);
    std::vector<unsigned char> bytes = fileBytes(0);
    ASSERT_EQ(kBytes, bytes.size());
    for (unsigned char c : bytes) ASSERT_EQ(0xFF, c);
}

// A write that fails part-way (here cut by the simulated power loss after one word) reports
// the failure, and the block then reads exactly what its file holds.
TEST_F(ZazNvramTest, FailedWriteLeavesCacheAndFileAlike) {
    std::vector<unsigned char> old(16, 0x11);
    ASSERT_EQ(1, ZAZ_NonVolatileWrite(nullptr, 5, 64, 16, old.data()));
    unsigned char got[16];
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 5, 64, 16, got));  // loaded

    std::vector<unsigned char> fresh(16, 0x22);
    ZAZ_NonVolatileTestSetPowerBudget(1);
    EXPECT_EQ(0, ZAZ_NonVolatileWrite(nullptr, 5, 64, 16, fresh.data()));
    EXPECT_EQ(1, ZAZ_NonVolatileTestPowerFailed());
    ZAZ_NonVolatileTestSetPowerBudget(-1);

    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 5, 64, 16, got));
    std::vector<unsigned char> file = fileBytes(5);
    EXPECT_EQ(0, memcmp(got, &file[64], 16));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(0x22, got[i]);
    for (int i = 4; i < 16; ++i) EXPECT_EQ(0x11, got[i]);
}

TEST_F(ZazNvramTest, AfterThePowerIsCutNothingMoreReachesTheFiles) {
    const unsigned char data[4] = {9, 9, 9, 9};
    ASSERT_EQ(1, ZAZ_NonVolatileWrite(nullptr, 6, 0, 4, data));
    ZAZ_NonVolatileTestSetPowerBudget(0);
    EXPECT_EQ(0, ZAZ_NonVolatileErase(nullptr, 6));
    EXPECT_EQ(0, ZAZ_NonVolatileWrite(nullptr, 6, 4, 4, data));
    ZAZ_NonVolatileTestSetPowerBudget(-1);
    std::vector<unsigned char> file = fileBytes(6);
    EXPECT_EQ(9, file[0]);
    EXPECT_EQ(0xFF, file[4]);
}

TEST_F(ZazNvramTest, ShortBlockFileKeepsItsBytesAndIsCompletedErased) {
    writeFile(3, std::vector<unsigned char>(1000, 0x5A));
    unsigned char got[2];
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 3, 999, 2, got));
    EXPECT_EQ(0x5A, got[0]);
    EXPECT_EQ(0xFF, got[1]);
    std::vector<unsigned char> file = fileBytes(3);
    ASSERT_EQ(kBytes, file.size());
    EXPECT_EQ(0x5A, file[999]);
    EXPECT_EQ(0xFF, file[kBytes - 1]);
}

TEST_F(ZazNvramTest, StoreAndLoadMoveAllBlocksThroughTheDefaultSettingsFile) {
    int other = 0;
    EXPECT_EQ(1, ZAZ_NonVolatileLoad(&other));
    EXPECT_EQ(1, ZAZ_NonVolatileStore(&other));
    EXPECT_NE(0, access(root.at("/root/rootfs_frequent_rw/default_settings.bin").c_str(), F_OK));

    // A missing default-settings file is refused and changes nothing.
    const unsigned char mark[4] = {1, 2, 3, 4};
    ASSERT_EQ(1, ZAZ_NonVolatileWrite(nullptr, 7, 40, 4, mark));
    EXPECT_EQ(0, ZAZ_NonVolatileLoad(nullptr));
    unsigned char got[4];
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 7, 40, 4, got));
    EXPECT_EQ(0, memcmp(got, mark, 4));

    ASSERT_EQ(1, ZAZ_NonVolatileStore(nullptr));
    ASSERT_EQ(1, ZAZ_NonVolatileErase(nullptr, 7));
    ASSERT_EQ(1, ZAZ_NonVolatileLoad(nullptr));
    ASSERT_EQ(1, ZAZ_NonVolatileRead(nullptr, 7, 40, 4, got));
    EXPECT_EQ(0, memcmp(got, mark, 4));
    EXPECT_EQ(1, fileBytes(7)[40]);
}

}  // namespace
