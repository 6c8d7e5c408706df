// The renderer's timing decisions on the times the test gives: the PTS wait by a table of PTS
// and clock values, page time-outs, pages without a page composition, and the acquisition rule.
#include "slx/av/AnyWSSUpdater.h"
#include "slx/av/subtitle/DVBRenderer.h"
#include "tests/slx/av/subtitle/SubtitleTestSupport.h"
#include "tests/support/DvbSubtitleWriter.h"

#include <gtest/gtest.h>

using namespace subtitletest;
using W = testsupport::DvbSubtitleWriter;

namespace renderertimingtest {

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A PES of the segments without the end-of-data marker, so that no end of display set is
// supplied: the page stays pending.
Bytes pesWithoutEnd(const Bytes& segments) {
    Bytes pes = W::pes(segments, 9000);
    pes.pop_back();
    size_t length = pes.size() - 6;
    pes[4] = uint8_t(length >> 8);
    pes[5] = uint8_t(length);
    return pes;
}

// A page of one 8 x 2 white region at (100, 100) with the time-out and state given.
Bytes timedPage(unsigned timeOut, unsigned state, unsigned version) {
    Bytes line = concat({W::fourBitLine({{8, 7}}), W::endOfLine()});
    return concat({W::pageComposition(1, timeOut, version, state, {{0, 100, 100}}),
                   W::regionComposition(1, 0, version, false, 8, 2, 2, 0, 0, 0, 0, {{1, 0, 0}}),
                   W::objectData(1, 1, version, false, line, Bytes()), W::endOfDisplaySet(1)});
}

TEST(SubtitlePts, DelayByPtsAndClock) {
    struct Row {
        uint32_t pts, clock;
        int delay;
    } rows[] = {
        {90000 * 3, 90000, 1990},               // 2 s ahead: drawn about 1.99 s later
        {90000, 90000, -1},                     // due now: -10 ms, no wait
        {90000 + 900, 90000, 0},                // 10 ms ahead: no time left to wait
        {90000 + 91, 90000, -1},                // less than 10 ms ahead
        {90000 + 2700900, 90000, 30000},        // 30 s ahead: the longest wait
        {90000 + 2701000, 90000, -1},           // more than 30 s ahead: drawn at once
        {1000, 90000, -1},                      // behind the clock
        {0x40000000u + 90000 * 3, 90000, 1990}, // the bits above 30 are not compared
        {90000 * 3, 0xC0000000u + 90000, 1990},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.pts) + " against " + std::to_string(r.clock));
        EXPECT_EQ(r.delay, DVBRenderer::ptsDelay(r.pts, r.clock));
    }
}

// The decoder clock at 1 s, and the waits asked for recorded.
void clockAtOneSecond(Pipeline& pipeline, std::vector<unsigned>& waits) {
    pipeline.renderer.setClockReader([](uint32_t& clock) {
        clock = 90000;
        return true;
    });
    pipeline.renderer.setWait([&waits](unsigned ms) {
        waits.push_back(ms);
        return false;
    });
}

class RecordingWss : public AnyWSSUpdater {
public:
    bool setWSSMode(const URect& subtitles) override {
        views.push_back(subtitles);
        return true;
    }
    std::vector<URect> views;
};

TEST(SubtitleTiming, APageWaitsForItsPtsAndTimesOutFromItsDisplay) {
    SubtitlePlane plane(osdplanes::ARGB8888, 720, 576);
    Pipeline pipeline(1, 1);
    std::vector<unsigned> waits;
    clockAtOneSecond(pipeline, waits);
    pipeline.renderer.show(plane.proxy.get());
    pipeline.now = 10000;
    pipeline.feed(W::pes(timedPage(5, 1, 0), 90000 * 3));
    ASSERT_EQ((std::vector<unsigned>{1990}), waits);
    EXPECT_EQ(0xFFFFFFFFu, plane.pixel(100, 100));
    // The time-out counts from the display, 1.99 s after receipt; about 5.3 s of it.
    uint32_t shown = 10000 + 1990;
    EXPECT_FALSE(pipeline.renderer.checkTimeOut(shown + 5299));
    EXPECT_EQ(0xFFFFFFFFu, plane.pixel(100, 100));
    EXPECT_TRUE(pipeline.renderer.checkTimeOut(shown + 5300));
    EXPECT_EQ(0u, plane.pixel(100, 100)) << "the page is erased";
    EXPECT_FALSE(pipeline.renderer.acquired());
    EXPECT_FALSE(pipeline.renderer.checkTimeOut(shown + 60000)) << "nothing left to time out";
}

