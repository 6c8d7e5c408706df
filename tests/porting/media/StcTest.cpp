// The system time clock module: setting and clearing the PCR PID, the clear postponed while a
// decoder runs, the clock read through the video decoder, and the chip's clock following the
// stream's PCR.
#include "tests/porting/media/MediaTestSupport.h"

#include "platform/chip/StcChannel.h"
#include "tests/support/PesPacketizer.h"

namespace stctest {

namespace {

using namespace mediatest;

class StcTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(streamsFolder().empty()); }

    ZAZ_StcState state() {
        ZAZ_StcState s;
        zaz_stc_state(&s);
        return s;
    }

    MediaLayer m_layer;
};

TEST_F(StcTest, OpeningTwiceGivesTheSameRecordWithoutASecondChipChannel) {
    ZAZ_StcHandle first = ZAZ_StcOpen(0);
    unsigned opened = ChipPlatform::instance().counters().stcChannelsOpened;
    EXPECT_EQ(first, ZAZ_StcOpen(0));
    EXPECT_EQ(first, ZAZ_StcOpen(1));  // every index is record 0
    EXPECT_EQ(opened, ChipPlatform::instance().counters().stcChannelsOpened);
    EXPECT_EQ(zaz_StcGetChannel(), zaz_StcGetChannel());
    EXPECT_EQ(0u, zaz_StcGetChannel()->index());
}

TEST_F(StcTest, PidsAreCheckedAndANewPidNeedsAClearFirst) {
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    struct Case {
        uint32_t pid;
        int result;
    };
    // 0 and 0x2000 have their low 13 bits 0; 0x1FFF is no PCR PID, already in force.
    const Case cases[] = {{0x0000, 0}, {0x2000, 0}, {0x1FFF, 1}};
    for (const Case& c : cases) EXPECT_EQ(c.result, ZAZ_StcSetPcrPid(stc, c.pid)) << c.pid;
    EXPECT_FALSE(state().active);

    EXPECT_EQ(1, ZAZ_StcSetPcrPid(stc, 0x100));
    EXPECT_TRUE(state().active);
    EXPECT_EQ(zaz_StcGetChannel()->status().valid, false);  // no PCR arrived yet
    EXPECT_NE(nullptr, zaz_StcGetPidChannel());
    EXPECT_EQ(0, ZAZ_StcSetPcrPid(stc, 0x200));  // another PID while one is active
    EXPECT_EQ(0x100u, state().pcrPid);
    EXPECT_EQ(1, ZAZ_StcClearPcrPid(stc));
    EXPECT_FALSE(state().active);
    EXPECT_EQ(nullptr, zaz_StcGetPidChannel());
    EXPECT_EQ(1, ZAZ_StcSetPcrPid(stc, 0x200));
}

TEST_F(StcTest, SettingThePidInForceFromTheSameSourceLeavesTheChipAlone) {
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, 0x100));
    uint64_t writes = zaz_StcGetChannel()->status().settingsWrites;
    unsigned channels = Demux::instance().openPidChannelCount();
    EXPECT_EQ(1, ZAZ_StcSetPcrPid(stc, 0x100));
    EXPECT_EQ(writes, zaz_StcGetChannel()->status().settingsWrites);
    EXPECT_EQ(channels, Demux::instance().openPidChannelCount());
    // From another source it is a new setting, refused while the old one is active.
    ZAZ_StcSelectSource(stc, 1);
    EXPECT_EQ(0, ZAZ_StcSetPcrPid(stc, 0x100));
}

TEST_F(StcTest, AClearWhileDecodersRunIsPostponedToTheNextSet) {
    TestStream stream("mpeg2-4x3-mp2-stereo");
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, stream.videoPid));
    ASSERT_EQ(1, ZAZ_VideoStart(MediaLayer::video(), stream.videoPid, 2));
    EXPECT_EQ(1, ZAZ_StcClearPcrPid(stc));
    EXPECT_TRUE(state().active);
    EXPECT_TRUE(state().clearPostponed);
    ZAZ_VideoStop(MediaLayer::video());
    // The next set runs the clear first, then takes the new PID.
    EXPECT_EQ(1, ZAZ_StcSetPcrPid(stc, stream.audioPid));
    EXPECT_FALSE(state().clearPostponed);
    EXPECT_TRUE(state().active);
    EXPECT_EQ(stream.audioPid, state().pcrPid);
}

TEST_F(StcTest, TheClockIsTwiceTheVideoPtsOnceAPcrPidIsSet) {
    ManualClock clock;
    TestStream stream("mpeg2-4x3-mp2-stereo");
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    zidad_uint64s value = {7, 7};
    EXPECT_EQ(0, ZAZ_StcGetClock(stc, &value));
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, stream.videoPid));
    ASSERT_EQ(1, ZAZ_VideoStart(MediaLayer::video(), stream.videoPid, 2));
    deliver(stream.packets);
    clock.advance(0);
    VideoDecoder::Status status;
    get_video_decode_handle()->getStatus(&status);
    ASSERT_TRUE(status.ptsValid);
    ASSERT_EQ(1, ZAZ_StcGetClock(stc, &value));
    EXPECT_EQ(0u, value.high);
    EXPECT_EQ(static_cast<uint32_t>(status.pts) << 1, value.low);
}

// The chip's clock follows the stream's PCR: at each PCR of the stream it stands at that PCR.
TEST_F(StcTest, TheChipClockFollowsTheStreamsPcr) {
    ManualClock clock;
    TestStream stream("h264-sar64x45-aac-stereo");
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, stream.videoPid));
    StcChannel::Settings settings;
    zaz_StcGetChannel()->getSettings(&settings);
    EXPECT_EQ(StcChannel::MODE_PCR, settings.mode);
    EXPECT_TRUE(settings.autoConfigTimebase);
    unsigned pcrs = 0;
    for (size_t i = 0; i < stream.packets.size(); i += 188) {
        const uint8_t* p = &stream.packets[i];
        deliver(Bytes(p, p + 188));
        uint64_t pcr = 0;
        if (pidOf(p) != stream.videoPid || !PesAssembler::readPcr(p, &pcr, nullptr)) continue;
        uint64_t stcValue = 0;
        ASSERT_TRUE(zaz_StcGetChannel()->value(&stcValue));
        EXPECT_EQ(pcr / 300, stcValue);
        ++pcrs;
        clock.advance(900);  // between PCRs the clock runs on by itself
        ASSERT_TRUE(zaz_StcGetChannel()->value(&stcValue));
        EXPECT_EQ(pcr / 300 + 900, stcValue);
    }
    EXPECT_GT(pcrs, 20u);
    // Cleared, it runs free without a PCR channel.
    ASSERT_EQ(1, ZAZ_StcClearPcrPid(stc));
    zaz_StcGetChannel()->getSettings(&settings);
    EXPECT_EQ(StcChannel::MODE_AUTO, settings.mode);
    EXPECT_EQ(nullptr, settings.pcrPidChannel);
}

}  // namespace

}  // namespace stctest
