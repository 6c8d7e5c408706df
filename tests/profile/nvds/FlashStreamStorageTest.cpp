#include "profile/nvds/FlashStreamStorage.h"

#include "profile/nvds/NVDSAdapter.h"
#include "tests/profile/nvds/StoreFixture.h"

#include <algorithm>
#include <cstring>

namespace {

// Persistent storage that refuses every write once its allowance is spent.
class FailingStorage : public NVDSAdapter {
public:
    int writesLeft = -1;
    bool write(uint16_t table, uint32_t key, uint32_t offset, uint32_t size, const void* source) override {
        return allowed() && NVDSAdapter::write(table, key, offset, size, source);
    }
    bool writeCompleteValue(uint16_t table, uint32_t key, uint32_t size, const void* source) override {
        return allowed() && NVDSAdapter::writeCompleteValue(table, key, size, source);
    }

private:
    bool allowed() {
        if (writesLeft == 0) return false;
        if (writesLeft > 0) --writesLeft;
        return true;
    }
};

class FlashStreamStorageTest : public StoreFixture {
protected:
    static std::vector<unsigned char> pattern(size_t n, unsigned seed) {
        std::vector<unsigned char> bytes(n);
        for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>(seed + i * 13);
        return bytes;
    }
    // Writes a stream of records of `record` bytes, a boundary after each.
    static bool writeStream(AnyPersistentStorage& storage, uint16_t table, const char* name,
                            const std::vector<unsigned char>& bytes, size_t record) {
        FlashStreamStorage stream(storage);
        if (!stream.initialise() || !stream.open(AnyStreamStorage::MODE_WRITING, table, name)) return false;
        for (size_t at = 0; at < bytes.size(); at += record) {
            size_t n = std::min(record, bytes.size() - at);
            if (stream.write(&bytes[at], static_cast<uint32_t>(n)) != n) {
                stream.close();
                return false;
            }
            stream.delimit();
        }
        return stream.close() == 1;
    }
    // Reads a stream back in records of `record` bytes.
    static std::vector<unsigned char> readStream(AnyPersistentStorage& storage, uint16_t table, const char* name,
                                                 size_t record, bool* opened = nullptr) {
        FlashStreamStorage stream(storage);
        std::vector<unsigned char> bytes;
        bool ok = stream.initialise() && stream.open(AnyStreamStorage::MODE_READING, table, name);
        if (opened != nullptr) *opened = ok;
        if (!ok) return bytes;
        std::vector<unsigned char> piece(record);
        while (!stream.atEndOfStream()) {
            uint32_t n = stream.read(piece.data(), static_cast<uint32_t>(record));
            if (n == 0) break;
            bytes.insert(bytes.end(), piece.begin(), piece.begin() + n);
        }
        EXPECT_EQ(AnyStreamStorage::CLOSE_NOT_WRITING, stream.close());
        return bytes;
    }

    NVDSAdapter adapter;
};

TEST_F(FlashStreamStorageTest, ByteByByteStreamIsCutIntoKeysOf1024Bytes) {
    std::vector<unsigned char> bytes = pattern(1500, 1);
    FlashStreamStorage stream(adapter);
    ASSERT_TRUE(stream.initialise());
    ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_WRITING, 204, "services"));
    EXPECT_FALSE(stream.open(AnyStreamStorage::MODE_WRITING, 204, "services"));
    for (unsigned char b : bytes) ASSERT_EQ(1u, stream.write(&b, 1));
    EXPECT_EQ(1, stream.close());

    uint32_t size = 0;
    EXPECT_TRUE(adapter.size(204, 0, size));
    EXPECT_EQ(1024u, size);
    EXPECT_TRUE(adapter.size(204, 1, size));
    EXPECT_EQ(476u, size);
    EXPECT_FALSE(adapter.exists(204, 2));
    unsigned char record[11];
    ASSERT_TRUE(adapter.read(204, FlashStreamStorage::NAME_KEY, 0, 11, record));
    EXPECT_EQ(10, record[0]);
    EXPECT_EQ(0, memcmp(record + 1, "\x80\x01services", 10));
    EXPECT_EQ(3u, NVDS_NumberOfKeys());

    EXPECT_EQ(bytes, readStream(adapter, 204, "services", 1));
    EXPECT_TRUE(adapter.removeAll(204));
    EXPECT_EQ(0u, NVDS_NumberOfKeys());
}

