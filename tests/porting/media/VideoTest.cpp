// The video module over the simulated chip: events of a start, the picture held by a stop, hiding
// and the empty window, the decoder monitor, window rectangles, AFD, and failed starts.
#include "tests/porting/media/MediaTestSupport.h"

#include "platform/chip/AvDecoder.h"
#include "platform/chip/ChipResult.h"
#include "tests/support/PesPacketizer.h"

#include <cstring>

namespace videotest {

namespace {

using namespace mediatest;

class VideoTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(streamsFolder().empty()); }

    // Starts the stream's video against the PCR of its video PID and feeds it all; the clock then
    // runs two seconds on so that every complete picture is presented.
    void startAndPlay(const TestStream& stream) {
        ZAZ_StcHandle stc = ZAZ_StcOpen(0);
        ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, stream.videoPid));
        ASSERT_EQ(1, ZAZ_VideoStart(video(), stream.videoPid, stream.videoType()));
        deliver(stream.packets);
        m_clock.advance(2 * 90000);
    }
    static ZAZ_VideoHandle video() { return MediaLayer::video(); }
    static VideoDecoder::Status chipStatus() {
        VideoDecoder::Status status;
        get_video_decode_handle()->getStatus(&status);
        return status;
    }
    static bool visible(unsigned window) {
        VideoWindow::Settings settings;
        get_window_handle(window)->getSettings(&settings);
        return settings.visible;
    }

    MediaLayer m_layer;
    ManualClock m_clock;
};

// Stream type 4 starts the chip's HEVC decoder (never the MPEG-2 one): the pictures of an HEVC
// stream made by ffmpeg are decoded at their size. Skipped where ffmpeg has no HEVC encoder or
// libavcodec no decoder.
TEST_F(VideoTest, StreamType4DecodesHevc) {
    const Bytes packets = packetsOf(readFile(avStreamsFolder() + "/hevc-hd-aac.ts"));
    if (packets.empty() || !AvDecoder::hasVideoCodec(VIDEO_CODEC_HEVC)) GTEST_SKIP() << "no HEVC encoder or decoder here";
    const unsigned pid = 0x101;  // tools/make-av-test-streams.sh
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(ZAZ_StcOpen(0), pid));
    ASSERT_EQ(1, ZAZ_VideoStart(video(), pid, 4));
    deliver(packets);
    m_clock.advance(2 * 90000);
    const VideoDecoder::Status status = chipStatus();
    EXPECT_EQ(unsigned(VIDEO_CODEC_HEVC), status.source.codec);
    EXPECT_FALSE(status.undecodable);
    EXPECT_GT(status.picturesDecoded, 10u);
    EXPECT_EQ(0u, status.decodeErrors);
    EXPECT_EQ(1920u, ZAZ_DecodeWidth(video()));
    EXPECT_EQ(1080u, ZAZ_DecodeHeight(video()));
    EXPECT_EQ(1, ZAZ_IsVideoDecodingPresent(video()));
}

TEST_F(VideoTest, AStartReportsTheFirstPictureOnceAndARepeatedStartNothing) {
    TestStream stream("mpeg2-4x3-mp2-stereo");
    startAndPlay(stream);
    EXPECT_EQ(ZAZ_VIDEO_STATE_DECODING, video()->state);
    EXPECT_EQ(1u, EventLog::instance().count(0, ZAZ_VIDEO_DECODING_STARTED));
    EXPECT_GE(EventLog::instance().count(0, ZAZ_VIDEO_FORMAT_CHANGED), 1u);
    EXPECT_GT(chipStatus().picturesDecoded, 10u);
    EXPECT_EQ(720u, ZAZ_DecodeWidth(video()));
    EXPECT_EQ(576u, ZAZ_DecodeHeight(video()));
    EXPECT_EQ(1, ZAZ_VideoIsProgressive(video()));
    EXPECT_EQ(1, ZAZ_IsVideoDecodingPresent(video()));

    EXPECT_EQ(1, ZAZ_VideoStart(video(), stream.videoPid, stream.videoType()));
    deliver(stream.packets);
    m_clock.advance(2 * 90000);
    EXPECT_EQ(1u, EventLog::instance().count(0, ZAZ_VIDEO_DECODING_STARTED));
    EXPECT_EQ(ZAZ_VIDEO_STATE_DECODING, video()->state);
}

