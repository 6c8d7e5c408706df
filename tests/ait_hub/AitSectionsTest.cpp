// AIT sections and sub-tables (insertion, completeness, versions, arrival stamps) and the PSI views
// over well-formed and broken bytes: a broken length never makes a view read outside its bytes
// (ASan watches the exact-sized heap copies these tests read).
#include "ait_hub/AitPsi.h"
#include "ait_hub/AitSection.h"
#include "ait_hub/AitSubtable.h"
#include "ait_hub/CountedPointerOfAitSubtable.h"
#include "tests/ait_hub/AitTestSections.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using aittest::Bytes;
using aittest::aitSection;

// The bytes on the heap, exactly as long as given, so ASan sees any read past them.
struct HeapBytes {
    // The allocation has no slack, so the byte after the last one belongs to nobody; an empty
    // input still gives a non-null pointer, with size 0.
    explicit HeapBytes(const Bytes& b) : data(new unsigned char[b.size()]), size(unsigned(b.size())) {
        std::copy(b.begin(), b.end(), data.get());
    }
    std::unique_ptr<unsigned char[]> data;
    unsigned size;
};

const unsigned kAitPid = 0x1BBF;

class Subtable : public ::testing::Test {
protected:
    // The heap copy dies when this returns, so whatever a test reads from the table afterwards
    // must come from bytes the table copied for itself.
    bool insert(const Bytes& bytes) {
        HeapBytes heap(bytes);
        return table.insert(AitSection(kAitPid, heap.data.get(), heap.size));
    }
    // 0x74 and 0x10 are the table id and application type that aitSection writes by default, so
    // made sections belong to this address unless a test alters them.
    AitSubtable table{ait::SubtableAddress(kAitPid, 0x74, 0x10)};
};

TEST_F(Subtable, oneSectionOfOneIsCompleteAtOnce) {
    // Before the first section there is no version to report; 0xFFFF cannot be mistaken for a real
    // one, as those end at 31.
    EXPECT_EQ(0xFFFFu, table.version());
    EXPECT_FALSE(table.isComplete());
    EXPECT_TRUE(insert(aitSection(7, 0, 0)));
    EXPECT_TRUE(table.isComplete());
    EXPECT_EQ(7u, table.version());
    EXPECT_EQ(table.findFirstValidSection(), table.findLastValidSection());
}

TEST_F(Subtable, twoSectionsCompleteInAnyOrderAndARepeatOnlyRefreshesItsStamp) {
    // Number 1 of last number 1 arrives first, so slot 0 stays empty and the table must wait for
    // it.
    EXPECT_TRUE(insert(aitSection(3, 1, 1)));
    EXPECT_FALSE(table.isComplete());
    EXPECT_TRUE(table.getSection(0).isNull());
    EXPECT_EQ(1u, table.nextSection(0)->sectionNo());
    EXPECT_TRUE(insert(aitSection(3, 0, 1)));
    EXPECT_TRUE(table.isComplete());
    CountedPointerOfAitSection second = table.getSection(1);
    // The time is passed in rather than read from a clock: at stamp + 10 the section is 10 ms old
    // against a limit of 0, whatever the speed of the test.
    second->maintainTimestamp(0, second->timestamp().value() + 10);  // cleared: older than 0 ms
    EXPECT_FALSE(second->timestamp().isSet());
    // False means nothing new was stored, not that the section was ignored: the stamp cleared
    // above is set again by this call.
    EXPECT_FALSE(insert(aitSection(3, 1, 1)));
    EXPECT_EQ(second, table.getSection(1));
    EXPECT_TRUE(second->timestamp().isSet());
    // Without descriptors or applications a section takes 10 header bytes, 2 for the application
    // loop length and 4 for the CRC, so two make 32; the repeat adds nothing.
    EXPECT_EQ(2 * aitSection(3, 0, 1).size(), table.memoryUsage());
}

