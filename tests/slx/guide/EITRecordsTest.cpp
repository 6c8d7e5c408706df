// The guide's value types: time ranges from broadcast bytes and their arithmetic, keys, records
// with their loop copies, the descriptor list builder and the section iterator.
#include "slx/guide/EITEventDescriptorListBuilder.h"
#include "slx/guide/EITEventRecord.h"
#include "slx/guide/RawEITSection.h"
#include "tests/slx/guide/GuideTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using eitwriter::Bytes;
using testsection::operator+;

// MJD 58505 is 2019-01-22.
struct TimeCase {
    const char* what;
    Bytes bytes;
    bool valid;
    // Read only when valid is true, since the loop leaves refused rows early; the zeros there are
    // filler. Start counts seconds since 1970.
    unsigned start, duration;
};

// Each row is a two-byte MJD, then hours, minutes and seconds of the start and of the duration,
// two decimal digits to a byte. The start's minutes must stay below 60, yet a duration of 1 h 75
// min passes and counts 3600 + 4500 = 8100 seconds. Days before MJD 40,587, which is 1970-01-01,
// are refused.
TEST(EITEventTimeRange, BroadcastBytesAndTheirValidity) {
    // 0xE489 is 58505, and 58505 - 40587 days of 86400 seconds give this value; 12:51:09 then adds
    // 43200 + 3060 + 9 = 46269.
    const unsigned day = 1548115200u;
    const TimeCase cases[] = {
        {"12:51:09 for 1 h", {0xE4, 0x89, 0x12, 0x51, 0x09, 0x01, 0x00, 0x00}, true, day + 46269, 3600},
        {"zero duration", {0xE4, 0x89, 0x12, 0x00, 0x00, 0x00, 0x00, 0x00}, true, day + 43200, 0},
        {"1 h 75 min", {0xE4, 0x89, 0x00, 0x00, 0x00, 0x01, 0x75, 0x00}, true, day, 8100},
        {"hours 0x24", {0xE4, 0x89, 0x24, 0x00, 0x00, 0x00, 0x10, 0x00}, false, 0, 0},
        {"minutes 0x60", {0xE4, 0x89, 0x10, 0x60, 0x00, 0x00, 0x10, 0x00}, false, 0, 0},
        {"duration seconds 0x60", {0xE4, 0x89, 0x10, 0x00, 0x00, 0x00, 0x10, 0x60}, false, 0, 0},
        {"MJD 40,586", {0x9E, 0x8A, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00}, false, 0, 0},
        {"MJD 40,587", {0x9E, 0x8B, 0x00, 0x00, 0x01, 0x00, 0x00, 0x02}, true, 1, 2},
        {"hex digit in hours", {0xE4, 0x89, 0x1A, 0x00, 0x00, 0x00, 0x10, 0x00}, false, 0, 0},
    };
    for (const TimeCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.valid, EITEventTimeRange::isValidTimeRangeData(c.bytes.data()));
        if (!c.valid) continue;
        EITEventTimeRange r(c.bytes.data());
        EXPECT_EQ(c.start, r.cStartTime());
        EXPECT_EQ(c.duration, r.duration());
    }
    EXPECT_FALSE(EITEventTimeRange::isValidTimeRangeData(nullptr));
    EXPECT_TRUE(EITEventTimeRange(static_cast<const unsigned char*>(nullptr)).isEmpty());
}

// With plain numbers the constructor takes a start and an end; with a DateTime first, the second
// argument is a duration. Both forms compile with similar arguments, so mixing them up changes the
// range without a warning.
TEST(EITEventTimeRange, ArithmeticAndMerges) {
    EITEventTimeRange zero(150, 150);
    EXPECT_TRUE(zero.isEmpty());
    EXPECT_TRUE(EITEventTimeRange(100, 200).intersectsWith(zero)) << "an empty range strictly inside still intersects";
    EXPECT_FALSE(EITEventTimeRange(100, 200).intersectsWith(EITEventTimeRange(200, 300))) << "touching ranges do not";
    EXPECT_TRUE(EITEventTimeRange(300, 200).isEmpty()) << "an end before the start gives the cleared range";
    // 0xFFFFFF00 + 0x200 is 0x100 in 32 bits, which lies before the start.
    EXPECT_TRUE(EITEventTimeRange(DateTime(0xFFFFFF00u), 0x200).isEmpty()) << "a wrapping end gives the cleared range";
    EXPECT_FALSE(EITEventTimeRange(100, 200).compare(EITEventTimeRange(120, 130), 2));

    struct Merge {
        EITEventTimeRange a, b, expected;
    };
    EITEventTimeRange infinite;
    infinite.makeInfinite();
    // The last row is not a plain union: the infinite range takes over the other's start of 100
    // and keeps its open end.
    const Merge merges[] = {
        {EITEventTimeRange(), EITEventTimeRange(100, 200), EITEventTimeRange(100, 200)},
        {EITEventTimeRange(50, 150), EITEventTimeRange(100, 200), EITEventTimeRange(50, 200)},
        {infinite, EITEventTimeRange(100, 200), EITEventTimeRange(100, 0xFFFFFFFFu)},
    };
    for (const Merge& m : merges) {
        EITEventTimeRange r = m.a;
        r.mergeWith(m.b);
        EXPECT_EQ(m.expected, r);
    }
    EITEventTimeRange g(100, 200);
    g.grow(50);
    EXPECT_EQ(EITEventTimeRange(50, 250), g);
    // An open end must be skipped when growing, as 0xFFFFFFFF + 50 would wrap to 49.
    infinite.grow(50);
    EXPECT_TRUE(infinite.isInfinite()) << "open ends stay";
}