TEST_F(VideoTest, AStopWithoutHideReasonHoldsThePictureUntilAHide) {
    TestStream stream("h264-sar64x45-aac-stereo");
    startAndPlay(stream);
    ASSERT_EQ(1, ZAZ_VideoStop(video()));
    EXPECT_EQ(ZAZ_VIDEO_STATE_STOPPED, video()->state);
    EXPECT_TRUE(video()->heldPicture);
    VideoDecoder::Status status = chipStatus();
    EXPECT_FALSE(status.started);
    EXPECT_TRUE(status.pictureOnDisplay);
    EXPECT_EQ(720u, ZAZ_DecodeWidth(video()));
    EXPECT_TRUE(visible(0));

    ASSERT_EQ(1, ZAZ_VideoHide(video()));
    EXPECT_FALSE(video()->heldPicture);
    EXPECT_FALSE(visible(0));
    EXPECT_FALSE(visible(1));
    EXPECT_EQ(ZAZ_VIDEO_HIDDEN_BY_CALLER, video()->hideReasons);

    // Stopped while hidden, the decoder mutes: nothing is held.
    startAndPlay(stream);
    ASSERT_EQ(1, ZAZ_VideoStop(video()));
    EXPECT_FALSE(video()->heldPicture);
    EXPECT_FALSE(chipStatus().pictureOnDisplay);
    ASSERT_EQ(1, ZAZ_VideoShow(video()));
    EXPECT_TRUE(visible(0));
    EXPECT_TRUE(visible(1));
    EXPECT_EQ(0u, video()->hideReasons);
}

TEST_F(VideoTest, AnEmptyWindowHidesUntilANonEmptyOneWithNoOtherReason) {
    ZAZ_VideoRect input = {0, 0, 720, 576};
    ZAZ_VideoRect empty = {100, 100, 0, 300};
    ZAZ_VideoRect full = {0, 0, 1920, 1080};
    EXPECT_EQ(1, ZAZ_VideoPosition(video(), &input, &empty));
    EXPECT_EQ(ZAZ_VIDEO_HIDDEN_BY_EMPTY_WINDOW, video()->hideReasons);
    EXPECT_FALSE(visible(0));
    EXPECT_EQ(1, ZAZ_VideoPosition(video(), &input, &full));
    EXPECT_EQ(0u, video()->hideReasons);
    EXPECT_TRUE(visible(0));
    EXPECT_TRUE(visible(1));

    // With another reason the window stays hidden.
    EXPECT_EQ(1, ZAZ_VideoPosition(video(), &input, &empty));
    EXPECT_EQ(1, ZAZ_VideoHide(video()));
    EXPECT_EQ(1, ZAZ_VideoPosition(video(), &input, &full));
    EXPECT_EQ(ZAZ_VIDEO_HIDDEN_BY_CALLER, video()->hideReasons);
    EXPECT_FALSE(visible(0));
    // Only the video record is positioned.
    EXPECT_EQ(0, ZAZ_VideoPosition(nullptr, &input, &full));
}

// The monitor: 9 when pictures flow, 10 after three polls without a new picture, 9 again when
// they return; silent for the playback and file-player inputs.
TEST_F(VideoTest, TheMonitorReportsStoppedAndRestartedDecoding) {
    TestStream stream("mpeg2-16x9-mp2-mono");
    ZAZ_StcHandle stc = ZAZ_StcOpen(0);
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, stream.videoPid));
    ASSERT_EQ(1, ZAZ_VideoStart(video(), stream.videoPid, 2));
    size_t half = stream.packets.size() / 188 / 2;
    deliver(stream.head(half));
    m_clock.advance(90000);
    zaz_video_monitor_poll();
    EXPECT_EQ(std::vector<uint32_t>({ZAZ_VIDEO_DECODING_STARTED, ZAZ_VIDEO_FORMAT_CHANGED, ZAZ_VIDEO_DECODING_RESTARTED}),
              EventLog::instance().of(0));
    EventLog::instance().clear();
    // The stream stops: the pictures it holds pass, then nothing changes for three polls.
    m_clock.advance(2 * 90000);
    zaz_video_monitor_poll();
    for (unsigned poll = video()->unchangedPolls + 1; poll <= 3; ++poll) {
        EXPECT_EQ(0u, EventLog::instance().count(0, ZAZ_VIDEO_DECODING_STOPPED)) << poll;
        zaz_video_monitor_poll();
    }
    EXPECT_EQ(std::vector<uint32_t>({ZAZ_VIDEO_DECODING_STOPPED}), EventLog::instance().of(0));
    zaz_video_monitor_poll();
    EXPECT_EQ(1u, EventLog::instance().count(0, ZAZ_VIDEO_DECODING_STOPPED));
    // Pictures return.
    deliver(Bytes(stream.packets.begin() + static_cast<std::ptrdiff_t>(half * 188), stream.packets.end()));
    m_clock.advance(2 * 90000);
    zaz_video_monitor_poll();
    EXPECT_EQ(std::vector<uint32_t>({ZAZ_VIDEO_DECODING_STOPPED, ZAZ_VIDEO_DECODING_RESTARTED}), EventLog::instance().of(0));
}