TEST_F(FlashStreamStorageTest, RecordsNeverSpanTwoKeys) {
    std::vector<unsigned char> bytes = pattern(2000, 2);
    ASSERT_TRUE(writeStream(adapter, 10, "records", bytes, 400));
    uint32_t size = 0;
    EXPECT_TRUE(adapter.size(10, 0, size));
    EXPECT_EQ(800u, size);
    EXPECT_TRUE(adapter.size(10, 1, size));
    EXPECT_EQ(800u, size);
    EXPECT_TRUE(adapter.size(10, 2, size));
    EXPECT_EQ(400u, size);
    EXPECT_EQ(bytes, readStream(adapter, 10, "records", 400));

    // A record larger than a key's 1024 bytes cannot be stored.
    FlashStreamStorage stream(adapter);
    ASSERT_TRUE(stream.initialise());
    ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_WRITING, 11, "big"));
    EXPECT_EQ(0u, stream.write(bytes.data(), 1500));
    EXPECT_EQ(0, stream.close());
    EXPECT_FALSE(adapter.exists(11, FlashStreamStorage::NAME_KEY));
}

TEST_F(FlashStreamStorageTest, OpeningChecksModeNameAndState) {
    FlashStreamStorage stream(adapter);
    ASSERT_TRUE(stream.initialise());
    // Nothing stored: an empty stream.
    ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_READING, 30, "anything"));
    unsigned char b;
    EXPECT_TRUE(stream.atEndOfStream());
    EXPECT_EQ(0u, stream.read(&b, 1));
    EXPECT_EQ(0u, stream.write(&b, 1));
    EXPECT_EQ(AnyStreamStorage::CLOSE_NOT_WRITING, stream.close());
    EXPECT_FALSE(stream.open(3, 30, "x"));
    EXPECT_FALSE(stream.open(AnyStreamStorage::MODE_READING, 30, "seventeen-chars-x"));
    EXPECT_FALSE(stream.open(AnyStreamStorage::MODE_WRITING, 30, "seventeen-chars-x"));
    EXPECT_EQ(0, stream.interfaceType());
    EXPECT_EQ(0u, stream.write(&b, STREAM_TABLE_NONE));

    ASSERT_TRUE(writeStream(adapter, 30, "sixteen-chars-xx", pattern(10, 3), 10));
    bool opened = true;
    readStream(adapter, 30, "other", 10, &opened);
    EXPECT_FALSE(opened);
    EXPECT_EQ(pattern(10, 3), readStream(adapter, 30, "sixteen-chars-xx", 10));
    // Keys without a name record are no stream.
    ASSERT_TRUE(adapter.writeCompleteValue(31, 0, 3, "abc"));
    readStream(adapter, 31, "x", 3, &opened);
    EXPECT_FALSE(opened);

    uint32_t size = 7;
    EXPECT_FALSE(adapter.size(31, 1, size));
    EXPECT_EQ(0u, size);
}

// A rewrite that fails, for whatever reason, leaves the old stream readable and no litter.
TEST_F(FlashStreamStorageTest, FailedRewriteKeepsTheOldStream) {
    std::vector<unsigned char> old = pattern(3000, 4);
    ASSERT_TRUE(writeStream(adapter, 0, "list", old, 100));
    uint32_t keys = NVDS_NumberOfKeys();

    FailingStorage failing;
    for (int allowance : {0, 1, 2, 3}) {
        failing.writesLeft = allowance;
        EXPECT_FALSE(writeStream(failing, 0, "list", pattern(5000, 5), 100)) << allowance;
        EXPECT_EQ(old, readStream(adapter, 0, "list", 100)) << allowance;
        EXPECT_EQ(keys, NVDS_NumberOfKeys()) << allowance;
    }
    // A stream left open for writing is never switched to.
    {
        FlashStreamStorage stream(adapter);
        ASSERT_TRUE(stream.initialise());
        ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_WRITING, 0, "list"));
        std::vector<unsigned char> other = pattern(2500, 6);
        for (size_t at = 0; at < other.size(); at += 500) stream.write(&other[at], 500);
    }
    EXPECT_EQ(old, readStream(adapter, 0, "list", 100));
    EXPECT_EQ(keys, NVDS_NumberOfKeys());

    // Rewrites alternate between the two runs of keys and leave only the newest.
    for (unsigned round = 0; round < 3; ++round) {
        std::vector<unsigned char> fresh = pattern(1000 + round * 900, 7 + round);
        ASSERT_TRUE(writeStream(adapter, 0, "list", fresh, 100));
        EXPECT_EQ(fresh, readStream(adapter, 0, "list", 100));
        EXPECT_EQ(1u + (fresh.size() + 999) / 1000, NVDS_NumberOfKeys());
    }
}

