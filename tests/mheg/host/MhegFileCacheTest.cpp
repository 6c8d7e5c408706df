// The interaction channel's file cache: the djb2 key, the kept and volatile lists and the order
// of eviction, shared buffers, and its lock under concurrent use.
#include "mheg/host/MhegFileCache.h"

#include "utilities/GrowableBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace {

// Fills a 1000-byte cache with files of known size and priority, then checks which can still be
// read and whether the file and byte counts agree. Each fixture test gets its own cache, so
// nothing carries over between tests. Odd priorities give volatile entries and even ones kept
// entries, and the eviction cases rest on that split.
MhegFileData fileOf(unsigned size, int priority) {
    GrowableBuffer* buffer = new GrowableBuffer();
    std::string bytes(size, 'x');
    if (size > 0) buffer->append(bytes.data(), size);
    return MhegFileData(buffer, priority);
}

FileReference cacheRef(const std::string& name) { return FileReference("http://box.example/" + name); }

class FileCacheTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_cache.initialise()); }
    bool has(const std::string& name) {
        MhegFileData out;
        return m_cache.readFile(cacheRef(name), &out);
    }
    MhegFileCache m_cache{1000};
};

// The key starts at 5381 and becomes key * 33 + byte: "a" gives 177573 + 97 = 177670, and "\xff"
// gives 177573 - 1 = 177572.
TEST(FileCacheHash, IsDjb2OverSignedBytes) {
    EXPECT_EQ(5381u, MhegFileCache::hash(""));
    EXPECT_EQ(5381u * 33 + 'a', MhegFileCache::hash("a"));
    // A byte above 127 counts as negative.
    EXPECT_EQ(5381u * 33 + static_cast<unsigned>(-1), MhegFileCache::hash("\xff"));
}

TEST_F(FileCacheTest, SharesTheBufferAndKeepsPriorityAndTime) {
    MhegFileData data = fileOf(10, 4);
    data.setLastModified(DateTime(1700000000u));
    ASSERT_TRUE(m_cache.addFile(cacheRef("a"), data));
    MhegFileData out;
    ASSERT_TRUE(m_cache.readFile(cacheRef("a"), &out));
    EXPECT_EQ(data.buffer(), out.buffer());
    EXPECT_EQ(4, out.priority());
    EXPECT_EQ(DateTime(1700000000u), out.lastModified());
    EXPECT_FALSE(m_cache.readFile(cacheRef("a"), nullptr));
    EXPECT_FALSE(m_cache.readFile(FileReference::invalid, &out));
    // Replacing the entry counts it once.
    ASSERT_TRUE(m_cache.addFile(cacheRef("a"), fileOf(20, 4)));
    EXPECT_EQ(1u, m_cache.nbFiles());
    EXPECT_EQ(20u, m_cache.sizeInBytes());
}

TEST_F(FileCacheTest, AFileLargerThanTheCacheLeavesItUnchanged) {
    ASSERT_TRUE(m_cache.addFile(cacheRef("a"), fileOf(100, 3)));
    // One byte over the capacity, so the file is refused before the older copy is dropped; in the
    // last eviction case the older copy goes first.
    EXPECT_FALSE(m_cache.addFile(cacheRef("a"), fileOf(1001, 3)));
    EXPECT_TRUE(has("a"));
    EXPECT_EQ(100u, m_cache.sizeInBytes());
}

// Each case fills the cache, adds one more file and names what is left.
struct EvictionCase {
    const char* what;
    std::vector<std::pair<std::string, int>> fill;  // 250 bytes each
    int newPriority;
    unsigned newSize;
    bool added;
    std::vector<std::string> left;
};

