// The reference clock (pause, trick speeds, backward play) and the trick-play judge of a data
// path. The system clock is moved forward with its test offset, so that a second passes at once.
#include "media/framework/AnyDecoderRunner.h"
#include "media/framework/ReferenceClockManager.h"
#include "media/framework/SrtParser.h"
#include "media/framework/TempAllocator.h"
#include "media/framework/TextSubtitlePacket.h"
#include "media/framework/TrickModeHelper.h"
#include "tests/media/framework/FrameworkTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace Media;

namespace {

class HeldClock : public ::testing::Test {
protected:
    void TearDown() override { ZIDAD_TimeSetTestOffset(0); }
    // Moves the system's millisecond clock forward by ms at once.
    void advance(uint32_t ms) {
        m_offset += ms;
        ZIDAD_TimeSetTestOffset(m_offset);
    }
    // Real milliseconds since the test began, the jumps left out: how far the clock may have run
    // by itself between two readings, however slowly the test is scheduled.
    uint32_t real() { return ZIDAD_TimeSubtract(ZIDAD_Time(), m_begin) - m_offset; }
    // The value read lies in [low, low + ran] with ran the real time from `since` to now.
    void expectRanFrom(uint32_t low, uint32_t value, uint32_t since, uint32_t factor = 1) {
        EXPECT_GE(value, low);
        EXPECT_LE(value, low + factor * (real() - since));
    }
    uint32_t m_offset = 0;
    uint32_t m_begin = ZIDAD_Time();
};

TEST_F(HeldClock, PauseHoldsTheReferenceTimeAndResumeRunsOnFromIt) {
    ReferenceClockManager clock;
    ASSERT_TRUE(clock.initialise());
    uint32_t started = real();
    clock.start(5000);
    advance(1000);
    clock.setSpeed(0);
    uint32_t paused = clock.getReferenceTime();
    expectRanFrom(6000, paused, started);
    advance(3000);
    EXPECT_EQ(paused, clock.getReferenceTime());
    EXPECT_EQ(0, clock.calculateDiff(paused + 1000));
    uint32_t resumed = real();
    clock.setSpeed(1000);
    expectRanFrom(paused, clock.getReferenceTime(), resumed);
    advance(1000);
    expectRanFrom(paused + 1000, clock.getReferenceTime(), resumed);
}

TEST_F(HeldClock, DoubleSpeedFromTenSecondsReadsTwelveOneSecondLater) {
    ReferenceClockManager clock;
    ASSERT_TRUE(clock.initialise());
    uint32_t started = real();
    clock.start(10000);
    clock.setSpeed(2000);
    EXPECT_EQ(2000, clock.getSpeed());
    advance(1000);
    expectRanFrom(12000, clock.getReferenceTime(), started, 2);
    // 1000 ms of real time to 14000, less what passed by itself.
    int32_t diff = clock.calculateDiff(14000);
    EXPECT_LE(diff, 1000);
    EXPECT_GE(static_cast<int64_t>(diff), 1000 - static_cast<int64_t>(real() - started));
}

TEST_F(HeldClock, BackwardPlayStopsAtZero) {
    ReferenceClockManager clock;
    ASSERT_TRUE(clock.initialise());
    uint32_t started = real();
    clock.start(1000);
    clock.setSpeed(-2000);
    advance(400);
    // Backwards from where the speed changed: 200, moved by the real time that passed by itself
    // (forwards before the change, twice as fast backwards after it).
    uint32_t back = clock.getReferenceTime();
    int64_t ran = real() - started;
    EXPECT_LE(static_cast<int64_t>(back), 200 + ran);
    EXPECT_GE(static_cast<int64_t>(back), 200 - 2 * ran);
    advance(2000);
    EXPECT_EQ(0u, clock.getReferenceTime());
}

TEST_F(HeldClock, AnExternalClockLeadsAtNormalSpeed) {
    class FixedClock : public AnyClock {
    public:
        void start(uint32_t ms) override { time = ms; }
        void stop() override { stopped = true; }
        bool getTime(uint32_t& ms) override {
            ms = time;
            return true;
        }
        uint32_t time = 0;
        bool stopped = false;
    } external;
    ReferenceClockManager clock;
    ASSERT_TRUE(clock.initialise());
    uint32_t started = real();
    clock.start(3000);
    clock.setExternalClock(&external);
    // Switched without a jump: the external clock was started at the reference time.
    expectRanFrom(3000, external.time, started);
    external.time = 7777;
    EXPECT_EQ(7777u, clock.getReferenceTime());
    clock.stop();
    EXPECT_FALSE(external.stopped);
}

class VideoRunnerStandIn : public AnyDecoderRunner {
public:
    bool init(AnyDecoder*, AnyRenderer*, AnyDecoderRunnerObserver*, int) override { return true; }
    int queueRawPacket(AnyRawPacket*) override { return QUEUED; }
    void setTimeCorrection(int32_t) override {}
    uint32_t getOriginalTimeFromCorrected(uint32_t ms) override { return ms; }
    bool flush() override {
        ++flushes;
        return true;
    }
    void unlock() override {}
    bool pause(bool) override { return true; }
    void noMoreData() override {}
    int64_t nextPacketPosition() override { return -1; }
    int64_t lastPacketPosition() override { return -1; }
    int64_t lastPacketPositionNonBlocking() override { return -1; }
    int flushes = 0;
};

AnyRawPacket* timed(TempAllocator& arena, uint32_t ms) {
    return TextSubtitlePacket::make<SrtPacket>(&arena, reinterpret_cast<const uint8_t*>("x"), 1, ms, ms + 1);
}

TEST(TrickModeHelperTest, AtFourTimesSpeedAPacketPassesOnlyMoreThan800msBeyondTheLastPassed) {
    frameworktest::MemorySource source("1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n");
    SrtParser prototype;
    AnyParser* parser = prototype.clone(&source);
    ASSERT_NE(nullptr, parser);
    TrickModeHelper trick(parser, &source);
    VideoRunnerStandIn video;
    trick.setVideoDecoderRunner(&video);
    ASSERT_TRUE(trick.setSpeed(4000, PATH_PARSING));
    EXPECT_TRUE(trick.isInTrickMode());
    TempAllocator arena;
    ASSERT_TRUE(arena.init(4096));
    struct Case {
        uint32_t time;
        bool passes;
    };
    const Case cases[] = {{10000, true}, {10500, false}, {10800, false}, {10801, true}, {11000, false}, {11602, true}};
    for (const Case& c : cases) {
        AnyRawPacket* packet = timed(arena, c.time);
        EXPECT_EQ(c.passes, trick.isPacketRequired(packet)) << c.time;
        deleteRawPacket(packet);
    }
    delete parser;
}

TEST(TrickModeHelperTest, TrickSpeedsNeedAVideoRunnerButPauseAndResumeDoNot) {
    frameworktest::MemorySource source("1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n");
    SrtParser prototype;
    AnyParser* parser = prototype.clone(&source);
    TrickModeHelper trick(parser, &source);
    EXPECT_FALSE(trick.canSetSpeed(2000, PATH_PARSING));
    EXPECT_FALSE(trick.setSpeed(2000, PATH_PARSING));
    EXPECT_EQ(1000, trick.getSpeed());
    EXPECT_TRUE(trick.setSpeed(0, PATH_PARSING));
    EXPECT_TRUE(trick.setSpeed(1000, PATH_DISCOVERY));
    EXPECT_TRUE(trick.canSetPosition(PATH_IDLE));
    EXPECT_FALSE(trick.canSetPosition(PATH_DISCOVERY));
    delete parser;
}

TEST(TrickModeHelperTest, RemovingTheVideoSelectionDuringTrickPlayReturnsToNormalSpeed) {
    frameworktest::MemorySource source("1\r\n00:00:01,000 --> 00:00:02,000\r\nx\r\n\r\n");
    SrtParser prototype;
    AnyParser* parser = prototype.clone(&source);
    TrickModeHelper trick(parser, &source);
    VideoRunnerStandIn video;
    trick.setVideoDecoderRunner(&video);
    ASSERT_TRUE(trick.setSpeed(-4000, PATH_IDLE));
    EXPECT_FALSE(trick.canSetIndex(STREAM_AUDIO, 1, PATH_PARSING));
    EXPECT_TRUE(trick.canSetIndex(STREAM_AUDIO, -1, PATH_STOPPED));
    trick.notifyIndexSet(STREAM_VIDEO, -1);
    EXPECT_EQ(1000, trick.getSpeed());
    EXPECT_FALSE(trick.isInTrickMode());
    delete parser;
}

}  // namespace