TEST_F(VideoTest, TheMonitorIsSilentForPlaybackInputs) {
    TestStream stream("mpeg2-16x9-mp2-mono");
    for (ZAZ_DeviceSource source : {ZAZ_SOURCE_RECORDING_PLAYBACK, ZAZ_SOURCE_TS_FILE_PLAYER}) {
        SCOPED_TRACE(source);
        MediaLayer::reset();
        ZAZ_StcHandle stc = ZAZ_StcOpen(0);
        ZAZ_StcSelectSource(stc, source);
        ZAZ_VideoSelectSource(video(), source);
        ASSERT_EQ(1, ZAZ_StcSetPcrPid(stc, stream.videoPid));
        ASSERT_EQ(1, ZAZ_VideoStart(video(), stream.videoPid, 2));
        DemuxInput* input = Demux::instance().playback(source == ZAZ_SOURCE_TS_FILE_PLAYER ? ZAZ_PLAYBACK_INPUT_TS_PLAYER
                                                                                              : ZAZ_PLAYBACK_INPUT_RECORDING);
        input->deliverPackets(stream.packets.data(), static_cast<unsigned>(stream.packets.size() / 188));
        m_clock.advance(2 * 90000);
        ASSERT_GT(chipStatus().picturesDecoded, 0u);
        for (int poll = 0; poll < 5; ++poll) zaz_video_monitor_poll();
        EXPECT_EQ(0u, EventLog::instance().count(0, ZAZ_VIDEO_DECODING_RESTARTED));
        EXPECT_EQ(0u, EventLog::instance().count(0, ZAZ_VIDEO_DECODING_STOPPED));
    }
    // The media player's input is left to the media player.
    MediaLayer::reset();
    ZAZ_VideoSelectSource(video(), ZAZ_SOURCE_MEDIA_PLAYER);
    EXPECT_EQ(1, ZAZ_VideoStart(video(), stream.videoPid, 2));
    EXPECT_FALSE(get_video_decode_handle()->isStarted());
}

// Window rectangles: the 1920 x 1080 output space scaled to the display's format, each value
// rounded to the nearest with halves away from zero; on display 0, x less one from 3 up in formats
// 27 and 31, and the width truncated in format 35.
TEST_F(VideoTest, WindowRectanglesFollowTheDisplayFormat) {
    struct Case {
        const char* what;
        unsigned format0;
        ZAZ_VideoRect output;
        VideoRect display0;
        VideoRect display1;  // PAL, 720 x 576
    };
    const Case cases[] = {
        {"full screen 1080i", 27, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}, {0, 0, 720, 576}},
        {"quarter at 1080i: x less one", 27, {960, 540, 960, 540}, {959, 540, 960, 540}, {360, 288, 360, 288}},
        {"x of 2 stays at 1080i", 27, {2, 0, 960, 540}, {2, 0, 960, 540}, {1, 0, 360, 288}},
        // 720p: 1280/1920 = 2/3: 100 -> 66.67 -> 67 less one; 3 -> 2 stays (below 3); width 101 -> 67.33 -> 67.
        {"720p rounds then takes one from x", 31, {100, 0, 101, 1080}, {66, 0, 67, 720}, {38, 0, 38, 576}},
        {"720p: x below 3 after scaling stays", 31, {3, 0, 1920, 1080}, {2, 0, 1280, 720}, {1, 0, 720, 576}},
        // PAL: 720 / 1920 = 3/8: -4 -> -1.5 -> -2 and 4 -> 1.5 -> 2.
        {"halves go away from zero", 27, {-4, 4, 4, 1080}, {-4, 4, 4, 1080}, {-2, 2, 2, 576}},
        {"720p 25 Hz truncates the width", 35, {0, 0, 101, 1080}, {0, 0, 67, 720}, {0, 0, 38, 576}},
        {"720p 25 Hz truncation below a half", 35, {0, 0, 100, 1080}, {0, 0, 66, 720}, {0, 0, 38, 576}},
        {"negative x rounds away from zero", 27, {-3, 0, 1920, 1080}, {-3, 0, 1920, 1080}, {-1, 0, 720, 576}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Display::Settings settings;
        get_display_handle(0)->getSettings(&settings);
        settings.format = c.format0;
        ASSERT_EQ(0, get_display_handle(0)->setSettings(settings));
        ZAZ_VideoRect input = {8, 16, 704, 560};
        ASSERT_EQ(1, ZAZ_VideoPosition(video(), &input, &c.output));
        VideoWindow::Settings w0, w1;
        get_window_handle(0)->getSettings(&w0);
        get_window_handle(1)->getSettings(&w1);
        EXPECT_EQ(c.display0.x, w0.position.x);
        EXPECT_EQ(c.display0.y, w0.position.y);
        EXPECT_EQ(c.display0.width, w0.position.width);
        EXPECT_EQ(c.display0.height, w0.position.height);
        EXPECT_EQ(c.display1.x, w1.position.x);
        EXPECT_EQ(c.display1.width, w1.position.width);
        EXPECT_EQ(c.display1.height, w1.position.height);
        EXPECT_TRUE(w0.clipRect == (VideoRect{8, 16, 704, 560}));
        EXPECT_TRUE(w0.clipBase == (VideoRect{0, 0, 720, 576}));  // nothing decoded: 720 x 576
    }
}

