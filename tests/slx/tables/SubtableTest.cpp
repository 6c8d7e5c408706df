/*
 * Builds sections as byte vectors, wraps them in RawSection and offers them to a PAT, then reads
 * back through its counters, lookups and iterators what the table kept. The answer of insert and
 * the state of the table are checked apart, because a refusal must also leave that state as it
 * was. Further tests take the layers below on their own: the ageing of a Timestamp, the header
 * fields and CRC of a RawSection, and the value ranges in MPEG.
 */
#include "slx/core/MPEG.h"
#include "slx/tables/PAT.h"
#include "slx/tables/PATSection.h"
#include "slx/tables/RawSection.h"
#include "slx/core/Timestamp.h"
#include "tests/support/SectionBuilder.h"
#include "utilities/os/zidad_os.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testsection::Header;

namespace {

// A PAT section of transport stream 7: section sn of 0..last, version v, one programme whose
// number tells the section apart.
std::vector<unsigned char> patSection(unsigned v, unsigned sn, unsigned last, unsigned programme = 0) {
    Header h;
    h.tid = 0x00;
    h.tidxt = 7;
    h.version = v;
    h.sectionNo = sn;
    h.lastSectionNo = last;
    // Programme 0 stands for "not given" and becomes 100 + sn, so section 2 carries programme 102
    // on PID 0x102.
    return testsection::make(h, testsection::patBody({{programme != 0 ? programme : 100 + sn, 0x100 + sn}}));
}

// The real buffer size goes along so that insert can hold it against the length field. False has
// two meanings: the section was refused, or it was already held and just refreshed. Callers pass
// temporaries and read the table afterwards, so these tests rely on the table not needing the
// buffer once insert returns.
bool offer(PAT& pat, const std::vector<unsigned char>& s, unsigned pid = 0) {
    return pat.insert(RawSection(pid, s.data(), static_cast<unsigned>(s.size())));
}

// The programme numbers the table yields, in order.
std::vector<unsigned> programmes(const PAT& pat) {
    // Entries come out section by section, so the result shows section order whatever the order of
    // arrival was.
    std::vector<unsigned> out;
    for (PATSubtableConstIterator it = pat.begin(); it != pat.end(); ++it) out.push_back(it.programNo());
    return out;
}

}  // namespace

// Completeness, freshness of arrival and the version rule, as offered sections go in. Each row
// is one offer (version, section, last) with what insert answers and what the table then says.
TEST(Subtable, CompletenessAndVersionCaseTable) {
    // The last five fields are what is expected after the offer; slots is lastSectionNo + 1
    // throughout, as sections count from 0.
    struct Offer {
        unsigned version, section, last;
        bool stored;
        unsigned tableVersion, lastSectionNo, slots;
        bool complete;
        const char* note;
    };
    // The rows build on one another and must stay in this order: the first four fill the table,
    // and the last three show that a full table does not change.
    const Offer offers[] = {
        {3, 2, 2, true, 3, 2, 3, false, "out of order: the last section first"},
        {3, 0, 2, true, 3, 2, 3, false, "then the first"},
        {3, 0, 2, false, 3, 2, 3, false, "repeated: refreshed, not stored again"},
        {3, 1, 2, true, 3, 2, 3, true, "the middle one completes the table"},
        {4, 0, 0, false, 3, 2, 3, true, "a new version mid-table is refused and changes nothing"},
        {4, 1, 2, false, 3, 2, 3, true, "also with the same section count"},
        {3, 3, 2, false, 3, 2, 3, true, "section number above the last is refused"},
    };
    PAT pat(7);
    for (const Offer& o : offers) {
        SCOPED_TRACE(o.note);
        EXPECT_EQ(o.stored, offer(pat, patSection(o.version, o.section, o.last)));
        EXPECT_EQ(o.tableVersion, pat.version());
        EXPECT_EQ(o.lastSectionNo, pat.lastSectionNo());
        EXPECT_EQ(o.slots, pat.slotCount());
        EXPECT_EQ(o.complete, pat.isComplete());
    }
    // The sections arrived as 2, 0, 1, yet the programmes come out by section number.
    EXPECT_EQ((std::vector<unsigned>{100, 101, 102}), programmes(pat));
}

