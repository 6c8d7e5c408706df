// The PES parser and the display set gathering with streams of our writer: what is delivered
// from PES packets of every kind, how segments are accepted by the acquisition state, and the
// ring space that dropped segments give back.
#include "slx/av/subtitle/DisplaySet.h"
#include "slx/av/subtitle/PESProc.h"
#include "tests/slx/av/subtitle/SubtitleTestSupport.h"
#include "tests/support/DvbSubtitleWriter.h"
#include "utilities/CircBuf.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace subtitletest;
using W = testsupport::DvbSubtitleWriter;

namespace parserdisplaysettest {

// Joins byte strings in the order given. The tests use it to build display sets and PES payloads
// in which the order of segments matters.
Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One display set of page 1 that starts an epoch: a 16 x 4 4-bit region with one object.
Bytes psetDisplaySet(unsigned state, unsigned version, unsigned page = 1) {
    // A single run of 16 pixels of colour 7, as wide as the region. Two such lines make the top
    // field; with the bottom field left empty, DVB subtitling uses the top field's data for both,
    // so the two lines fill all 4 rows.
    Bytes line = cat({W::fourBitLine({{16, 7}}), W::endOfLine()});
    Bytes field = cat({line, line});
    // The order matters: the gathering drops region compositions and CLUT definitions that come
    // after an object, so the object goes last before the end.
    return cat({W::pageComposition(page, 5, version, state, {{0, 100, 100}}),
                W::regionComposition(page, 0, version, true, 16, 4, 2, 0, 0, 0, 0, {{1, 0, 0}}),
                W::clutDefinition(page, 0, version, {}), W::objectData(page, 1, version, false, field, Bytes()),
                W::endOfDisplaySet(page)});
}

TEST(SubtitleParser, TwoDisplaySetsInOnePesAreBothDelivered) {
    Pipeline pipeline(1, 1);
    // The second set is a normal-case page (state 0), which is accepted only because the first set
    // (state 1) has already started the epoch. Both sets share the PTS of their PES.
    pipeline.feed(W::pes(cat({psetDisplaySet(1, 0), psetDisplaySet(0, 1)}), 9000));
    EXPECT_EQ(0, pipeline.errors);
    EXPECT_EQ(2u, pipeline.drawnPts.size());
}

TEST(SubtitleParser, AMissingEndIsSuppliedAtTheEndOfThePes) {
    Bytes set = psetDisplaySet(1, 0);
    // An end of display set has no body, so its 6-byte header is the whole segment. W::pes adds
    // the end-of-data marker after the cut, so the parser still sees a complete PES.
    set.resize(set.size() - 6);  // without its end of display set
    Pipeline pipeline(1, 1);
    pipeline.feed(W::pes(set, 9000));
    ASSERT_FALSE(pipeline.segmentTypes.empty());
    EXPECT_EQ(0x80u, pipeline.segmentTypes.back());
    EXPECT_EQ(1u, pipeline.drawnPts.size());
    // A PES with nothing kept supplies nothing.
    Pipeline other(1, 1);
    // Page 7 is neither the composition nor the ancillary page of this pipeline, so its only
    // segment is dropped and there is no display set to close.
    other.feed(W::pes(W::pageComposition(7, 5, 0, 1, {}), 9000));
    EXPECT_TRUE(other.segmentTypes.empty());
}

TEST(SubtitleParser, PesOfAnotherKindIsSkippedWhole) {
    struct Case {
        const char* what;
        Bytes pes;
    } cases[] = {
        {"data identifier 0x21", W::pes(psetDisplaySet(1, 0), 9000, 0x21)},
        {"no PTS", W::pes(psetDisplaySet(1, 0), 0, 0x20, false)},
    };
    // Each case has a pipeline of its own, so an epoch started by one good PES cannot help the
    // next case pass.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Pipeline pipeline(1, 1);
        pipeline.feed(c.pes);
        EXPECT_TRUE(pipeline.segmentTypes.empty());
        EXPECT_EQ(0, pipeline.errors);
        // The next good PES is read.
        pipeline.feed(W::pes(psetDisplaySet(1, 0), 9000));
        EXPECT_EQ(1u, pipeline.drawnPts.size());
    }
}

TEST(SubtitleParser, OnlyTheCompositionAndAncillaryPagesAreKept) {
    Bytes ancillaryClut = W::clutDefinition(2, 0, 1, {});
    Bytes ancillaryObject = W::objectData(2, 9, 0, false, W::fourBitLine({{4, 1}}), Bytes());
    Bytes third = W::clutDefinition(3, 0, 1, {});
    Pipeline pipeline(1, 2);
    // Of the six segments the two of page 3 go: its CLUT definition and its end of display set.
    // That end must not close page 1's set, so 0x80 is expected once, after the ancillary CLUT and
    // object.
    pipeline.feed(W::pes(cat({W::pageComposition(1, 5, 0, 1, {}), third, ancillaryClut, ancillaryObject,
                              W::endOfDisplaySet(3), W::endOfDisplaySet(1)}),
                         9000));
    EXPECT_EQ((std::vector<unsigned>{0x10, 0x12, 0x13, 0x80}), pipeline.segmentTypes);
}

