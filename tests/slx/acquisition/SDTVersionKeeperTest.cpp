// The SDT version keeper on the data store: versions seen, the 100 newest records stored, a
// shrinking list, a foreign header, the delivery systems cleared, and storage failures.
#include "slx/acquisition/SDTVersionKeeper.h"
#include "tests/slx/acquisition/StorageTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Reads one 32-bit word at a byte offset of a stored value. The result of the read is not checked;
// the starting pattern matches no number the tests expect, so a read that leaves it untouched
// fails the comparison instead of passing for a stored zero.
uint32_t stored(AnyPersistentStorage& storage, uint32_t key, uint32_t offset) {
    uint32_t value = 0xDEADBEEF;
    storage.read(SDTVersionKeeper::TABLE, key, offset, 4, &value);
    return value;
}

}  // namespace

TEST(SDTVersionKeeper, RecordsVersionsAndSavesOnlyChanges) {
    storagetest::MemoryStorage storage;
    SDTVersionKeeper keeper(storage);
    EXPECT_TRUE(keeper.processSdtVersion(4, 0x20FA, 16, 17));
    EXPECT_TRUE(keeper.isSdtVersionChanged());
    EXPECT_TRUE(keeper.isSdtVersionStoredForExistingChannel());
    // Taken after the first record has been saved, so the comparison below counts only what the
    // repeated version writes.
    int writes = storage.writes;
    keeper.processSdtVersion(4, 0x20FA, 16, 1);
    EXPECT_FALSE(keeper.isSdtVersionChanged());
    EXPECT_FALSE(keeper.isSdtVersionStoredForExistingChannel());
    EXPECT_EQ(writes, storage.writes) << "the same version writes nothing";
    // The version goes from 16 to 17, which counts as a change, but the network type 1 passed here
    // does not replace the 17 recorded first.
    keeper.processSdtVersion(4, 0x20FA, 17, 1);
    EXPECT_TRUE(keeper.isSdtVersionChanged());
    EXPECT_FALSE(keeper.isSdtVersionStoredForExistingChannel());
    EXPECT_EQ(17u, keeper.records()[0].networkType) << "the recorded network type stays";
    // For a recorded channel the version alone decides: 17 is known, 3 is not. For the unrecorded
    // pair 9, 9 the answer is simply the last argument.
    EXPECT_FALSE(keeper.checkNewSdtVersion(4, 0x20FA, 17, 0, true));
    EXPECT_TRUE(keeper.checkNewSdtVersion(4, 0x20FA, 3, 0, false));
    EXPECT_TRUE(keeper.checkNewSdtVersion(9, 9, 3, 0, true));
    EXPECT_FALSE(keeper.checkNewSdtVersion(9, 9, 3, 0, false));
}