TEST_F(Subtable, refusedSectionsChangeNothing) {
    // The table starts complete at version 3, so a refused section that still replaced or cleared
    // something would show in the checks after each case.
    ASSERT_TRUE(insert(aitSection(3, 0, 0)));
    struct Case {
        const char* what;
        // Each case has one reason for refusal. The short one is otherwise consistent: its length
        // field 5 plus 3 gives its 8 bytes, and 0xC7 means version 3 and current, so only its size
        // can rule it out.
        Bytes bytes;
    } cases[] = {
        {"section number above the last", aitSection(3, 2, 1)},
        {"not current", aitSection(3, 0, 0, Bytes(), false)},
        {"another version", aitSection(4, 0, 0)},
        {"another table id", [] { Bytes b = aitSection(3, 0, 0); b[0] = 0x42; return b; }()},
        {"too short for an AIT", {0x74, 0xB0, 0x05, 0x00, 0x10, 0xC7, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(insert(c.bytes));
        EXPECT_TRUE(table.isComplete());
        EXPECT_EQ(3u, table.version());
    }
}

TEST_F(Subtable, aSectionLongerThanItsBufferIsDroppedAndAViewOfNoBytesAnswersItsNoneValues) {
    Bytes bytes = aitSection(1, 0, 0);
    // The length field says 13, which with the 3 bytes before it needs 16; only 15 are given, so
    // the view takes none of them.
    HeapBytes heap(Bytes(bytes.begin(), bytes.end() - 1));  // one byte short of its length
    AitSection cut(kAitPid, heap.data.get(), heap.size);
    EXPECT_EQ(nullptr, cut.body());
    EXPECT_EQ(0u, cut.length());
    EXPECT_FALSE(table.insert(cut));
    AitSection none;
    // Most none values lie just or far outside their field, so they never equal a real one: 8192
    // needs more than 13 bits, 511 more than 8 and 0x1FFFF more than 16.
    EXPECT_EQ(8192u, none.pid());
    EXPECT_EQ(511u, none.tid());
    EXPECT_EQ(0x1FFFFu, none.tidxt());
    EXPECT_EQ(0xFFFFu, none.version());
    EXPECT_EQ(511u, none.sectionNo());
    EXPECT_EQ(0, none[3]);
    AitSection copy;
    EXPECT_FALSE(copy.initialise(none));
}

TEST_F(Subtable, theSubtableKeepsItsOwnCopiesAndATestApplicationIsNoHbbTvApplication) {
    Bytes bytes = aitSection(2, 0, 0);
    // Byte 3 is the high half of the application type, so 0x0010 becomes 0x8010. The sub-table
    // addressed with 0x10 still accepts it, and the stored section keeps the flag.
    bytes[3] = 0x80;  // the test-application flag
    {
        HeapBytes heap(bytes);
        ASSERT_TRUE(table.insert(AitSection(kAitPid, heap.data.get(), heap.size)));
    }
    // The source buffer is already freed here, so a stored view still pointing into it would be
    // caught by the reads below.
    CountedPointerOfAitSection stored = table.getSection(0);
    EXPECT_TRUE(stored->ownsBytes());
    EXPECT_EQ(Bytes(stored->body(), stored->body() + stored->length()), bytes);
    EXPECT_EQ(0x8010u, stored->applicationType());
}

TEST_F(Subtable, commonDescriptorsEndAtTheirLoopOrAtTheCrcWhicheverComesFirst) {
    // The six common bytes hold two descriptors: 0x15 at offset 10 with two body bytes, then 0x16
    // at offset 14 with none, which ends the loop at 16.
    ASSERT_TRUE(insert(aitSection(0, 0, 0, {0x15, 2, 'a', 'b', 0x16, 0})));
    std::vector<unsigned> tags;
    for (ait::DescriptorIterator it = table.beginDescriptors(), end = table.endDescriptors(); it < end; ++it)
        tags.push_back(it.tag());
    EXPECT_EQ((std::vector<unsigned>{0x15, 0x16}), tags);
    EXPECT_EQ(2u, (*table.beginDescriptors()).length);

    // A loop length far beyond the section, and a descriptor whose length runs past the loop.
    Bytes broken = aitSection(0, 0, 0, {0x15, 200, 'a'});
    // The 12-bit loop length becomes 4095, while the section has 19 bytes; the loop must therefore
    // end at 15, where the CRC starts.
    broken[8] = 0xFF;
    broken[9] = 0xFF;
    AitSubtable other(ait::SubtableAddress(kAitPid, 0x74, 0x10));
    HeapBytes heap(broken);
    ASSERT_TRUE(other.insert(AitSection(kAitPid, heap.data.get(), heap.size)));
    // The reference stays usable after the returned pointer is gone, because the sub-table itself
    // still holds the section.
    const AitSection& stored = *other.getSection(0);
    EXPECT_EQ(stored.body() + stored.length() - 4, other.endDescriptors().position());
    unsigned count = 0;
    for (ait::DescriptorIterator it = other.beginDescriptors(), end = other.endDescriptors(); it < end; ++it) {
        ait::ByteArray body = *it;
        // The descriptor claims 200 bytes but its body starts at offset 12, so at most 3 remain
        // before the CRC.
        EXPECT_LE(body.data + body.length, stored.body() + stored.length() - 4);
        ++count;
    }
    // Without this, a walk that found nothing would pass, as the check inside the loop would never
    // run.
    EXPECT_GE(count, 1u);
    AitSubtable empty(ait::SubtableAddress(kAitPid, 0x74, 0x10));
    EXPECT_EQ(nullptr, empty.beginDescriptors().position());
}

TEST_F(Subtable, deletingSectionsLeavesTheLastNamedOneAndAnOutOfRangeIndexFindsNothing) {
    ASSERT_TRUE(insert(aitSection(5, 0, 2)));
    ASSERT_TRUE(insert(aitSection(5, 1, 2)));
    ASSERT_TRUE(insert(aitSection(5, 2, 2)));
    table.deleteSections(0, 99);  // last limited to 2, which stays
    EXPECT_TRUE(table.getSection(0).isNull());
    EXPECT_TRUE(table.getSection(1).isNull());
    EXPECT_FALSE(table.getSection(2).isNull());
    EXPECT_TRUE(table.getSection(3).isNull());
    // The version survives because section 2 is still there to carry it.
    EXPECT_EQ(5u, table.version());
}

TEST(AitLimits, pidsTableIdsAndVersions) {
    // Each pair tests the last accepted value and the one after it: PIDs have 13 bits and versions
    // 5, while table id 255 is excluded although it fits in 8 bits.
    EXPECT_TRUE(ait::isValidPid(8191));
    EXPECT_FALSE(ait::isValidPid(8192));
    EXPECT_TRUE(ait::isValidTid(254));
    EXPECT_FALSE(ait::isValidTid(255));
    EXPECT_TRUE(ait::isValidVersion(31));
    EXPECT_FALSE(ait::isValidVersion(32));
    ait::DescriptorIterator null;
    EXPECT_EQ(255u, null.tag());
    EXPECT_EQ(0u, null.length());
    EXPECT_EQ(nullptr, (*null).data);
    // Stepping a null iterator must leave it null, or a walk over an absent loop would move off to
    // an address that was never valid.
    ++null;
    EXPECT_EQ(nullptr, null.position());
}

// A PMT: program info with one descriptor, then the streams given (type, PID, descriptors).
Bytes pmt(const std::vector<std::pair<std::pair<int, int>, Bytes>>& streams) {
    // The fixed part is 12 bytes and the program info 3, so streams start at offset 15. Bytes 1
    // and 2 are filled in last, when the size is known.
    Bytes s = {0x02, 0, 0, 0x11, 0x00, 0xC1, 0, 0, 0xE0, 0x65, 0xF0, 3, 0x09, 1, 0xAA};
    for (const auto& st : streams) {
        // Every stream header is 5 bytes, with the upper bits of PID and length set around the
        // values: PID 0x1BBF is written as 0xFB 0xBF.
        s.insert(s.end(), {uint8_t(st.first.first), uint8_t(0xE0 | (st.first.second >> 8)), uint8_t(st.first.second),
                           uint8_t(0xF0 | (st.second.size() >> 8)), uint8_t(st.second.size())});
        s.insert(s.end(), st.second.begin(), st.second.end());
    }
    s.insert(s.end(), {0, 0, 0, 0});
    // The length counts what follows byte 2, CRC included: without streams the section has 19
    // bytes and the field says 16.
    unsigned length = unsigned(s.size()) - 3;
    s[1] = uint8_t(0xB0 | (length >> 8));
    s[2] = uint8_t(length);
    return s;
}

TEST(AitPmt, streamsAndTheirDescriptorsOfAWellFormedPmt) {
    // The streams take 9 and 10 bytes, at offsets 15 and 24, so the second ends at 34, just before
    // the CRC of this 38-byte section.
    HeapBytes heap(pmt({{{0x05, 0x1BBF}, {0x6F, 2, 0x00, 0x10}}, {{0x0B, 0x0065}, {0x52, 1, 0x65, 0x13, 0}}}));
    ait::PMT table(heap.data.get(), heap.size);
    EXPECT_EQ(heap.size, table.size());
    EXPECT_EQ(3u, table.programInfoLength());
    EXPECT_EQ(1u, table.countProgramDescriptors());
    EXPECT_EQ(0x09u, table.beginDescriptors().tag());
    ASSERT_EQ(2u, table.countElementaryStreams());
    ait::StreamIterator it = table.beginElementaryStreams();
    EXPECT_EQ(0x05u, (*it).streamType());
    EXPECT_EQ(0x1BBFu, (*it).pid());
    EXPECT_EQ(0x6Fu, (*it).beginDescriptors().tag());
    ++it;
    EXPECT_EQ(0x65u, (*it).pid());
    EXPECT_EQ(2u, (*it).countDescriptors());
    ++it;
    EXPECT_TRUE(it == table.endElementaryStreams());
}

TEST(AitPmt, brokenLengthsAreCutAtTheirEnds) {
    struct Case {
        const char* what;
        Bytes bytes;
        // A stream counts once its start lies inside the loop, so the header with only 2 of its 5
        // bytes still gives 1; program info that swallows the whole loop leaves 0.
        unsigned streams;
    } cases[] = {
        {"program info past the section",
         [] { Bytes b = pmt({{{0x05, 0x100}, {}}}); b[10] = 0xFF; b[11] = 0xFF; return b; }(), 0},
        {"ES info past the loop", [] { Bytes b = pmt({{{0x05, 0x100}, {0x6F, 0}}}); b[18] = 0xFF; return b; }(), 1},
        {"descriptor past its stream", pmt({{{0x05, 0x100}, {0x6F, 90}}, {{0x0B, 0x101}, {}}}), 2},
        {"a stream header cut by the CRC", [] { Bytes b = pmt({}); b.insert(b.end() - 4, {0x05, 0xE1}); b[2] += 2; return b; }(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HeapBytes heap(c.bytes);
        ait::PMT table(heap.data.get(), heap.size);
        // The outer length is right in every case, so the table is accepted and the broken inner
        // lengths really are walked.
        ASSERT_EQ(heap.size, table.size());
        EXPECT_EQ(c.streams, table.countElementaryStreams());
        // The count is dropped on purpose: the call makes the program descriptors be read, and any
        // read past the copy fails by itself.
        table.countProgramDescriptors();
        for (ait::StreamIterator it = table.beginElementaryStreams(), end = table.endElementaryStreams(); it < end;
             ++it) {
            ait::ElementaryStream stream = *it;
            for (ait::DescriptorIterator d = stream.beginDescriptors(), e = stream.endDescriptors(); d < e; ++d) {
                ait::ByteArray body = *d;
                EXPECT_LE(body.data + body.length, heap.data.get() + heap.size - 4);
            }
        }
    }
    Bytes whole = pmt({});
    // Ten bytes cannot hold the 19 that the length field announces, so the view has size 0 and
    // finds no streams.
    HeapBytes shortBuffer(Bytes(whole.begin(), whole.begin() + 10));
    EXPECT_EQ(0u, ait::PMT(shortBuffer.data.get(), shortBuffer.size).size());
    EXPECT_EQ(0u, ait::PMT(shortBuffer.data.get(), shortBuffer.size).countElementaryStreams());
}

}  // namespace
