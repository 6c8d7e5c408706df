// What the middleware reads of the decoded format, against ffprobe: the aspect ratio code of
// ZAZ_DecodeAspectRatio, the channel information of ZAZ_GetAudioChannelInfo, the source size and
// frame rate. One case table over streams made by ffmpeg, and over dual-mono streams made here
// (ffmpeg's encoders make none).
#include "tests/porting/media/MediaTestSupport.h"

#include "tests/support/PesPacketizer.h"

namespace avformattest {

namespace {

using namespace mediatest;

// Transport packets of audio frames (each the header then zeros up to its length), several frames
// per PES with a timestamp.
Bytes audioStream(const Bytes& header, unsigned frameLength, unsigned pid) {
    testsupport::PesPacketizer packetizer(pid);
    Bytes out;
    for (unsigned pes = 0; pes < 6; ++pes) {
        Bytes payload;
        for (unsigned frame = 0; frame < 4; ++frame) {
            payload.insert(payload.end(), header.begin(), header.end());
            payload.resize(payload.size() + frameLength - header.size(), 0);
        }
        Bytes packets = packetizer.packets(testsupport::PesPacketizer::pes(0xC0, payload, true, 90000 + pes * 8640));
        out.insert(out.end(), packets.begin(), packets.end());
    }
    return out;
}

struct FormatCase {
    const char* stream;       // a stream of the test folder, or null for the frames below
    Bytes frameHeader;        // the audio frames of a stream made here
    unsigned frameLength;
    ZAZ_AudioStreamType type;
    uint32_t channelInfo;     // expected for the streams made here
};

class AvFormatTest : public ::testing::TestWithParam<FormatCase> {
protected:
    void SetUp() override { ASSERT_FALSE(streamsFolder().empty()); }

    MediaLayer m_layer;
};

TEST_P(AvFormatTest, AspectRatioAndChannelInformationFollowTheStream) {
    const FormatCase& c = GetParam();
    uint32_t info = 99;
    if (c.stream == nullptr) {
        ASSERT_EQ(1, ZAZ_AudioStart(MediaLayer::audio(0), 0x1C0, nullptr, nullptr, c.type));
        deliver(audioStream(c.frameHeader, c.frameLength, 0x1C0));
        ASSERT_EQ(1, ZAZ_GetAudioChannelInfo(MediaLayer::audio(0), &info));
        EXPECT_EQ(c.channelInfo, info);
        return;
    }
    TestStream stream(c.stream);
    ASSERT_EQ(1, ZAZ_StcSetPcrPid(ZAZ_StcOpen(0), stream.videoPid));
    ASSERT_EQ(1, ZAZ_VideoStart(MediaLayer::video(), stream.videoPid, stream.videoType()));
    ASSERT_EQ(1, ZAZ_AudioStart(MediaLayer::audio(0), stream.audioPid, nullptr, nullptr, stream.audioType()));
    deliver(stream.packets);
    ChipNotifier::instance().waitIdle();

    const Probe& p = stream.probe;
    long darX = 0, darY = 0;
    p.ratio(stream.videoStream, "display_aspect_ratio", &darX, &darY);
    ASSERT_GT(darY, 0);
    unsigned expectedAspect = double(darX) / double(darY) > 1.7 ? ZAZ_ASPECT_16X9 : ZAZ_ASPECT_4X3;
    EXPECT_EQ(expectedAspect, ZAZ_DecodeAspectRatio(MediaLayer::video()));
    EXPECT_EQ(expectedAspect, MediaLayer::video()->aspectRatio);
    EXPECT_EQ(p.number(stream.videoStream, "width"), long(ZAZ_DecodeWidth(MediaLayer::video())));
    EXPECT_EQ(p.number(stream.videoStream, "height"), long(ZAZ_DecodeHeight(MediaLayer::video())));
    long rateX = 0, rateY = 0;
    p.ratio(stream.videoStream, "r_frame_rate", &rateX, &rateY);
    VideoDecoder::Status status;
    get_video_decode_handle()->getStatus(&status);
    EXPECT_EQ(uint32_t(rateX * 1000 / rateY), zaz_ConvertFrequency(status.source.frameRate));

    // Mono 0, stereo and more channels 2 (dual mono 1).
    uint32_t expectedInfo = p.text(stream.audioStream, "channel_layout") == "mono" ? 0 : 2;
    ASSERT_EQ(1, ZAZ_GetAudioChannelInfo(MediaLayer::audio(0), &info));
    EXPECT_EQ(expectedInfo, info);
}

const FormatCase kCases[] = {
    {"mpeg2-4x3-mp2-stereo", {}, 0, 0, 0},
    {"mpeg2-16x9-mp2-mono", {}, 0, 0, 0},
    {"mpeg2-16x9i-eac3-stereo", {}, 0, 0, 0},
    {"mpeg2-4x3-ac3-mono", {}, 0, 0, 0},
    {"mpeg2-16x9-eac3-5.1", {}, 0, 0, 0},
    {"mpeg1-ac3-stereo", {}, 0, 0, 0},
    {"h264-sar64x45-aac-stereo", {}, 0, 0, 0},
    {"h264-sar12x11-aac-mono", {}, 0, 0, 0},
    {"h264-1080-latm-mono", {}, 0, 0, 0},
    {"h264-720p50-latm-stereo", {}, 0, 0, 0},
    // MPEG layer II dual channel (mode 2), and AC-3 1+1 (acmod 0): channel information 1.
    {nullptr, {0xFF, 0xFD, 0xA4, 0x84}, 576, ZAZ_AUDIO_MPEG, 1},
    {nullptr, {0x0B, 0x77, 0x00, 0x00, 0x1E, 0x40, 0x00, 0x00}, 1792, ZAZ_AUDIO_AC3, 1},
    // E-AC-3 1+1 (acmod 0 in byte 4) and 1/0.
    {nullptr, {0x0B, 0x77, 0x01, 0x7F, 0x30, 0x80}, 768, ZAZ_AUDIO_EAC3, 1},
    {nullptr, {0x0B, 0x77, 0x01, 0x7F, 0x32, 0x80}, 768, ZAZ_AUDIO_EAC3, 0},
};

INSTANTIATE_TEST_SUITE_P(Formats, AvFormatTest, ::testing::ValuesIn(kCases), [](const ::testing::TestParamInfo<FormatCase>& info) {
    std::string name = info.param.stream != nullptr ? info.param.stream : "made_here_" + std::to_string(info.index);
    for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
});

}  // namespace

}  // namespace avformattest
