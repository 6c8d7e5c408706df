// The shared chip handles and the power mode: the accessors give each object (opened on the first
// request where the chip opens on request), null beyond the chip's objects; in standby the
// decoders' starts only mark them stopped.
#include "tests/porting/media/MediaTestSupport.h"

#include "porting/media/zaz_section_filter.h"

namespace globalhandlestest {

namespace {

using namespace mediatest;

TEST(GlobalHandlesTest, EachAccessorGivesItsObject) {
    EXPECT_NE(nullptr, get_display_handle(0));
    EXPECT_NE(nullptr, get_display_handle(1));
    EXPECT_EQ(nullptr, get_display_handle(2));
    EXPECT_EQ(get_display_handle(0)->window(0), get_window_handle(0));
    EXPECT_EQ(get_display_handle(1)->window(0), get_window_handle(1));
    EXPECT_EQ(nullptr, get_window_handle(2));
    EXPECT_NE(nullptr, get_video_decode_handle());
    EXPECT_EQ(get_video_decode_handle(), get_video_decode_handle());
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_NE(nullptr, get_audio_decode_handle(i));
        EXPECT_EQ(i, get_audio_decode_handle(i)->index());
        EXPECT_NE(nullptr, get_playpump_handle(i));
        EXPECT_EQ(get_playpump_handle(i), get_playpump_handle(i));
        EXPECT_EQ(i, get_playpump_handle(i)->index());
    }
    EXPECT_EQ(nullptr, get_audio_decode_handle(3));
    EXPECT_EQ(nullptr, get_playpump_handle(3));
    EXPECT_NE(nullptr, get_audio_mixer_handle(0));
    EXPECT_NE(nullptr, get_audio_mixer_handle(1));
    EXPECT_EQ(nullptr, get_audio_mixer_handle(2));
    EXPECT_NE(nullptr, get_playback_handle());
    EXPECT_EQ(ChipPlatform::instance().graphics2D(), get_graphics2d_handle());
    close_ac3_encode_handle();
}

TEST(GlobalHandlesTest, InStandbyStartsOnlyMarkTheDecodersStopped) {
    ASSERT_FALSE(streamsFolder().empty());
    MediaLayer layer;
    EXPECT_EQ(1, ZAZ_GetPowerMode());
    TestStream stream("mpeg2-4x3-mp2-stereo");
    zaz_set_power_mode(0);
    EXPECT_EQ(1, ZAZ_VideoStart(MediaLayer::video(), stream.videoPid, 2));
    EXPECT_FALSE(get_video_decode_handle()->isStarted());
    EXPECT_EQ(ZAZ_VIDEO_STATE_STOPPED, MediaLayer::video()->state);
    EXPECT_EQ(1, ZAZ_AudioStart(MediaLayer::audio(0), stream.audioPid, nullptr, nullptr, ZAZ_AUDIO_MPEG));
    EXPECT_FALSE(get_audio_decode_handle(0)->isStarted());
    EXPECT_EQ(1, ZAZ_VideoHide(MediaLayer::video()));
    EXPECT_EQ(0u, Demux::instance().openPidChannelCount());
    zaz_set_power_mode(1);
    EXPECT_EQ(1, ZAZ_VideoStart(MediaLayer::video(), stream.videoPid, 2));
    EXPECT_TRUE(get_video_decode_handle()->isStarted());
    // The shared video PID record answers for live inputs and the file player only.
    ASSERT_NE(nullptr, ZAZ_Video_GetPidChannel());
    EXPECT_EQ(stream.videoPid, ZAZ_Video_GetPidChannel()->pid);
    ASSERT_NE(nullptr, ZAZ_Video_GetPidChannel()->channel);
    EXPECT_EQ(ZAZ_Video_GetPidChannel()->channel->index(), ZAZ_GetPidChannel(static_cast<uint16_t>(stream.videoPid)));
    ZAZ_VideoSelectSource(MediaLayer::video(), ZAZ_SOURCE_RECORDING_PLAYBACK);
    EXPECT_EQ(nullptr, ZAZ_Video_GetPidChannel());
}

}  // namespace

}  // namespace globalhandlestest