// A failed decoder start sends event 2, closes the PID channel and prints the chip's own code.
TEST_F(VideoTest, AFailedStartReportsTheChipsCode) {
    TestStream stream("mpeg2-4x3-mp2-stereo");
    unsigned channels = Demux::instance().openPidChannelCount();
    get_video_decode_handle()->failNextStart(CHIP_ERROR_INJECTED);
    testing::internal::CaptureStdout();
    EXPECT_EQ(0, ZAZ_VideoStart(video(), stream.videoPid, 2));
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("NEXUS_VideoDecoder_Start failed, error code: 6\n")) << printed;
    EXPECT_EQ(std::vector<uint32_t>({ZAZ_VIDEO_DECODING_ERROR}), EventLog::instance().of(0));
    EXPECT_EQ(channels, Demux::instance().openPidChannelCount());
    EXPECT_EQ(nullptr, ZAZ_Video_GetPidChannel()->channel);
    // The same start again is tried anew.
    EXPECT_EQ(1, ZAZ_VideoStart(video(), stream.videoPid, 2));
    EXPECT_TRUE(get_video_decode_handle()->isStarted());
    // A PID no channel can be opened for.
    MediaLayer::reset();
    EXPECT_EQ(0, ZAZ_VideoStart(video(), 0x2000, 2));
    EXPECT_EQ(std::vector<uint32_t>({ZAZ_VIDEO_DECODING_ERROR}), EventLog::instance().of(0));
}

// AFD from the pictures' user data: event 1 when it changes, read until it is reset.
TEST_F(VideoTest, AfdFromUserDataIsReportedAndRead) {
    Bytes still = readFile(streamPath("still-1280x720.m2v"));
    ASSERT_FALSE(still.empty());
    // The user data goes before the first slice of the picture.
    size_t slice = 0;
    for (size_t i = 0; i + 3 < still.size(); ++i) {
        if (still[i] == 0 && still[i + 1] == 0 && still[i + 2] == 1 && still[i + 3] == 0x01) {
            slice = i;
            break;
        }
    }
    ASSERT_GT(slice, 0u);
    testsupport::PesPacketizer packetizer(0x120);
    Bytes packets;
    const unsigned afds[] = {9, 9, 10};
    for (unsigned k = 0; k < 3; ++k) {
        Bytes es(still.begin(), still.begin() + static_cast<std::ptrdiff_t>(slice));
        const uint8_t userData[] = {0, 0, 1, 0xB2, 'D', 'T', 'G', '1', 0x41, static_cast<uint8_t>(0xF0 | afds[k])};
        es.insert(es.end(), userData, userData + sizeof userData);
        es.insert(es.end(), still.begin() + static_cast<std::ptrdiff_t>(slice), still.end());
        Bytes pes = packetizer.packets(testsupport::PesPacketizer::pes(0xE0, es, true, 90000 + 3600 * k, false));
        packets.insert(packets.end(), pes.begin(), pes.end());
    }
    ASSERT_EQ(-1, ZAZ_DecodeAFD(video()));
    ASSERT_EQ(1, ZAZ_VideoStart(video(), 0x120, 2));
    deliver(packets);
    // The third PES is whole only when another starts, and its picture once a unit after it is
    // whole: two sequence end codes.
    deliver(packetizer.packets(testsupport::PesPacketizer::pes(0xE0, Bytes({0, 0, 1, 0xB7, 0, 0, 1, 0xB7}), false, 0)));
    ChipNotifier::instance().waitIdle();
    VideoDecoder::Status status = chipStatus();
    EXPECT_EQ(3u, status.picturesReceived) << status.headerErrors << " " << status.pes.pesPackets;
    EXPECT_EQ(10, ZAZ_DecodeAFD(video()));
    // The first AFD and the change to 10: two AFD events among the format events.
    EXPECT_EQ(3u, EventLog::instance().count(0, ZAZ_VIDEO_FORMAT_CHANGED));
    ZAZ_ResetAFD(video());
    EXPECT_EQ(-1, ZAZ_DecodeAFD(video()));
}