TEST_F(FileCacheTest, EvictionOrder) {
    // Each fill is 4 * 250 = 1000 bytes, exactly the capacity, so filling evicts nothing. In the
    // first case dropping v1 leaves 750 + 400 = 1150, still too much, so v3 goes too and 500 + 400
    // = 900 fits. In the last, 750 + 300 = 1050 is over and no other entry has priority 2 or less.
    const EvictionCase cases[] = {
        {"a kept file evicts volatile entries, lowest first, before any kept one",
         {{"k4", 4}, {"v3", 3}, {"v1", 1}, {"v5", 5}}, 2, 400, true, {"k4", "v5", "new"}},
        {"a volatile file never evicts kept entries",
         {{"k2", 2}, {"k4", 4}, {"k6", 6}, {"k8", 8}}, 1, 10, false, {"k2", "k4", "k6", "k8"}},
        {"a volatile file evicts only volatile entries not above its priority",
         {{"k2", 2}, {"v3", 3}, {"v7", 7}, {"v9", 9}}, 7, 300, true, {"k2", "v9", "new"}},
        {"among equal priorities the oldest goes first",
         {{"old", 5}, {"mid", 5}, {"new5", 5}, {"k2", 2}}, 5, 250, true, {"mid", "new5", "k2", "new"}},
        {"a kept file evicts kept entries not above its own when the volatile ones are not enough",
         {{"k2", 2}, {"k6", 6}, {"v1", 1}, {"k4", 4}}, 4, 500, true, {"k4", "k6", "new"}},
        {"when eviction cannot make room the file is not cached and the older copy is gone",
         {{"k8", 8}, {"k6", 6}, {"new", 2}, {"k10", 10}}, 2, 300, false, {"k8", "k6", "k10"}},
    };
    for (const EvictionCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one cache, so entries left by one case would change the next.
        m_cache.clearCache();
        for (const auto& f : c.fill) ASSERT_TRUE(m_cache.addFile(cacheRef(f.first), fileOf(250, f.second)));
        EXPECT_EQ(c.added, m_cache.addFile(cacheRef("new"), fileOf(c.newSize, c.newPriority)));
        unsigned bytes = 0;
        for (const std::string& name : c.left) {
            MhegFileData out;
            EXPECT_TRUE(m_cache.readFile(cacheRef(name), &out)) << name;
            bytes += out.size();
        }
        EXPECT_EQ(c.left.size(), m_cache.nbFiles());
        EXPECT_EQ(bytes, m_cache.sizeInBytes());
    }
}

TEST_F(FileCacheTest, AnEvictedFileStaysAliveForItsHolder) {
    ASSERT_TRUE(m_cache.addFile(cacheRef("a"), fileOf(600, 1)));
    MhegFileData held;
    ASSERT_TRUE(m_cache.readFile(cacheRef("a"), &held));
    // 600 + 600 exceeds 1000 and the priorities are equal, so "a" must go while held still refers
    // to its buffer.
    ASSERT_TRUE(m_cache.addFile(cacheRef("b"), fileOf(600, 1)));
    EXPECT_FALSE(has("a"));
    ASSERT_NE(nullptr, held.buffer());
    EXPECT_EQ(600u, held.size());
    EXPECT_EQ('x', held.buffer()->buffer()[599]);
}

TEST_F(FileCacheTest, APriorityUpdateMovesTheEntryBetweenLists) {
    ASSERT_TRUE(m_cache.addFile(cacheRef("a"), fileOf(400, 1)));
    ASSERT_TRUE(m_cache.addFile(cacheRef("b"), fileOf(400, 1)));
    // "a" becomes kept: the next kept file evicts the volatile "b" instead of it.
    ASSERT_TRUE(m_cache.updatePriority(cacheRef("a"), 128));
    // Three times 400 is over 1000, so one entry must go; without the update it would be "a", the
    // older of two equals.
    ASSERT_TRUE(m_cache.addFile(cacheRef("c"), fileOf(400, 2)));
    EXPECT_TRUE(has("a"));
    EXPECT_FALSE(has("b"));
    EXPECT_FALSE(m_cache.updatePriority(cacheRef("b"), 4));
}

TEST_F(FileCacheTest, ConcurrentLookupsAndInsertionsKeepTheCounts) {
    std::thread writer([this] {
        // 37 names of 60 bytes want 2220 bytes and at most 16 fit, so insertions keep evicting.
        // The result is not asserted, since a file may be refused when the entries left outrank
        // it.
        for (int i = 0; i < 4000; ++i) m_cache.addFile(cacheRef("f" + std::to_string(i % 37)), fileOf(60, i % 5));
    });
    unsigned found = 0;
    for (int i = 0; i < 4000; ++i) {
        MhegFileData out;
        if (m_cache.readFile(cacheRef("f" + std::to_string(i % 37)), &out)) found += out.size() == 60 ? 1 : 0;
        m_cache.updatePriority(cacheRef("f" + std::to_string((i * 7) % 37)), i % 9);
    }
    // The counts are steady only after the join, and the thread uses the fixture, so it must end
    // before the test does.
    writer.join();
    EXPECT_LE(m_cache.sizeInBytes(), 1000u);
    EXPECT_EQ(m_cache.nbFiles() * 60, m_cache.sizeInBytes());
    (void)found;
}

}  // namespace
