// The segment layer and the in-memory index and space of the data store, on block files of the
// test's own.
#include "profile/nvds/NVDSDevice.h"
#include "profile/nvds/NVDSPrivate.h"
#include "profile/nvds/NVDSStore.h"
#include "tests/profile/nvds/StoreFixture.h"

#include <cstring>

namespace {

class NVDSSegmentTest : public StoreFixture {
protected:
    // Writes a value into a fresh segment of `size` words at word 100 of block 7 (beyond what the
    // store uses in these tests) and reads the whole segment back.
    static std::vector<uint32_t> segmentFor(const void* value, uint32_t length, uint32_t size) {
        // The store uses this block too: its first new value goes to word 2 here. A test that
        // calls this helper must therefore store no keys of its own, since a value longer than
        // about 98 words would run into word 100.
        const uint16_t block = 7;
        const uint32_t word = 100;
        // Allocation has to come first, because the write is checked against the size recorded
        // here and refused if the value needs more.
        EXPECT_TRUE(NVAllocateSegment(block, word, 0x1234, 0xABCDEF01u, size));
        EXPECT_TRUE(NVWriteSegment(block, word, 0x1234, 0xABCDEF01u, length, value));
        std::vector<uint32_t> segment(size);
        EXPECT_TRUE(NVRead(block, word, size, segment.data()));
        return segment;
    }
};

TEST_F(NVDSSegmentTest, EmptyValueTakesSixWordsWithCheckZero) {
    EXPECT_EQ(6u, NVLogicalSegmentSize(0));
    std::vector<uint32_t> s = segmentFor(nullptr, 0, 6);
    EXPECT_EQ(static_cast<uint32_t>(NV_SEGMENT_VALID), NVSegmentState(s.data()));
    EXPECT_EQ(6u, NVSegmentSizeWords(s.data()));
    EXPECT_EQ(0x1234u, NVSegmentClient(s.data()));
    EXPECT_EQ(0xABCDEF01u, NVSegmentKey(s.data()));
    EXPECT_EQ(0u, NVSegmentSizeBytes(s.data()));
    EXPECT_EQ(0u, s[NV_SEGMENT_CHECK]);
}

TEST_F(NVDSSegmentTest, FiveByteValueIsPaddedWithZerosAndChecked) {
    // Six header words plus the value rounded up to whole words: 5 bytes take 2 words, so 8 in
    // all.
    EXPECT_EQ(7u, NVLogicalSegmentSize(1));
    EXPECT_EQ(8u, NVLogicalSegmentSize(5));
    std::vector<uint32_t> s = segmentFor("abcde", 5, 8);
    EXPECT_EQ(0, memcmp(NVSegmentValue(s.data()), "abcde\0\0\0", 8));
    // The check is the byte length XORed with each value word. On a little-endian host that is 5 ^
    // 0x64636261 ^ 0x65 = 0x64636201.
    EXPECT_EQ(5u ^ s[6] ^ s[7], s[NV_SEGMENT_CHECK]);
    // Recomputing over a sound segment gives zero, as the stored check word cancels the rest.
    EXPECT_EQ(0u, NVSegmentCheck(s.data(), 8));
}

TEST_F(NVDSSegmentTest, LargerAllocationIsZeroFilledAndCoveredByTheCheck) {
    std::vector<uint32_t> s = segmentFor("abcde", 5, 15);
    // The value ends in word 7. Zero words leave an XOR unchanged, so the check is the same as in
    // an 8-word segment.
    for (uint32_t w = 8; w < 15; ++w) EXPECT_EQ(0u, s[w]);
    EXPECT_EQ(0u, NVSegmentCheck(s.data(), 15));
    // A value that does not fit its allocation is refused.
    EXPECT_TRUE(NVAllocateSegment(7, 200, 1, 1, 6));
    // One byte needs 7 words and the allocation has 6.
    EXPECT_FALSE(NVWriteSegment(7, 200, 1, 1, 1, "x"));
    EXPECT_FALSE(NVWriteSegment(7, 200, 1, 1, 4, nullptr));
    EXPECT_FALSE(NVAllocateSegment(7, 200, 1, 1, 0));
    // Lengths near 4 GiB need near 2^30 words: they never fit a small segment.
    EXPECT_EQ(0x40000006u, NVLogicalSegmentSize(0xFFFFFFFFu));
    EXPECT_EQ(0x40000005u, NVLogicalSegmentSize(0xFFFFFFFCu));
    // Rounding up by adding 3 in 32 bits would wrap this length to 2, giving zero value words and
    // a size of 6, which is exactly the allocation at word 200. The write would then be accepted.
    EXPECT_FALSE(NVWriteSegment(7, 200, 1, 1, 0xFFFFFFFFu, "x"));
}

TEST_F(NVDSSegmentTest, ReadsOfUnalignedRanges) {
    segmentFor("0123456789", 10, 9);
    // The value fills words 6 to 8 of the segment. The cases start or end inside a word, cross
    // word borders, and stop in the half-filled last word.
    struct Case {
        uint32_t offset, length;
        const char* expected;
    } cases[] = {{2, 3, "234"}, {0, 4, "0123"}, {4, 4, "4567"}, {1, 9, "123456789"}, {8, 2, "89"}};
    for (const Case& c : cases) {
        char got[16] = {};
        ASSERT_TRUE(NVReadValue(7, 100, c.offset, c.length, got));
        EXPECT_EQ(0, memcmp(got, c.expected, c.length)) << c.offset << "+" << c.length;
    }
    uint32_t length = 0, size = 0;
    EXPECT_TRUE(NVGetSizeOfValue(7, 100, length));
    EXPECT_EQ(10u, length);
    EXPECT_TRUE(NVGetSizeInWords(7, 100, size));
    EXPECT_EQ(9u, size);
    EXPECT_FALSE(NVGetSizeInWords(7, 16383, size));
    // A failed call still sets its output: the 9 from the call before is gone.
    EXPECT_EQ(0u, size);
}

TEST_F(NVDSSegmentTest, WritesEndAtTheLastWordOfTheBlock) {
    const uint32_t words = NVNumberOfWords(6);
    ASSERT_EQ(16384u, words);
    uint32_t data[2] = {0x01020304u, 0x05060708u};
    EXPECT_TRUE(NVWrite(6, words - 2, 2, data));
    EXPECT_FALSE(NVWrite(6, words - 1, 2, data));
    EXPECT_FALSE(NVWrite(6, 0, 0, data));
    EXPECT_FALSE(NVWrite(6, 0, 1, nullptr));
    uint32_t last = 0;
    // The refused write would have started at this word, so the old value shows that nothing was
    // written before the refusal.
    ASSERT_TRUE(NVRead(6, words - 1, 1, &last));
    EXPECT_EQ(0x05060708u, last);
    EXPECT_FALSE(NVRead(6, words, 1, &last));
    EXPECT_EQ(0u, NVNumberOfBytes(8));
    EXPECT_EQ(0u, NVTechnologyType(8));
    EXPECT_TRUE(NVIsFlash(0));
    EXPECT_FALSE(NVEraseNonFlash(0, 2));
    // Words are little-endian in the block file.
    std::vector<unsigned char> file = readFile(6);
    // The last word, 16383, starts at byte 65532, and its low byte comes first.
    EXPECT_EQ(0x08, file[65532]);
    EXPECT_EQ(0x05, file[65535]);
}

TEST_F(NVDSSegmentTest, KeyIndexGrowsInLargeStepsAndStaysSorted) {
    NVShutDown();
    EXPECT_EQ(0u, NVIndexRoom());
    NVElement e = {5, 10, 1, 2};
    // With true, the search returns the position at which to insert a pair, or -1 if it is already
    // there. With false, it returns the position of an existing pair, or -1.
    EXPECT_EQ(0, NVFind(5, 10, true));
    ASSERT_TRUE(NVInsert(e, 0));
    EXPECT_EQ(20u, NVIndexRoom());
    EXPECT_FALSE(NVInsert(e, 0));  // same pair
    EXPECT_FALSE(NVInsert(e, 5));  // beyond the end
    // Twenty more keys use up the room reported above, so the 418 below comes from a second,
    // larger step.
    for (uint32_t k = 0; k < 20; ++k) {
        NVElement more = {6, k, 1, 2};
        ASSERT_TRUE(NVInsert(more, NVFind(6, k, true)));
    }
    EXPECT_EQ(21u, NVNumberOfKeys());
    EXPECT_EQ(418u, NVIndexRoom());
    EXPECT_EQ(21, NVFind(7, 0, true));
    EXPECT_EQ(-1, NVFind(6, 3, true));
    EXPECT_EQ(4, NVFind(6, 3, false));
    EXPECT_EQ(-1, NVFind(6, 99, false));
    // Results: 0 when the pair sorts before the element at that position, 1 when after, 2 when
    // equal, 3 when the position is outside the index.
    EXPECT_EQ(0, NVOrder(5, 9, 0));
    EXPECT_EQ(1, NVOrder(5, 11, 0));
    EXPECT_EQ(2, NVOrder(5, 10, 0));
    EXPECT_EQ(3, NVOrder(5, 10, -1));
    EXPECT_EQ(3, NVOrder(5, 10, 21));
    EXPECT_TRUE(NVDelete(0));
    // The deletion left 20 keys at positions 0 to 19.
    EXPECT_FALSE(NVDelete(20));
    EXPECT_EQ(6u, NVElementArray(0)->client);
    EXPECT_TRUE(indexSorted());
    NVShutDown();
}

TEST_F(NVDSSegmentTest, TakingSpaceGivesAwaySmallRemainders) {
    NVShutDown();
    ASSERT_TRUE(NVInitialiseStatistics());
    NVAddToFreeList(3, 100, 16);
    NVBlockStatistics* s = NVStatistics(3);
    EXPECT_EQ(16u, s->freeWords());
    uint16_t block = 0;
    uint32_t word = 0;
    // Taking 9 of 16 would leave 7 words, so the whole piece is handed over. The return value is
    // the size really taken, and it is what the used count grows by.
    EXPECT_EQ(16u, NVTakeFromFreeList(3, block, word, 9));
    EXPECT_EQ(3u, block);
    EXPECT_EQ(100u, word);
    EXPECT_EQ(nullptr, s->m_freeList);
    EXPECT_EQ(16u, s->usedWords());

    NVAddToFreeList(3, 200, 17);
    // Here 8 words would remain, enough to stay on the free list, starting at 200 + 9 = 209.
    EXPECT_EQ(9u, NVTakeFromFreeList(3, block, word, 9));
    EXPECT_EQ(200u, word);
    ASSERT_NE(nullptr, s->m_freeList);
    EXPECT_EQ(8u, s->m_freeList->size);
    EXPECT_EQ(209u, s->m_freeList->word);
    EXPECT_EQ(0u, NVTakeFromFreeList(3, block, word, 9));

    // Count moves never wrap below zero.
    uint32_t obsolete = s->obsoleteWords();
    // A move larger than the count it draws on leaves the obsolete words untouched.
    s->used(1000000);
    EXPECT_EQ(obsolete, s->obsoleteWords());
    // The states are flags that combine, as one block can hold free, obsolete and used words
    // together.
    EXPECT_EQ(NVBlockStatistics::STATE_FREE | NVBlockStatistics::STATE_OBSOLETE | NVBlockStatistics::STATE_USED,
              s->getState());
    EXPECT_EQ(3u, s->getBlockStatistic(NV_STATISTIC_BLOCK));
    EXPECT_EQ(8u, s->getBlockStatistic(NV_STATISTIC_FREE));
    EXPECT_EQ(0u, s->getBlockStatistic(9));
    NVShutDown();
}

TEST_F(NVDSSegmentTest, NewValuesGoToTheHighestQualifyingBlock) {
    ASSERT_TRUE(NVDS_WriteCompleteValue(1, 1, 4, "abcd"));
    EXPECT_EQ(7u, NVElementArray(NVFind(1, 1, false))->block);
    EXPECT_EQ(2u, NVElementArray(NVFind(1, 1, false))->word);
}

}  // namespace