TEST(SubtitleParser, AnyCutOfTheInputGivesTheSameSegments) {
    Bytes stream = readFixture("uk-bbcnews-01f9.pes");
    Pipeline whole(1, 1);
    whole.feed(stream);
    // Pieces of one byte split every header and body between calls, 7 bytes put the cuts at
    // shifting places, and 184 is the payload of a transport packet. The parser has to carry its
    // state over each cut.
    for (size_t chunk : {size_t(1), size_t(7), size_t(184)}) {
        SCOPED_TRACE(chunk);
        Pipeline pieces(1, 1);
        pieces.feed(stream, chunk);
        EXPECT_EQ(whole.segmentTypes, pieces.segmentTypes);
        EXPECT_EQ(whole.drawnPts, pieces.drawnPts);
    }
}

TEST(SubtitleParser, ANewPesHeaderMidSegmentAbandonsTheSegment) {
    Bytes first = W::pes(psetDisplaySet(1, 0), 9000);
    Pipeline pipeline(1, 1);
    // The first PES stops inside its object's body; the next PES starts a new input.
    pipeline.feed(Bytes(first.begin(), first.end() - 20));
    pipeline.feed(W::pes(psetDisplaySet(1, 1), 18000));
    EXPECT_EQ(0, pipeline.errors);
    // The first set is never drawn: an end is supplied only when the end of a PES is reached, and
    // the first PES never gets there.
    EXPECT_EQ((std::vector<uint32_t>{18000}), pipeline.drawnPts);
    pipeline.renderer.reset(true);
    EXPECT_TRUE(pipeline.ring.isEmpty()) << "the abandoned block went back with the rest";
}

TEST(SubtitleParser, ABadSyncByteOrAFullRingIsAnError) {
    Bytes bad = W::pes(W::pageComposition(1, 5, 0, 1, {}), 9000);
    // The 9-byte PES header and 5 bytes of PTS take offsets 0 to 13, the data identifier and the
    // stream id 14 and 15, so the first segment starts at 16. Its sync byte should be 0x0F.
    bad[16] = 0x0E;  // the sync byte of the first segment
    Pipeline pipeline(1, 1);
    pipeline.feed(bad);
    EXPECT_EQ(1, pipeline.errors);

    // The page composition's body takes 8 bytes (2, and 6 for its region) and the region
    // composition's 16 (10, and 6 for its object), so the ring is too small before the CLUT and
    // the object arrive.
    Pipeline small(1, 1, 16);
    small.feed(W::pes(psetDisplaySet(1, 0), 9000));
    EXPECT_EQ(1, small.errors) << "the display set does not fit in a 16-byte ring";
    // With no regions this page's body is only 2 bytes, which fits once the ring has been emptied.
    small.feed(W::pes(W::pageComposition(1, 5, 0, 1, {}), 9000));
    EXPECT_TRUE(small.renderer.acquired()) << "parser and renderer start afresh";
}

// Display set gathering, fed segment by segment.
class GatheringTest : public ::testing::Test {
public:
    void SetUp() override { ring.init(65536); }
    // Goes round the parser: the page id in the header is not looked at, and the test itself says
    // whether an epoch has been acquired. Returns what the display set reports, such as NOTHING or
    // EPOCH_START.
    unsigned give(const Bytes& segment, bool acquired) {
        // The body goes into the ring as the parser puts it there.
        unsigned length = unsigned(segment.size() - 6);
        // A segment without a body, such as an end of display set, takes no ring space and is
        // passed on with a null block.
        uint8_t* block = length ? ring.alloc(length) : nullptr;
        if (length) std::memcpy(block, segment.data() + 6, length);
        return set.decodeSegment(segment[1], block, length, acquired, now, &ring);
    }
    CircBuf ring;
    DisplaySet set;
    uint32_t now = 5000;
};

TEST_F(GatheringTest, PagesBeforeAcquisitionAreIgnored) {
    EXPECT_EQ(unsigned(DisplaySet::NOTHING), give(W::pageComposition(1, 5, 0, 0, {{0, 0, 0}}), false));
    EXPECT_EQ(unsigned(DisplaySet::NOTHING), give(W::regionComposition(1, 0, 0, false, 8, 2, 2, 0, 0, 0, 0, {}), false));
    EXPECT_EQ(unsigned(DisplaySet::NOTHING), give(W::endOfDisplaySet(1), false));
    EXPECT_EQ(0u, set.regionCount());
    EXPECT_FALSE(set.hasPendingPage());
    // An acquisition point or a mode change starts the epoch.
    EXPECT_EQ(unsigned(DisplaySet::EPOCH_START), give(W::pageComposition(1, 5, 1, 1, {}), false));
}