// Equality and equivalence are separate questions: equality looks past running status and
// scrambling, while equivalence tests what the mask selects. Mask 0x42 needs more than overlapping
// times, so it accepts sameId but not other.
TEST(EITEventKey, EqualityAndEquivalenceMasks) {
    EITEventKey a(7, EITEventTimeRange(100, 200), 3, true);
    EITEventKey b = a;
    b.setRunningStatus(4);
    b.setScrambled(true);
    EXPECT_TRUE(a == b) << "running status and scrambled flag are not compared";
    a.setLanguageCode(LanguageCode("ger"));
    b.setLanguageCode(LanguageCode("deu"));
    EXPECT_TRUE(a == b) << "bibliographic and terminology codes of one language";
    // The version is five bits wide, so 0x25 keeps 0x05.
    EXPECT_EQ(5u, EITEventKey(1, EITEventTimeRange(), 0x25, false).version());

    EITEventKey other(9, EITEventTimeRange(150, 250), 4, false);
    other.setLanguageCode(LanguageCode("fre"));
    EXPECT_TRUE(a.isEquivalentTo(other, 0x02)) << "mask 2 ignores ids, versions and languages";
    EXPECT_FALSE(a.isEquivalentTo(other, 0x42));
    EITEventKey sameId(7, EITEventTimeRange(150, 250), 4, false);
    EXPECT_TRUE(a.isEquivalentTo(sameId, 0x42));
    EXPECT_FALSE(a.isEquivalentTo(EITEventKey(7, EITEventTimeRange(300, 400), 3, true), 0x42));
    EXPECT_TRUE(a.isEquivalentTo(other, 0)) << "mask 0 is always true";
    EXPECT_TRUE(a.isEquivalentTo(other, 0x04)) << "unlisted bits are ignored";
    EXPECT_FALSE(a.isEquivalentTo(other, 0x10));
}

// A loop header and count bytes of descriptors (one big private descriptor and filler).
Bytes loopOf(unsigned count) {
    Bytes loop = {static_cast<unsigned char>(0xF0 | count >> 8), static_cast<unsigned char>(count)};
    while (count > 0) {
        // A descriptor has at most 257 bytes, two of header and 255 of body. With 258 to fill, a
        // full piece would leave 1, so it shrinks to 254 and leaves 4. The 4094 used below splits
        // into 15 pieces of 257 and one of 239.
        unsigned n = count > 257 ? 257 : count;
        if (count - n == 1 || count - n == 2) n -= 3;  // never leave a piece too short for a descriptor
        loop.push_back(0x80);
        loop.push_back(static_cast<unsigned char>(n - 2));
        loop.insert(loop.end(), n - 2, 0xAB);
        count -= n;
    }
    return loop;
}