// A power cut at any point of a rewrite leaves the old stream or the new one, whole.
TEST_F(FlashStreamStorageTest, PowerCutDuringRewriteLeavesOldOrNewStream) {
    std::vector<unsigned char> old = pattern(2600, 8);
    std::vector<unsigned char> fresh = pattern(2200, 9);
    ASSERT_TRUE(writeStream(adapter, 200, "networks", old, 200));
    std::vector<std::vector<unsigned char>> start = snapshot();
    ZAZ_NonVolatileResetCounters();
    ASSERT_TRUE(writeStream(adapter, 200, "networks", fresh, 200));
    ZAZ_NonVolatileCounters counters;
    ZAZ_NonVolatileGetCounters(&counters);
    const long words = static_cast<long>(counters.wordsWritten);
    unsigned sawOld = 0, sawNew = 0;
    for (long step = 0; step <= words + 6; step += 7) {
        const long cut = std::min(step, words);  // the last round completes the rewrite
        restore(start);
        ASSERT_TRUE(powerCycle());
        ZAZ_NonVolatileTestSetPowerBudget(cut);
        writeStream(adapter, 200, "networks", fresh, 200);
        ASSERT_TRUE(powerCycle());
        std::vector<unsigned char> now = readStream(adapter, 200, "networks", 200);
        ASSERT_TRUE(now == old || now == fresh) << "cut after " << cut << " words";
        (now == old ? sawOld : sawNew) += 1;
    }
    EXPECT_GT(sawOld, 0u);
    EXPECT_GT(sawNew, 0u);
}

// A name may hold zero bytes: the whole name is recorded and compared.
TEST_F(FlashStreamStorageTest, NameOfAnyBytes) {
    const unsigned char version[12] = {0, 0, 0, 0, 0x23, 0, 0, 0, 0x12, 0, 0, 0x90};
    const unsigned char other[12] = {0, 0, 0, 0, 0x24, 0, 0, 0, 0x12, 0, 0, 0x90};
    FlashStreamStorage stream(adapter);
    ASSERT_TRUE(stream.initialise());
    ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_WRITING, 0, version, sizeof version));
    ASSERT_EQ(3u, stream.write("abc", 3));
    ASSERT_EQ(1, stream.close());
    unsigned char record[16];
    ASSERT_TRUE(adapter.read(0, FlashStreamStorage::NAME_KEY, 0, 16, record));
    EXPECT_EQ(14, record[0]);
    EXPECT_EQ(0, memcmp(record + 3, version, 12));
    EXPECT_FALSE(stream.open(AnyStreamStorage::MODE_READING, 0, other, sizeof other));
    EXPECT_FALSE(stream.open(AnyStreamStorage::MODE_READING, 0, version, 11));
    EXPECT_FALSE(stream.open(AnyStreamStorage::MODE_READING, 0, ""));
    ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_READING, 0, version, sizeof version));
    char bytes[3];
    EXPECT_EQ(3u, stream.read(bytes, 3));
    EXPECT_EQ(0, memcmp(bytes, "abc", 3));
    stream.close();
    unsigned char tooLong[17] = {0};
    EXPECT_FALSE(stream.open(AnyStreamStorage::MODE_WRITING, 0, tooLong, sizeof tooLong));
}

// A discarded stream leaves the table as it was and no litter.
TEST_F(FlashStreamStorageTest, DiscardKeepsTheOldStream) {
    std::vector<unsigned char> old = pattern(1500, 10);
    ASSERT_TRUE(writeStream(adapter, 5, "list", old, 100));
    uint32_t keys = NVDS_NumberOfKeys();
    FlashStreamStorage stream(adapter);
    ASSERT_TRUE(stream.initialise());
    ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_WRITING, 5, "list"));
    std::vector<unsigned char> fresh = pattern(2500, 11);
    for (size_t at = 0; at < fresh.size(); at += 500) ASSERT_EQ(500u, stream.write(&fresh[at], 500));
    stream.discard();
    EXPECT_EQ(AnyStreamStorage::CLOSE_NOT_WRITING, stream.close());
    EXPECT_EQ(old, readStream(adapter, 5, "list", 100));
    EXPECT_EQ(keys, NVDS_NumberOfKeys());
}