TEST(VideoConversionTest, FrameRateCodesInMillihertz) {
    const uint32_t expected[] = {0, 23976, 24000, 25000, 29970, 30000, 50000, 59940, 60000, 14985, 7493, 0, 0};
    for (unsigned code = 0; code < sizeof expected / sizeof expected[0]; ++code) {
        EXPECT_EQ(expected[code], zaz_ConvertFrequency(code)) << code;
    }
    // The chip's codes for those rates agree.
    for (unsigned code = 1; code <= 10; ++code) {
        EXPECT_EQ(code, videoFrameRateCode(zaz_ConvertFrequency(code) / 1000.0)) << code;
    }
}

TEST(VideoStreamTypeTest, SupportedTypesAndFixedAnswers) {
    EXPECT_FALSE(ZAZ_IsVideoStreamTypeSupported(0));
    for (uint32_t type = 1; type <= 3; ++type) EXPECT_TRUE(ZAZ_IsVideoStreamTypeSupported(type));
    // HEVC where libavcodec decodes it.
    EXPECT_EQ(AvDecoder::hasVideoCodec(VIDEO_CODEC_HEVC), ZAZ_IsVideoStreamTypeSupported(4));
    EXPECT_FALSE(ZAZ_IsVideoStreamTypeSupported(5));
    unsigned w = 0, h = 0;
    EXPECT_EQ(1, ZAZ_VideoGetFullScreenOutputResolution(&w, &h));
    EXPECT_EQ(1920u, w);
    EXPECT_EQ(1080u, h);
    EXPECT_EQ(0, ZAZ_VideoGetFullScreenOutputResolution(nullptr, &h));
    EXPECT_EQ(2u, ZAZ_VideoGetNumberOfVideoDevices());  // the main and the picture-in-picture decoder
}

}  // namespace