// The size is 28 for the record itself plus the loop with its two header bytes, so 4094 bytes of
// descriptors add 4096. A refused copy also drops the loop held before, which brings the size back
// to 28.
TEST(EITEventRecord, LoopCopiesUpTo4094BytesAndCounts28PlusTheLoop) {
    EITEventRecord record(EITEventKey(1, EITEventTimeRange(0, 10), 0, true));
    EXPECT_EQ(28u, record.size());
    Bytes full = loopOf(4094);
    EXPECT_TRUE(record.copyDescriptorList(full.data()));
    EXPECT_EQ(28u + 4096u, record.size());
    EXPECT_EQ(full[0], record.descriptors().body()[0]) << "the header's high bits are copied as they stand";
    Bytes over = full;
    // The buffer still has 4,096 bytes, so the length must be refused from the header alone:
    // believing it would read one byte past the end.
    over[1] = 0xFF;  // 4,095
    EXPECT_FALSE(record.copyDescriptorList(over.data()));
    EXPECT_EQ(28u, record.size());
    EXPECT_TRUE(EITEventDescriptorList(over.data()).body() == nullptr) << "a view over length 4,095 is null";

    EITEventParseParams params(EVENT_BASIC, LanguageCode("fre"), false, 4);
    Bytes small = testsection::loop(eitwriter::shortEvent("fre", "N", ""));
    ASSERT_TRUE(record.copyDescriptorList(small.data(), params));
    EXPECT_EQ(EVENT_BASIC, record.state());
    EXPECT_TRUE(record.languageCode() == LanguageCode("fre"));
    EXPECT_EQ(28u + small.size(), record.size());
    // Equal bytes at a different address show that the loop itself was duplicated, not just the
    // pointer to it.
    EITEventRecord copy = record;
    EXPECT_TRUE(copy.descriptors().isSameAs(record.descriptors()));
    EXPECT_NE(copy.descriptors().body(), record.descriptors().body()) << "a copy owns its own loop";
    EXPECT_FALSE(record.copyDescriptorList(over.data(), params));
    EXPECT_EQ(EVENT_NOT_WANTED, record.state()) << "a failed copy makes the record absent";
}

TEST(EITEventDescriptorListBuilder, NameOnlyShortEventAndRefusedAppendsLeaveTheWorkspace) {
    // The caller owns this buffer and the builder writes into it. Descriptors start at offset 2,
    // behind a loop header that is already right after an append, with no closing call.
    unsigned char workspace[EITEventDescriptorListBuilder::WORKSPACE_SIZE];
    EITEventDescriptorListBuilder builder;
    builder.setWorkspaceBuffer(workspace);
    Bytes loop = testsection::loop(eitwriter::shortEvent("eng", "News", "Headlines"));
    DescriptorList source(loop.data(), loop.data() + loop.size(), true);
    ASSERT_TRUE(builder.appendSEDescriptorWithLanguageCodeFrom(LanguageCode("eng"), source, true));
    // Length 9 is 3 for the language, 1 + 4 for the counted name and 1 for a text length of 0, as
    // the text is dropped. Tag and length make it 11 bytes, the loop header 13.
    const Bytes expected = {0x4D, 9, 'e', 'n', 'g', 4, 'N', 'e', 'w', 's', 0};
    ASSERT_EQ(2u + expected.size(), builder.currentSize());
    EXPECT_EQ(0, std::memcmp(workspace + 2, expected.data(), expected.size()));
    EXPECT_EQ(expected.size(), EITEventDescriptorList::loopLength(workspace));

    // Sixteen bytes cover the 13 in use and the three after them, where a refused append would
    // have begun to write.
    unsigned char before[16];
    std::memcpy(before, workspace, sizeof before);
    const unsigned char emptyBody[] = {0x54, 0x00};
    EXPECT_FALSE(builder.append(emptyBody, 2)) << "a descriptor with an empty body is never copied";
    EXPECT_FALSE(builder.append(nullptr, 5));
    EXPECT_EQ(2u + expected.size(), builder.currentSize());
    EXPECT_EQ(0, std::memcmp(before, workspace, sizeof before));

    // Filling up: a descriptor that would pass the 4,096 bytes is refused whole.
    Bytes big(257, 0xAB);
    big[0] = 0x80;
    big[1] = 255;
    // From 13 bytes, fifteen of these fit: 13 + 15 * 257 = 3868, and one more would make 4125. The
    // loop length must then read 3866.
    while (builder.append(big.data(), 257)) {
    }
    unsigned size = builder.currentSize();
    EXPECT_LE(size, 4096u);
    EXPECT_GT(size + 257, 4096u);
    EXPECT_EQ(size - 2, EITEventDescriptorList::loopLength(workspace));
    EXPECT_FALSE(EITEventDescriptorListBuilder().append(big.data(), 257)) << "no workspace";
}