// Three tables written as one group: together on their new streams once committed, together on
// their old ones when abandoned, and no table of the group opens while it waits.
class FlashStreamGroupTest : public FlashStreamStorageTest {
protected:
    static const uint16_t kTables[3];
    static std::vector<unsigned char> content(unsigned table, unsigned generation) {
        return pattern(700 + (table % 7) * 50 + generation * 900, table + generation * 31);
    }
    void writeAll(unsigned generation) {
        for (uint16_t t : kTables) ASSERT_TRUE(writeStream(adapter, t, "g", content(t, generation), 50));
    }
    // Writes the three tables' next generation in one group; commits when asked.
    static bool writeGroup(AnyPersistentStorage& storage, unsigned generation, bool commit) {
        FlashStreamStorage stream(storage);
        if (!stream.initialise() || !stream.beginGroup()) return false;
        for (uint16_t t : kTables) {
            std::vector<unsigned char> bytes = content(t, generation);
            if (!stream.open(AnyStreamStorage::MODE_WRITING, t, "g")) return false;
            for (size_t at = 0; at < bytes.size(); at += 50) {
                stream.write(&bytes[at], static_cast<uint32_t>(std::min<size_t>(50, bytes.size() - at)));
                stream.delimit();
            }
            if (stream.close() != 1) return false;
            if (stream.open(AnyStreamStorage::MODE_READING, t, "g")) return false;
        }
        if (!commit) {
            stream.abandonGroup();
            return true;
        }
        return stream.commitGroup();
    }
    // Which generation every table reads: -1 when they disagree or one does not read.
    int generationRead() {
        int seen = -2;
        for (uint16_t t : kTables) {
            std::vector<unsigned char> bytes = readStream(adapter, t, "g", 50);
            int g = bytes == content(t, 0) ? 0 : bytes == content(t, 1) ? 1 : -1;
            if (g < 0 || (seen != -2 && seen != g)) return -1;
            seen = g;
        }
        return seen;
    }
};
const uint16_t FlashStreamGroupTest::kTables[3] = {0, 204, 200};

TEST_F(FlashStreamGroupTest, CommittedTogetherOrAbandonedTogether) {
    writeAll(0);
    uint32_t keys = NVDS_NumberOfKeys();
    ASSERT_TRUE(writeGroup(adapter, 1, false));
    EXPECT_EQ(0, generationRead());
    EXPECT_EQ(keys, NVDS_NumberOfKeys());
    ASSERT_TRUE(writeGroup(adapter, 1, true));
    EXPECT_EQ(1, generationRead());
    keys = NVDS_NumberOfKeys();
    for (uint16_t t : kTables) {
        EXPECT_FALSE(adapter.exists(t, FlashStreamStorage::PENDING_KEY));
        EXPECT_FALSE(adapter.exists(t, FlashStreamStorage::GROUP_KEY));
    }

    FlashStreamStorage stream(adapter);
    ASSERT_TRUE(stream.initialise());
    EXPECT_FALSE(stream.commitGroup());
    ASSERT_TRUE(stream.beginGroup());
    EXPECT_FALSE(stream.beginGroup());
    EXPECT_TRUE(stream.commitGroup());  // an empty group
    // A group whose switch cannot be recorded is abandoned.
    FailingStorage failing;
    failing.writesLeft = 100;
    FlashStreamStorage refused(failing);
    ASSERT_TRUE(refused.initialise());
    ASSERT_TRUE(refused.beginGroup());
    for (uint16_t t : kTables) {
        ASSERT_TRUE(refused.open(AnyStreamStorage::MODE_WRITING, t, "g"));
        ASSERT_EQ(3u, refused.write("new", 3));
        ASSERT_EQ(1, refused.close());
    }
    failing.writesLeft = 0;
    EXPECT_FALSE(refused.commitGroup());
    EXPECT_EQ(1, generationRead());
    EXPECT_EQ(keys, NVDS_NumberOfKeys());
}