TEST(SubtitleTiming, APtsTooFarAheadIsDrawnAtOnce) {
    Pipeline pipeline(1, 1);
    std::vector<unsigned> waits;
    clockAtOneSecond(pipeline, waits);
    pipeline.feed(W::pes(timedPage(5, 1, 0), 90000 + 90 * 31000));
    EXPECT_EQ(1u, pipeline.drawnPts.size());
    EXPECT_TRUE(waits.empty());
}

TEST(SubtitleTiming, AnEndWithoutAPageLetsThePageGoASecondLater) {
    Pipeline pipeline(1, 1);
    pipeline.now = 20000;
    pipeline.feed(W::pes(timedPage(60, 1, 0), 9000));
    pipeline.now = 23500;
    pipeline.feed(W::pes(W::endOfDisplaySet(1), 9000));
    EXPECT_EQ(4u, pipeline.renderer.displaySet().latestPageTimeOut()) << "(3500 / 1000) + 1 seconds";
    EXPECT_FALSE(pipeline.renderer.checkTimeOut(20000 + 4299));
    EXPECT_TRUE(pipeline.renderer.checkTimeOut(20000 + 4300));
}

TEST(SubtitleTiming, APendingPageWithALongTimeOutGoesAfterSixSeconds) {
    Pipeline pipeline(1, 1);
    pipeline.now = 30000;
    // An epoch starts; its page waits for an end that does not come.
    pipeline.feed(pesWithoutEnd(W::pageComposition(1, 20, 0, 1, {})));
    EXPECT_TRUE(pipeline.renderer.acquired());
    EXPECT_FALSE(pipeline.renderer.checkTimeOut(30000 + 6300));
    EXPECT_TRUE(pipeline.renderer.checkTimeOut(30000 + 6301));
}

TEST(SubtitleTiming, AnEpochPageWithTimeOutZeroTimesOutAtOnce) {
    Pipeline pipeline(1, 1);
    pipeline.now = 40000;
    pipeline.feed(pesWithoutEnd(W::pageComposition(1, 0, 0, 1, {})));
    EXPECT_TRUE(pipeline.renderer.checkTimeOut(40000));
}

TEST(SubtitleTiming, TheWssUpdaterHearsWhereSubtitlesAre) {
    SubtitlePlane plane(osdplanes::ARGB8888, 720, 576);
    RecordingWss wss;
    CircBuf ring;
    ring.init(65536);
    PESProc parser(&ring);
    DVBRenderer renderer(&wss, nullptr, ring);
    parser.language(1, 1);
    renderer.show(plane.proxy.get());
    Bytes pes = W::pes(timedPage(5, 1, 0), 9000);
    parser.addData(pes.data(), int(pes.size()));
    bool sent = false;
    while (parser.segmentAvailable()) {
        std::unique_ptr<SubtitleSegmentMessage> m(parser.segmentMessage());
        unsigned result = renderer.takeSegment(sent ? DVBRenderer::SEGMENT : DVBRenderer::FIRST_SEGMENT, *m, 9000, 1000);
        sent = true;
        if (result != DisplaySet::NOTHING) renderer.stateChange(result, 1000);
    }
    ASSERT_FALSE(wss.views.empty());
    EXPECT_EQ(URect(UPoint(100, 100), USize(8, 2)), wss.views.back());
    renderer.hide();
    EXPECT_TRUE(wss.views.back().IsEmpty());
    EXPECT_EQ(0u, plane.pixel(100, 100)) << "a hide clears the plane";
}

}  // namespace renderertimingtest