// An extended event linkage with one HD entry whose target id type is t (3: user defined).
Bytes extendedLinkage(const Bytes& targets) {
    Bytes p = {0, 1, 0x20, 0xFA, 0x04, 0x01, 0x0E, static_cast<unsigned char>(targets.size())};
    return testsection::descriptor(0x4A, p + targets);
}
// One entry: target event 0x0101, link type 1 (HD), target id type t, no simulcast/extras.
Bytes hdEntry(unsigned targetIdType) {
    // The id type goes into bits 2 and 3, so type 3 gives 0x9C. It also brings a two-byte id,
    // which makes the entry five bytes instead of three.
    Bytes e = {0x01, 0x01, static_cast<unsigned char>(0x90 | (targetIdType & 3) << 2)};
    if (targetIdType == 3) e = e + Bytes{0x00, 0x07};
    return e;
}

// A linkage that ends in a user defined target is kept when a private data specifier with the
// builder's preferred value stands before it in the loop. If another target type comes last, no
// specifier is needed.
TEST(EITEventDescriptorListBuilder, ExtendedLinkagesToUserDefinedTargetsOnlyInThePreferredScope) {
    unsigned char workspace[EITEventDescriptorListBuilder::WORKSPACE_SIZE];
    struct Case {
        const char* what;
        Bytes loop;
        bool kept;
    };
    const Case cases[] = {
        {"user defined last, no scope", extendedLinkage(hdEntry(3)), false},
        {"user defined last, in scope", testsection::specifier(0x233A) + extendedLinkage(hdEntry(3)), true},
        {"another target type follows", extendedLinkage(hdEntry(3) + hdEntry(0)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EITEventDescriptorListBuilder builder;
        builder.setPrivateDescriptorValue(0x233A);
        builder.setWorkspaceBuffer(workspace);
        Bytes loop = testsection::loop(c.loop);
        DescriptorList source(loop.data(), loop.data() + loop.size(), true);
        EXPECT_EQ(c.kept, builder.appendAllLinkageDescriptors(source));
    }
}

TEST(EITSectionConstIterator, AnEntryCutShortReachesTheEnd) {
    eitwriter::Event e = guidetest::event(1, guidetest::DAY, 600);
    Bytes entry = eitwriter::entry(e);
    // An entry has twelve bytes before its descriptors, so 16 leave four bytes of the loop.
    Bytes cut(entry.begin(), entry.begin() + 16);  // the loop claims more than the section holds
    Bytes section = eitwriter::section(0x4E, guidetest::eitService(0), 1, 0, 1, 1, 0x4E, {eitwriter::entry(e), cut});
    RawEITSection raw(section.data(), static_cast<unsigned>(section.size()));
    ASSERT_TRUE(raw.isValid());
    EITSectionConstIterator it = raw.begin();
    EXPECT_TRUE(it.isValid());
    EXPECT_EQ(1u, it.id());
    // Not being at the end does not make an entry usable, so a caller has to ask isValid as well.
    // The next step goes to the end instead of following the claimed length, which would point
    // outside the section.
    ++it;
    ASSERT_TRUE(it != raw.end());
    EXPECT_FALSE(it.isValid()) << "its descriptors would lie beyond the section";
    ++it;
    EXPECT_TRUE(it == raw.end());
    ++it;
    EXPECT_TRUE(it == raw.end()) << "never past the end";
}

// Present/following tables use the section number as the segment. Schedule tables have eight
// sections to a segment and 32 segments to a table: 0x51 with section 17 is 32 + 17 / 8 = 34, and
// 0x6F with 255 is 15 * 32 + 31 = 511. Table 0x70 is no EIT and gives 0xFFFF.
TEST(RawEITSection, SegmentsAndKinds) {
    struct Case {
        unsigned tid, sectionNo, segment;
        bool actual, nowNext;
    };
    const Case cases[] = {{0x4E, 1, 1, true, true},   {0x4F, 0, 0, false, true},     {0x50, 8, 1, true, false},
                          {0x51, 17, 34, true, false}, {0x6F, 255, 511, false, false}, {0x70, 0, 0xFFFF, false, false}};
    for (const Case& c : cases) {
        Bytes s = eitwriter::section(c.tid, guidetest::eitService(0), 0, c.sectionNo, 255, 255, c.tid, {});
        RawEITSection raw(s.data(), static_cast<unsigned>(s.size()));
        EXPECT_EQ(c.segment, raw.segmentNumber()) << std::hex << c.tid;
        EXPECT_EQ(c.actual, raw.isActual());
        EXPECT_EQ(c.nowNext, raw.isNowNext());
        EXPECT_EQ(c.tid <= 0x6F, raw.isValid());
        EXPECT_TRUE(raw.isEmpty());
        EXPECT_EQ(guidetest::ONID, raw.originalNetworkId());
        EXPECT_EQ(guidetest::TSID, raw.transportStreamId());
    }
}

}  // namespace