TEST_F(GatheringTest, SegmentsOutOfOrderOrBeyondTheLimitsAreDropped) {
    // Regions, then CLUTs, then objects: any other order would have segments dropped for their
    // place and not for the limit. The ids all differ, so no duplicates come into it.
    for (unsigned i = 0; i < 9; ++i) give(W::regionComposition(1, i, 0, false, 8, 2, 2, 0, 0, 0, 0, {}), true);
    EXPECT_EQ(8u, set.regionCount()) << "a ninth region composition is dropped";
    for (unsigned i = 0; i < 9; ++i) give(W::clutDefinition(1, i, 0, {}), true);
    EXPECT_EQ(8u, set.clutCount()) << "a ninth CLUT definition is dropped";
    for (unsigned i = 0; i < 129; ++i) give(W::objectData(1, i, 0, false, Bytes{0xF0}, Bytes()), true);
    EXPECT_EQ(128u, set.objects().count()) << "a 129th object is dropped";
    set.reset(ring);
    give(W::objectData(1, 1, 0, false, Bytes{0xF0}, Bytes()), true);
    give(W::regionComposition(1, 0, 0, false, 8, 2, 2, 0, 0, 0, 0, {}), true);
    give(W::clutDefinition(1, 0, 0, {}), true);
    EXPECT_EQ(0u, set.regionCount()) << "a region composition after an object is dropped";
    EXPECT_EQ(0u, set.clutCount()) << "a CLUT definition after an object is dropped";
    // Dropped while the older object is still held in the ring. After the reset the ring must be
    // empty, so the dropped block has to be given back as well as the kept one.
    give(W::regionComposition(1, 3, 0, false, 8, 2, 2, 0, 0, 0, 0, {}), true);
    set.reset(ring);
    EXPECT_TRUE(ring.isEmpty());
}

TEST_F(GatheringTest, ADuplicateRegionIsFlagged) {
    give(W::regionComposition(1, 4, 0, false, 8, 2, 2, 0, 0, 0, 0, {{1, 0, 0}}), true);
    // The second composition with id 4 still takes a place in the region list; it is marked and
    // not thrown away.
    give(W::regionComposition(1, 4, 0, false, 8, 2, 2, 0, 0, 0, 0, {{1, 0, 0}}), true);
    ASSERT_EQ(2u, set.regionCount());
    EXPECT_FALSE(set.region(0).duplicate());
    EXPECT_TRUE(set.region(1).duplicate());
    EXPECT_EQ(1u, set.region(0).objects());
    EXPECT_EQ(0u, set.region(1).objects()) << "a duplicate's references do not count";
}

TEST_F(GatheringTest, DroppedSegmentsGiveTheirRingSpaceBackAtOnce) {
    // Before acquisition nothing is kept: the ring stays empty however much arrives.
    for (int i = 0; i < 100; ++i) {
        give(W::regionComposition(1, 0, 0, false, 8, 2, 2, 0, 0, 0, 0, {}), false);
        // A hundred of these carry 40000 bytes of pixel data, less than the ring's 65536, so if
        // they were kept the allocations would still succeed and only the check for an empty ring
        // would show it.
        give(W::objectData(1, 1, 0, false, Bytes(400, 0xF0), Bytes()), false);
    }
    EXPECT_TRUE(ring.isEmpty());
    // A display definition replaced while nothing older is held goes back too.
    give(W::displayDefinition(1, 720, 576), true);
    give(W::displayDefinition(1, 1920, 1080), true);
    // The display definition carries the width less one: 1920 gives 1919. It also shows that the
    // second definition took the first one's place.
    EXPECT_EQ(1919, set.dds().displayWidth());
    set.reset(ring);
    EXPECT_TRUE(ring.isEmpty());
}

TEST_F(GatheringTest, APageWithTimeOutZeroIsNotAccepted) {
    // Given as already acquired, so the time-out of zero is what keeps this normal-case page out,
    // not the acquisition rule.
    give(W::pageComposition(1, 0, 0, 0, {{0, 0, 0}}), true);
    EXPECT_FALSE(set.hasPendingPage());
    give(W::pageComposition(1, 7, 1, 0, {{0, 0, 0}}), true);
    EXPECT_TRUE(set.hasPendingPage());
    EXPECT_EQ(7u, set.latestPageTimeOut());
    // The page's start is the time passed in with its segment, here the fixture's 5000; the
    // time-out is kept in seconds as sent.
    EXPECT_EQ(now, set.latestPageStartTime());
}

}  // namespace parserdisplaysettest