// A power cut at every seventh word of a group's writes: every table on its old stream or every
// one on its new stream after the restart, no waiting record left once the tables were opened,
// and no litter once they were written again.
TEST_F(FlashStreamGroupTest, PowerCutLeavesAllOldOrAllNew) {
    writeAll(0);
    std::vector<std::vector<unsigned char>> start = snapshot();
    ZAZ_NonVolatileResetCounters();
    ASSERT_TRUE(writeGroup(adapter, 1, true));
    const uint32_t newKeys = NVDS_NumberOfKeys();
    ZAZ_NonVolatileCounters counters;
    ZAZ_NonVolatileGetCounters(&counters);
    const long words = static_cast<long>(counters.wordsWritten + counters.erases);
    unsigned sawOld = 0, sawNew = 0;
    for (long cut = 0; cut <= words; cut += 7) {
        restore(start);
        ASSERT_TRUE(powerCycle());
        ZAZ_NonVolatileTestSetPowerBudget(cut);
        writeGroup(adapter, 1, true);
        ASSERT_TRUE(powerCycle());
        int g = generationRead();
        ASSERT_NE(-1, g) << "cut after " << cut << " of " << words << " words";
        (g == 0 ? sawOld : sawNew) += 1;
        for (uint16_t t : kTables) {
            ASSERT_FALSE(adapter.exists(t, FlashStreamStorage::PENDING_KEY)) << "cut after " << cut << " words";
            ASSERT_FALSE(adapter.exists(t, FlashStreamStorage::GROUP_KEY)) << "cut after " << cut << " words";
        }
        if (cut % 140 == 0) {
            ASSERT_TRUE(writeGroup(adapter, 1, true));
            ASSERT_EQ(newKeys, NVDS_NumberOfKeys()) << "cut after " << cut << " words";
        }
    }
    EXPECT_GT(sawOld, 0u);
    EXPECT_GT(sawNew, 0u);
}

// A list rewritten again and again whose old and new copies fill most of the store: every
// rewrite finds room. Each stored copy leaves the blocks a mix of values and deleted ones, and
// making room moves values out of one block and erases it; such a move must not count as room
// gained, or blocks holding nothing but deleted values stay unerased and the write is refused.
// (Which rewrite meets that depends on the exact layout; with these sizes the tenth did.)
TEST_F(FlashStreamStorageTest, RewritesOfNearHalfTheStoreKeepFindingRoom) {
    const struct {
        uint16_t table;
        size_t records;
        size_t record;
    } streams[] = {{0, 1100, 189}, {204, 100, 48}, {200, 100, 12}};
    const unsigned rounds = 12;
    ASSERT_TRUE(NVDS_DeleteAllKeys());
    for (unsigned round = 0; round < rounds; ++round) {
        FlashStreamStorage stream(adapter);
        ASSERT_TRUE(stream.initialise());
        ASSERT_TRUE(stream.beginGroup());
        for (const auto& s : streams) {
            std::vector<unsigned char> bytes(s.records * s.record, static_cast<unsigned char>(round));
            ASSERT_TRUE(stream.open(AnyStreamStorage::MODE_WRITING, s.table, "v1"));
            for (size_t at = 0; at < bytes.size(); at += s.record) {
                ASSERT_EQ(s.record, stream.write(&bytes[at], static_cast<uint32_t>(s.record))) << "round " << round;
                stream.delimit();
            }
            ASSERT_EQ(1, stream.close()) << "round " << round;
        }
        ASSERT_TRUE(stream.commitGroup()) << "round " << round;
    }
    for (const auto& s : streams) {
        EXPECT_EQ(std::vector<unsigned char>(s.records * s.record, rounds - 1), readStream(adapter, s.table, "v1", s.record));
    }
}

TEST_F(FlashStreamStorageTest, AdapterPassesThroughToTheStore) {
    EXPECT_TRUE(adapter.writeCompleteValue(100, 1, 8, "12345678"));
    EXPECT_TRUE(adapter.write(100, 1, 8, 2, "9A"));
    char buffer[10];
    EXPECT_TRUE(adapter.read(100, 1, 0, 10, buffer));
    EXPECT_EQ(0, memcmp(buffer, "123456789A", 10));
    EXPECT_TRUE(adapter.exists(100, 1));
    EXPECT_TRUE(adapter.remove(100, 1));
    EXPECT_FALSE(adapter.exists(100, 1));
    EXPECT_FALSE(adapter.backup());
    EXPECT_TRUE(adapter.writeCompleteValue(101, 1, 1, "x"));
    EXPECT_TRUE(adapter.clear());
    EXPECT_EQ(0u, NVDS_NumberOfKeys());
    // The restore always fails here (no backup exists), but the store runs again afterwards.
    EXPECT_TRUE(adapter.writeCompleteValue(101, 1, 1, "x"));
    EXPECT_FALSE(adapter.restoreFromBackup());
    EXPECT_TRUE(adapter.exists(101, 1));
    EXPECT_TRUE(NVDSAdapter::globalShutdown());
    EXPECT_FALSE(adapter.exists(101, 1));
    EXPECT_TRUE(NVDSAdapter::globalStartup());
    EXPECT_TRUE(adapter.exists(101, 1));
}

}  // namespace