// A complete table of version 3 offered a section of version 4 that claims fewer sections:
// the refused section must not cut the table down.
TEST(Subtable, RefusedNewVersionLeavesACompleteTableWhole) {
    PAT pat(7);
    // Asserted rather than expected, since the checks below mean nothing unless the table was full
    // to begin with.
    for (unsigned sn = 0; sn < 3; ++sn) ASSERT_TRUE(offer(pat, patSection(3, sn, 2)));
    ASSERT_TRUE(pat.isComplete());
    // This section says 0 of 0. Taking over its last section number before refusing it would leave
    // one slot and lose sections 1 and 2.
    EXPECT_FALSE(offer(pat, patSection(4, 0, 0)));
    EXPECT_EQ(3u, pat.version());
    EXPECT_EQ(2u, pat.lastSectionNo());
    EXPECT_EQ(3u, pat.slotCount());
    EXPECT_TRUE(pat.isComplete());
    EXPECT_FALSE(pat.getSection(2).isNull());
    EXPECT_EQ((std::vector<unsigned>{100, 101, 102}), programmes(pat));
}

// Every case departs from an acceptable section in one respect, so a wrongly stored section points
// straight to the check that let it through.
TEST(Subtable, InvalidSectionsAreNeverStored) {
    struct Case {
        const char* name;
        bool syntax, current;
        unsigned tid, tidxt, pid;
    } cases[] = {
        {"next section (current_next 0)", true, false, 0x00, 7, 0},
        {"short syntax", false, true, 0x00, 7, 0},
        {"other transport stream", true, true, 0x00, 8, 0},
        {"other table id", true, true, 0x02, 7, 0},
        {"other PID", true, true, 0x00, 7, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header h;
        h.tid = c.tid;
        h.tidxt = c.tidxt;
        h.syntax = c.syntax;
        h.current = c.current;
        std::vector<unsigned char> s = testsection::make(h, testsection::patBody({{1, 0x100}}));
        PAT pat(7);
        EXPECT_FALSE(offer(pat, s, c.pid));
        EXPECT_EQ(0u, pat.slotCount());
        // The version is tested as well as the slots, because a refused first section must not fix
        // the version that later sections are measured against.
        EXPECT_EQ(Subtable::NO_VERSION, pat.version());
    }
}

// Sections whose length lies: shorter than a header and CRC, or longer than the buffer.
TEST(Subtable, TruncatedOrTooShortSectionsAreRefused) {
    std::vector<unsigned char> s = patSection(0, 0, 0);
    PAT pat(7);
    // The length field now promises one byte more than the buffer holds.
    EXPECT_FALSE(pat.insert(RawSection(0, s.data(), static_cast<unsigned>(s.size() - 1))));
    // Here the length field agrees with the buffer, 5 + 3 = 8 bytes, but an 8-byte header and a
    // 4-byte CRC need at least 12.
    std::vector<unsigned char> tiny = {0x00, 0xB0, 0x05, 0x00, 0x07, 0xC1, 0x00, 0x00};
    EXPECT_FALSE(pat.insert(RawSection(0, tiny.data(), static_cast<unsigned>(tiny.size()))));
    // Two bytes end before the low half of the length field, so not even the length can be read.
    std::vector<unsigned char> headerOnly = {0x00, 0xB0};
    EXPECT_FALSE(pat.insert(RawSection(0, headerOnly.data(), 2)));
    EXPECT_EQ(0u, pat.slotCount());
    // The same section in full is accepted, which ties the first refusal to the missing byte and
    // shows that the table still takes sections after refusals.
    EXPECT_TRUE(offer(pat, s));
}

// An empty table answers with values no section can carry: a version field has 5 bits and a
// section number 8, so 0xFFFF and 511 cannot be mistaken for real ones.
TEST(Subtable, EmptyTable) {
    PAT pat(7);
    EXPECT_EQ(0xFFFFu, pat.version());
    EXPECT_EQ(511u, pat.lastSectionNo());
    EXPECT_FALSE(pat.isComplete());
    // With no section held there is no stamp that could be too old, so both freshness calls answer
    // true.
    EXPECT_TRUE(pat.isCurrent(1000, ZIDAD_Time()));
    EXPECT_TRUE(pat.maintainTimestamps(1000, ZIDAD_Time()));
    EXPECT_TRUE(pat.begin() == pat.end());
    EXPECT_TRUE(pat.beginSection() == pat.endSection());
    EXPECT_TRUE(pat.findFirstValidSection().isNull());
}

// Iteration runs over the sections in number order and skips sections with empty loops.
TEST(Subtable, IterationSkipsEmptySectionsAndGaps) {
    PAT pat(7);
    Header h;
    h.tidxt = 7;
    // Sections 0 to 4 are announced and 2 is never offered; 0 and 4 are held but have no entries.
    // That gives both kinds of hole, a missing section and an empty one.
    h.lastSectionNo = 4;
    h.sectionNo = 0;
    ASSERT_TRUE(offer(pat, testsection::make(h, {})));
    h.sectionNo = 1;
    ASSERT_TRUE(offer(pat, testsection::make(h, testsection::patBody({{0, 0x10}, {5, 0x1FFF}}))));
    h.sectionNo = 3;
    ASSERT_TRUE(offer(pat, testsection::make(h, testsection::patBody({{9, 0x200}}))));
    h.sectionNo = 4;
    ASSERT_TRUE(offer(pat, testsection::make(h, {})));
    EXPECT_FALSE(pat.isComplete());
    std::vector<std::pair<unsigned, unsigned>> seen;
    for (PATSubtableConstIterator it = pat.begin(); it != pat.end(); ++it) seen.push_back({it.programNo(), it.pmtPid()});
    EXPECT_EQ((std::vector<std::pair<unsigned, unsigned>>{{0, 0x10}, {5, 0x1FFF}, {9, 0x200}}), seen);

    // The section iterator differs from the entry iterator here: it stops at the empty sections 0
    // and 4 and passes over the missing 2.
    std::vector<unsigned> numbers;
    for (SubtableSectionConstIterator it = pat.beginSection(); it != pat.endSection(); ++it) numbers.push_back(it.sectionNo());
    EXPECT_EQ((std::vector<unsigned>{0, 1, 3, 4}), numbers);
    EXPECT_EQ(3u, pat.nextSection(1)->sectionNo());
    EXPECT_TRUE(pat.nextSection(4).isNull());
    EXPECT_EQ(1u, pat.findFirstNonEmptySection()->sectionNo());
}

// The section is held, so begin has to walk past it to the end instead of stopping at an entry
// that does not exist.
TEST(Subtable, AllEmptySectionsIterateNothing) {
    PAT pat(7);
    Header h;
    h.tidxt = 7;
    ASSERT_TRUE(offer(pat, testsection::make(h, {})));
    EXPECT_TRUE(pat.begin() == pat.end());
    EXPECT_TRUE(pat.findFirstNonEmptySection().isNull());
}

// A stray partial entry before the CRC is not an entry.
TEST(Subtable, PartialPatEntryIsNotYielded) {
    PAT pat(7);
    Header h;
    h.tidxt = 7;
    // A PAT entry takes 4 bytes, so this loop of 4 + 2 bytes holds one whole entry. The section is
    // built around the longer body, hence its length and CRC are right and it is stored.
    std::vector<unsigned char> body = testsection::patBody({{1, 0x100}});
    body.push_back(0x00);
    body.push_back(0x02);
    ASSERT_TRUE(offer(pat, testsection::make(h, body)));
    EXPECT_EQ((std::vector<unsigned>{1}), programmes(pat));
}

TEST(Timestamp, AgeingRules) {
    // A stamp that was never set counts as too old for both calls.
    Timestamp unset;
    EXPECT_FALSE(unset.maintain(10000, 5));
    EXPECT_TRUE(unset.isOlderThan(10000, 5));

    // Larger than the greatest age below, so now - age does not wrap: 100000000 - 46000000 leaves
    // 54000000.
    const unsigned now = 100000000u;
    struct Case {
        unsigned age;
        bool older;
        bool setAfterOlder;
        bool maintained;
        bool setAfterMaintain;
    } cases[] = {
        {5000, false, true, true, true},
        {20000, true, true, false, false},
        {42000000, true, false, false, false},
        {46000000, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        Timestamp a(now - c.age);
        EXPECT_EQ(c.older, a.isOlderThan(10000, now));
        EXPECT_EQ(c.setAfterOlder, a.isSet());
        // A second stamp is needed because isOlderThan may already have cleared the first.
        Timestamp b(now - c.age);
        EXPECT_EQ(c.maintained, b.maintain(10000, now));
        EXPECT_EQ(c.setAfterMaintain, b.isSet());
    }
    // Across the wrap of the millisecond clock.
    Timestamp wrapped(0xFFFFFF00u);
    // Unsigned subtraction carries the age over the wrap: 0x100 - 0xFFFFFF00 is 0x200, or 512 ms.
    EXPECT_FALSE(wrapped.isOlderThan(10000, 0x100u));
}

TEST(Timestamp, SetToNowAtClockZeroStoresOne) {
    // The offset cancels the current reading, so the clock starts again at about 0. It is
    // process-wide state and is put back before the checks, or later tests would run on a shifted
    // clock.
    ZIDAD_TimeSetTestOffset(0u - ZIDAD_Time());
    Timestamp t;
    t.setToNow();
    ZIDAD_TimeSetTestOffset(0);
    EXPECT_TRUE(t.isSet());
    // Not exactly 1, because the clock may tick between working out the offset and setToNow.
    EXPECT_LE(t.value(), 5u);
}

TEST(Subtable, FreshnessOfHeldSections) {
    PAT pat(7);
    ASSERT_TRUE(offer(pat, patSection(0, 0, 1)));
    ASSERT_TRUE(offer(pat, patSection(0, 1, 1)));
    // Read after the inserts, so that the stamps are not later than now.
    unsigned now = ZIDAD_Time();
    EXPECT_TRUE(pat.isCurrent(60000, now));
    EXPECT_TRUE(pat.maintainTimestamps(60000, now));
    EXPECT_FALSE(pat.isCurrent(60000, now + 120000));
    EXPECT_FALSE(pat.maintainTimestamps(60000, now + 120000));
    // The stamps are now cleared; a repeat of section 0 sets its stamp again.
    EXPECT_FALSE(offer(pat, patSection(0, 0, 1)));
    // The repeat was answered with false, yet it renewed the stamp of section 0 and left that of
    // section 1 cleared: freshness is kept per section.
    EXPECT_TRUE(pat.getSection(0)->timestamp().isSet());
    EXPECT_FALSE(pat.getSection(1)->timestamp().isSet());
}

TEST(Subtable, MemoryUsageCountsHeldSections) {
    PAT pat(7);
    unsigned empty = pat.memoryUsage();
    std::vector<unsigned char> s = patSection(0, 0, 0);
    ASSERT_TRUE(offer(pat, s));
    // Strictly greater, as a held section costs some bookkeeping on top of its bytes.
    EXPECT_GT(pat.memoryUsage(), empty + s.size());
}

TEST(RawSection, HeaderFields) {
    Header h;
    h.tid = 0x42;
    h.tidxt = 0x1234;
    h.version = 17;
    h.sectionNo = 2;
    h.lastSectionNo = 5;
    std::vector<unsigned char> s = testsection::make(h, {1, 2, 3});
    s[1] |= 0x70;  // bits 6-4 of byte 1 are not part of the length
    // Without a size argument the length comes from the header alone, so masking bits 6-4 wrongly
    // would show in length() below.
    RawSection raw(0x11, s.data());
    EXPECT_EQ(0x11u, raw.pid());
    EXPECT_EQ(0x42u, raw.tid());
    EXPECT_EQ(1u, raw.sectionSyntaxIndicator());
    EXPECT_EQ(s.size(), raw.length());
    EXPECT_EQ(0x1234u, raw.tidxt());
    EXPECT_EQ(17u, raw.version());
    EXPECT_EQ(1u, raw.currentNextIndicator());
    EXPECT_EQ(2u, raw.sectionNo());
    EXPECT_EQ(5u, raw.lastSectionNo());
    // body() points at the first byte of the section, header included, and into the caller's
    // buffer, which must therefore outlive the RawSection.
    EXPECT_EQ(s.data(), raw.body());
    EXPECT_EQ(0x42, raw[0]);
}

// The CRC passes on a built section and fails when any single byte changes.
TEST(RawSection, CrcFailsOnAnyChangedByte) {
    Header h;
    std::vector<unsigned char> s = testsection::make(h, testsection::patBody({{1, 0x100}, {2, 0x200}}));
    EXPECT_TRUE(RawSection(0, s.data()).crcCheckPasses());
    for (size_t i = 0; i < s.size(); ++i) {
        for (unsigned char flip : {0x01, 0x80}) {
            std::vector<unsigned char> bad(s);
            bad[i] ^= flip;
            // The buffer size matters here because a flip can hit the length field. For this
            // 20-byte section byte 2 is 0x11; flipped with 0x80 it becomes 0x91 and claims 148
            // bytes.
            RawSection raw(0, bad.data(), static_cast<unsigned>(bad.size()));
            EXPECT_FALSE(raw.crcCheckPasses()) << "byte " << i;
        }
    }
    // A buffer shorter than the length field claims is never checked.
    EXPECT_FALSE(RawSection(0, s.data(), static_cast<unsigned>(s.size() - 1)).crcCheckPasses());
}

// Limits are tested in pairs on both sides. PID 8191 is a valid PID but not a valid PCR PID, and 2
// to 15 are refused for PCR too.
TEST(MPEG, ValueChecks) {
    EXPECT_TRUE(MPEG::isValidPid(8191));
    EXPECT_FALSE(MPEG::isValidPid(8192));
    EXPECT_TRUE(MPEG::isValidPCRPid(0));
    EXPECT_TRUE(MPEG::isValidPCRPid(1));
    for (unsigned pid = 2; pid < 16; ++pid) EXPECT_FALSE(MPEG::isValidPCRPid(pid)) << pid;
    EXPECT_TRUE(MPEG::isValidPCRPid(16));
    EXPECT_TRUE(MPEG::isValidPCRPid(8190));
    EXPECT_FALSE(MPEG::isValidPCRPid(8191));
    EXPECT_TRUE(MPEG::isValidTid(254));
    EXPECT_FALSE(MPEG::isValidTid(255));
    EXPECT_TRUE(MPEG::isValidVersion(31));
    EXPECT_FALSE(MPEG::isValidVersion(32));
    EXPECT_FALSE(MPEG::isValidNetworkId(0));
    // Wider than 16 bits, so the check must look at the whole value and not cut it down first.
    EXPECT_FALSE(MPEG::isValidNetworkId(0x1FFFF));
    EXPECT_TRUE(MPEG::isValidNetworkId(0x233A));
}
