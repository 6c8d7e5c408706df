#include "utilities/QuoltIntHashTable.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Records every release, so each entry's release can be checked to happen exactly once.
std::vector<void*> released;
void recordRelease(void* data) { released.push_back(data); }

std::map<void*, int> releaseCounts() {
    std::map<void*, int> counts;
    for (void* d : released) ++counts[d];
    return counts;
}

int slots[5000];

QuoltIntHashTable::HashEntry entry(unsigned key, QuoltIntHashTable::ReleaseFunction release = recordRelease) {
    QuoltIntHashTable::HashEntry e = {key, &slots[key % 5000], release};
    return e;
}

class QuoltIntHashTableTest : public ::testing::Test {
protected:
    void SetUp() override { released.clear(); }
};

TEST_F(QuoltIntHashTableTest, KeysOfOneBucketChainWithTheNewestFirst) {
    QuoltIntHashTable table(256);
    unsigned bucket = 0;
    ASSERT_TRUE(table.hash_func(261, bucket));
    EXPECT_EQ(5u, bucket);
    ASSERT_TRUE(table.insert(entry(5)));
    ASSERT_TRUE(table.insert(entry(261)));
    QuoltIntHashTable::HashItem* item = table.lookup(261);
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(261u, item->key);
    EXPECT_EQ(&slots[261], item->data);
    ASSERT_NE(nullptr, item->next);  // the older key of the same bucket follows it
    EXPECT_EQ(5u, item->next->key);
    EXPECT_EQ(table.lookup(5), item->next);
    EXPECT_FALSE(table.insert(entry(5)));
    EXPECT_EQ(nullptr, table.lookup(517));
    EXPECT_TRUE(released.empty());
}

TEST_F(QuoltIntHashTableTest, RemoveReleasesOnceAndKeepsTheRestOfTheChain) {
    QuoltIntHashTable table(4);
    for (unsigned key : {1u, 5u, 9u, 13u}) ASSERT_TRUE(table.insert(entry(key)));
    EXPECT_TRUE(table.remove(9));  // the middle of the chain 13, 9, 5, 1
    EXPECT_EQ(std::vector<void*>{&slots[9]}, released);
    EXPECT_FALSE(table.remove(9));
    EXPECT_EQ(1u, released.size());
    EXPECT_NE(nullptr, table.lookup(13));
    EXPECT_NE(nullptr, table.lookup(5));
    EXPECT_NE(nullptr, table.lookup(1));
    EXPECT_TRUE(table.remove(13));  // the head
    EXPECT_TRUE(table.remove(1));   // the tail
    ASSERT_NE(nullptr, table.lookup(5));
    EXPECT_EQ(nullptr, table.lookup(5)->next);
    EXPECT_TRUE(table.insert(entry(9)));  // a removed key may come back
}

// Keys with the top bit set, so that the bucket comes from the unsigned remainder.
unsigned keyOf(unsigned i) { return 0x80000000u + i * 7919u; }

TEST_F(QuoltIntHashTableTest, ManyKeysInLongChainsAreFoundRemovedAndReleasedExactlyOnce) {
    const unsigned count = 5000;
    {
        QuoltIntHashTable table(7);  // chains of about 700 items
        for (unsigned i = 0; i < count; ++i) {
            QuoltIntHashTable::HashEntry e = {keyOf(i), &slots[i], recordRelease};
            ASSERT_TRUE(table.insert(e)) << i;
        }
        for (unsigned i = 0; i < count; ++i) {
            QuoltIntHashTable::HashItem* item = table.lookup(keyOf(i));
            ASSERT_NE(nullptr, item) << i;
            EXPECT_EQ(&slots[i], item->data);
            unsigned bucket = 0;
            ASSERT_TRUE(table.hash_func(keyOf(i), bucket));
            EXPECT_EQ(keyOf(i) % 7u, bucket);
        }
        EXPECT_EQ(nullptr, table.lookup(keyOf(0) + 1));
        // Remove every even-numbered key: each released at once, exactly once.
        for (unsigned i = 0; i < count; i += 2) ASSERT_TRUE(table.remove(keyOf(i)));
        EXPECT_EQ(count / 2, released.size());
        for (unsigned i = 0; i < count; ++i) EXPECT_EQ(i % 2 == 1, table.lookup(keyOf(i)) != nullptr) << i;
        // An entry without a release function leaves silently.
        QuoltIntHashTable::HashEntry silent = {0xFFFFFFFFu, nullptr, nullptr};
        ASSERT_TRUE(table.insert(silent));
    }
    // The table's end released the other half.
    ASSERT_EQ(count, released.size());
    std::map<void*, int> counts = releaseCounts();
    EXPECT_EQ(count, counts.size());
    for (unsigned i = 0; i < count; ++i) EXPECT_EQ(1, counts[&slots[i]]) << i;
}

TEST_F(QuoltIntHashTableTest, DestructionReleasesFromTheLastBucketToTheFirstInChainOrder) {
    {
        QuoltIntHashTable table(3);
        for (unsigned key : {0u, 3u, 1u, 4u, 2u}) ASSERT_TRUE(table.insert(entry(key)));
    }
    // Bucket 2: 2; bucket 1: 4, 1; bucket 0: 3, 0.
    EXPECT_EQ((std::vector<void*>{&slots[2], &slots[4], &slots[1], &slots[3], &slots[0]}), released);
}

TEST_F(QuoltIntHashTableTest, ATableWithoutBucketsRefusesEverything) {
    for (int n : {0, -5}) {
        QuoltIntHashTable table(n);
        EXPECT_EQ(0, table.bucketCount());
        unsigned bucket = 99;
        EXPECT_FALSE(table.hash_func(5, bucket));
        EXPECT_FALSE(table.insert(entry(5)));
        EXPECT_EQ(nullptr, table.lookup(5));
        EXPECT_FALSE(table.remove(5));
    }
    EXPECT_TRUE(released.empty());
}

}  // namespace