namespace {

using namespace mediatest;

int contentMode(unsigned window) {
    VideoWindow::Settings settings;
    get_window_handle(window)->getSettings(&settings);
    return settings.contentMode;
}

// Content modes by display format and zoom mode, the stacking order, the SD display's format by
// encoding bit, WSS, the AVI InfoFrame (written only when a field changes) and the deinterlacer.
TEST(VideoWindowSettingsTest, ModesFormatsWssAndInfoFrame) {
    ASSERT_FALSE(streamsFolder().empty());
    MediaLayer layer;
    ZAZ_VideoHandle video = MediaLayer::video();
    TestStream stream("mpeg2-16x9-mp2-mono");
    ASSERT_EQ(1, ZAZ_VideoStart(video, stream.videoPid, 2));
    deliver(stream.packets);
    ASSERT_EQ(unsigned(ZAZ_ASPECT_16X9), ZAZ_DecodeAspectRatio(video));
    const int formats[][2] = {{0, VideoWindow::CONTENT_FULL}, {1, VideoWindow::CONTENT_BOX}, {2, VideoWindow::CONTENT_ZOOM},
                              {3, VideoWindow::CONTENT_BOX},  {4, VideoWindow::CONTENT_ZOOM}, {7, VideoWindow::CONTENT_BOX}};
    for (const auto& f : formats) {
        EXPECT_EQ(1, ZAZ_VideoSetDisplayFormat(video, static_cast<uint32_t>(f[0])));
        EXPECT_EQ(f[1], contentMode(0)) << f[0];
        EXPECT_EQ(f[1], contentMode(1)) << f[0];
        EXPECT_EQ(f[1], video->contentMode) << f[0];
    }
    const int zooms[][2] = {{4, VideoWindow::CONTENT_ZOOM},      {7, VideoWindow::CONTENT_FULL_NON_LINEAR},
                            {8, VideoWindow::CONTENT_PAN_SCAN},  {9, VideoWindow::CONTENT_FULL},
                            {3, VideoWindow::CONTENT_BOX},       {0, VideoWindow::CONTENT_BOX}};
    for (const auto& z : zooms) {
        uint32_t mode = static_cast<uint32_t>(z[0]);
        EXPECT_EQ(1, ZAZ_VideoZoomModeOverride(video, &mode));
        EXPECT_EQ(z[1], contentMode(0)) << z[0];
    }
    EXPECT_EQ(1, ZAZ_VideoZoomModeOverride(video, nullptr));
    EXPECT_EQ(1, ZAZ_VideoSetNonLinearScaling(video, 0));
    EXPECT_EQ(VideoWindow::CONTENT_FULL, contentMode(1));
    EXPECT_EQ(1, ZAZ_VideoSetNonLinearScaling(video, 1));
    EXPECT_EQ(VideoWindow::CONTENT_BOX, contentMode(1));
    // Stopped, format 2 only records box for the next start.
    ZAZ_VideoStop(video);
    ZAZ_VideoSetDisplayFormat(video, 0);
    EXPECT_EQ(1, ZAZ_VideoSetDisplayFormat(video, 2));
    EXPECT_EQ(VideoWindow::CONTENT_BOX, video->contentMode);

    EXPECT_EQ(1, ZAZ_VideoToFront(video));
    VideoWindow::Settings window;
    get_window_handle(1)->getSettings(&window);
    EXPECT_EQ(1u, window.zorder);
    EXPECT_EQ(1, ZAZ_VideoToBack(video));
    get_window_handle(0)->getSettings(&window);
    EXPECT_EQ(0u, window.zorder);

    const unsigned encodings[][2] = {{1, 16}, {2, 7}, {4, 9}, {8, 5}, {16, 4}, {32, 2}, {64, 1}, {128, 19}, {256, 21}, {512, 21}};
    for (const auto& e : encodings) {
        EXPECT_EQ(1, ZAZ_SetVideoEncodingFormat(e[0]));
        Display::Settings display;
        get_display_handle(1)->getSettings(&display);
        EXPECT_EQ(e[1], display.format) << e[0];
    }

    get_display_handle(1)->setVbiSettings(Display::VbiSettings{true, false});  // as the open leaves it
    EXPECT_EQ(1, ZAZ_SetWSSAspectRatio(video, 0x08));
    EXPECT_EQ(0x08, get_display_handle(1)->lastWss());
    get_display_handle(1)->setVbiSettings(Display::VbiSettings{false, false});
    EXPECT_EQ(0, ZAZ_SetWSSAspectRatio(video, 0x0E));
    EXPECT_EQ(0x08, get_display_handle(1)->lastWss());

    ChipPlatform::Configuration configuration;
    ChipPlatform::instance().getConfiguration(&configuration);
    HdmiOutput* hdmi = configuration.hdmiOutput;
    unsigned writes = hdmi->aviInfoFrameWrites();
    EXPECT_EQ(1, set_hdmi_avi_info_enable(1));
    EXPECT_EQ(1, set_hdmi_avi_info_ar(2));
    EXPECT_EQ(1, set_hdmi_avi_info_afar(9));
    EXPECT_EQ(1, set_hdmi_avi_info_afar(9));  // unchanged: not written
    EXPECT_EQ(writes + 3, hdmi->aviInfoFrameWrites());
    HdmiOutput::AviInfoFrame frame;
    hdmi->getAviInfoFrame(&frame);
    EXPECT_TRUE(frame.activeFormatPresent);
    EXPECT_EQ(2u, frame.pictureAspectRatio);
    EXPECT_EQ(9u, frame.activeFormatAspectRatio);

    EXPECT_EQ(1, zaz_video_set_deinterlace(1));
    VideoWindow::DeinterlaceSettings primary, secondary;
    get_window_handle(0)->getDeinterlaceSettings(&primary);
    get_window_handle(1)->getDeinterlaceSettings(&secondary);
    EXPECT_TRUE(primary.enabled);
    EXPECT_TRUE(primary.pulldown32);
    EXPECT_FALSE(primary.pulldown22);
    EXPECT_FALSE(secondary.enabled);
}

}  // namespace

}  // namespace videotest