TEST(SDTVersionKeeper, StoresTheNewestHundredAndShrinksTheStoredList) {
    storagetest::DataStore store;
    ASSERT_TRUE(store.started());
    {
        // The keeper's scope ends before the restart, so the values checked below can only come
        // from the store.
        SDTVersionKeeper keeper(store.storage());
        // One record more than is stored. Counting from 1 keeps record numbers apart from keys:
        // record 1 is left out, record 2 lands under key 0 and record 101 under key 99.
        for (unsigned i = 1; i <= 101; ++i) keeper.processSdtVersion(i, 0x1000 + i, i % 32, 17);
    }
    ASSERT_TRUE(store.restart());
    // The header is three 32-bit words; the last, at offset 8, is the number of records.
    EXPECT_EQ(0u, stored(store.storage(), SDTVersionKeeper::HEADER_KEY, 0));
    EXPECT_EQ(4u, stored(store.storage(), SDTVersionKeeper::HEADER_KEY, 4));
    EXPECT_EQ(100u, stored(store.storage(), SDTVersionKeeper::HEADER_KEY, 8));
    EXPECT_EQ(2u, stored(store.storage(), 0, 0)) << "record 2 of the list under key 0";
    EXPECT_EQ(101u, stored(store.storage(), 99, 0));
    EXPECT_EQ(0x1000u + 101, stored(store.storage(), 99, 4));
    SDTVersionKeeper reader(store.storage());
    EXPECT_TRUE(reader.readFromNVStorage());
    EXPECT_EQ(100u, reader.records().size());

    // Ten records stored, then seven: keys 7, 8 and 9 go.
    storagetest::MemoryStorage memory;
    SDTVersionKeeper keeper(memory);
    for (unsigned i = 0; i < 7; ++i) keeper.processSdtVersion(i, 1, 0, 17);
    // The records to be cleared are the last three, so the stored list shrinks from its end and
    // the keys beyond the new length are removed.
    for (unsigned i = 7; i < 10; ++i) keeper.processSdtVersion(i, 1, 0, 4);
    keeper.clearSdtVersionList(4);
    EXPECT_EQ((std::vector<uint32_t>{7, 8, 9}), memory.removed);
    EXPECT_EQ(7u, stored(memory, SDTVersionKeeper::HEADER_KEY, 8));
    EXPECT_FALSE(memory.exists(SDTVersionKeeper::TABLE, 7));
}

TEST(SDTVersionKeeper, AForeignHeaderIsRefused) {
    storagetest::MemoryStorage storage;
    // Only the second word differs from a header the keeper writes, 3 instead of 4. A readable
    // record lies under key 0, so the empty list shows that the header is checked first.
    uint32_t header[3] = {0, 3, 1};
    storage.write(SDTVersionKeeper::TABLE, SDTVersionKeeper::HEADER_KEY, 0, 12, header);
    uint32_t record[4] = {4, 0x20FA, 16, 17};
    storage.write(SDTVersionKeeper::TABLE, 0, 0, 16, record);
    SDTVersionKeeper keeper(storage);
    EXPECT_FALSE(keeper.readFromNVStorage());
    EXPECT_TRUE(keeper.records().empty());

    header[1] = 4;
    header[2] = 2;  // two records announced, one there
    storage.write(SDTVersionKeeper::TABLE, SDTVersionKeeper::HEADER_KEY, 0, 12, header);
    EXPECT_FALSE(keeper.readFromNVStorage());
    EXPECT_EQ(1u, keeper.records().size()) << "the records read before the failure stay";
}

TEST(SDTVersionKeeper, ClearsOneDeliverySystemAndStopsAtAFailedWrite) {
    storagetest::MemoryStorage storage;
    SDTVersionKeeper keeper(storage);
    // Clearing works on groups of types, not on equal values: 17 takes three records (1, 16 and
    // 17), 34 takes three more, and 64 takes none although a record has that type.
    const unsigned types[] = {1, 16, 17, 8, 4, 2, 32, 34, 64};
    for (unsigned i = 0; i < 9; ++i) keeper.processSdtVersion(i, 1, 0, types[i]);
    int writes = storage.writes;
    keeper.clearSdtVersionList(64);
    EXPECT_EQ(9u, keeper.records().size()) << "64 matches no record";
    EXPECT_EQ(writes, storage.writes) << "nothing removed, nothing saved";
    keeper.clearSdtVersionList(17);
    EXPECT_EQ(6u, keeper.records().size());
    EXPECT_EQ(8u, keeper.records()[0].networkType) << "analogue stays";
    keeper.clearSdtVersionList(34);
    EXPECT_EQ(3u, keeper.records().size());
    EXPECT_FALSE(keeper.isSdtVersionChanged());

    // Three records remain, so a limit of two makes the save fail partway; -1 lifts the limit.
    storage.failAfter(2);
    EXPECT_FALSE(keeper.saveToNVStorage());
    storage.failAfter(-1);
    EXPECT_TRUE(keeper.saveToNVStorage()) << "a later save writes the whole list again";
}
