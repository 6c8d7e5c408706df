// Still pictures through playpump 0 (the built-in splash picture and single pictures made by
// ffmpeg) and the video primers of fast channel change.
#include "tests/porting/media/MediaTestSupport.h"

#include "porting/system/zaz_splash_iframe.h"
#include "tests/support/PictureCompare.h"

#include <fstream>

namespace stillpicturetest {

namespace {

using namespace mediatest;

class StillPictureTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(streamsFolder().empty()); }
    static ZAZ_VideoHandle video() { return MediaLayer::video(); }

    MediaLayer m_layer;
};

// The picture stays on screen with the stream's size after the load; H.264 is fed four times
// before the decoder starts and once after, the others twice and once.
TEST_F(StillPictureTest, TheHeldPictureHasTheStreamsSize) {
    Bytes m2v = readFile(streamPath("still-1280x720.m2v"));
    Bytes h264 = readFile(streamPath("still-640x360.264"));
    Bytes splash(zaz_splash_iframe, zaz_splash_iframe + zaz_splash_iframe_size);
    struct Case {
        const char* what;
        const Bytes* data;
        ZAZ_VideoStreamType type;
        unsigned width, height, pictures;
    };
    const Case cases[] = {
        {"the built-in splash picture", &splash, 2, 720, 576, 3},
        {"an MPEG-2 picture", &m2v, 2, 1280, 720, 3},
        {"an H.264 picture", &h264, 3, 640, 360, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventLog::instance().clear();
        ASSERT_FALSE(c.data->empty());
        ASSERT_EQ(1, ZAZ_IFrameLoad(video(), c.data->data(), static_cast<unsigned>(c.data->size()), c.type));
        EXPECT_EQ(ZAZ_VIDEO_STATE_STOPPED, video()->state);
        EXPECT_FALSE(video()->clipActive);
        VideoDecoder::Status status;
        get_video_decode_handle()->getStatus(&status);
        EXPECT_FALSE(status.started);
        EXPECT_TRUE(status.pictureOnDisplay);
        EXPECT_FALSE(status.frozen);
        EXPECT_EQ(c.pictures, status.picturesReceived);
        EXPECT_EQ(0u, status.headerErrors);
        EXPECT_EQ(c.width, ZAZ_DecodeWidth(video()));
        EXPECT_EQ(c.height, ZAZ_DecodeHeight(video()));
        EXPECT_GE(EventLog::instance().count(0, ZAZ_VIDEO_FORMAT_CHANGED), 1u);
        EXPECT_FALSE(get_playpump_handle(0)->isStarted());
    }
    EXPECT_EQ(1, ZAZ_IFrameShow(video()));
    EXPECT_EQ(1, ZAZ_IFrameHide(video()));
    VideoWindow::Settings window;
    get_window_handle(0)->getSettings(&window);
    EXPECT_FALSE(window.visible);
    EXPECT_EQ(0, ZAZ_IFrameHide(nullptr));
}

// The still picture is the intra picture decoded for real: the built-in splash picture and one
// made by ffmpeg, each within 2 levels on average of ffmpeg's own decoding (PIL compares).
TEST_F(StillPictureTest, TheStillPictureIsTheDecodedIntraPicture) {
    ASSERT_FALSE(avStreamsFolder().empty());
    const std::string splashFile = std::string(QUOLT_BINARY_DIR) + "/still-splash.m2v";
    std::ofstream(splashFile, std::ios::binary).write(reinterpret_cast<const char*>(zaz_splash_iframe), zaz_splash_iframe_size);
    const std::string splashPng = std::string(QUOLT_BINARY_DIR) + "/still-splash-ffmpeg.png";
    ASSERT_EQ(0, std::system(("ffmpeg -hide_banner -loglevel error -nostdin -y -i '" + splashFile + "' -frames:v 1 '" + splashPng + "'").c_str()));
    struct Case {
        const char* what;
        std::string file;
        std::string ffmpegPng;
    } cases[] = {{"the built-in splash picture", splashFile, splashPng},
                 {"an MPEG-2 picture of ffmpeg's", avStreamsFolder() + "/iframe.m2v", avStreamsFolder() + "/iframe.png"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes data = readFile(c.file);
        ASSERT_FALSE(data.empty());
        ASSERT_EQ(1, ZAZ_IFrameLoad(video(), data.data(), static_cast<unsigned>(data.size()), 2));
        ASSERT_EQ(1, ZAZ_IFrameShow(video()));
        std::shared_ptr<AvPicture> picture = get_video_decode_handle()->screenPicture(true);
        ASSERT_NE(nullptr, picture) << "the held picture has pixels";
        const std::string ours = std::string(QUOLT_BINARY_DIR) + "/still-ours.png";
        ASSERT_TRUE(picturecompare::writePicture(*picture, ours));
        const double difference = picturecompare::meanDifference(ours, c.ffmpegPng);
        EXPECT_GE(difference, 0) << "the sizes differ";
        EXPECT_LT(difference, 2.0);
        ASSERT_EQ(1, ZAZ_IFrameHide(video()));
    }
}

// A picture the decoder never signals is still frozen after the 2 s wait, and the call succeeds.
TEST_F(StillPictureTest, APictureThatNeverDecodesStillReturnsAfterTheWait) {
    Bytes garbage(5000, 0x5A);
    EXPECT_EQ(1, ZAZ_IFrameLoad(video(), garbage.data(), static_cast<unsigned>(garbage.size()), 2));
    EXPECT_EQ(ZAZ_VIDEO_STATE_STOPPED, video()->state);
    EXPECT_FALSE(video()->clipActive);
    EXPECT_EQ(0u, EventLog::instance().count(0, ZAZ_VIDEO_FORMAT_CHANGED));
}

// A picture whose copies cannot all wait in the playpump before the decoder starts is refused at
// once (feeding would wait for room that never comes).
TEST_F(StillPictureTest, APictureTooLargeForThePlaypumpIsRefused) {
    Bytes big(Playpump::BUFFER_BYTES / 4 + 1, 0);
    EXPECT_EQ(0, ZAZ_IFrameLoad(video(), big.data(), static_cast<unsigned>(big.size()), 3));
    EXPECT_FALSE(video()->clipActive);
    EXPECT_EQ(0, ZAZ_IFrameLoad(video(), nullptr, 100, 2));
}

class PrimerTest : public StillPictureTest {};

TEST_F(PrimerTest, OpeningFailsWhenAllSixteenSlotsAreTaken) {
    EXPECT_EQ(8u, ZAZ_VideoPrimerMaximumNumberOfPrimers());
    std::vector<ZAZ_VideoPrimerHandle> primers;
    for (int i = 0; i < 16; ++i) {
        primers.push_back(ZAZ_VideoPrimerOpen());
        ASSERT_NE(nullptr, primers.back()) << i;
    }
    EXPECT_EQ(nullptr, ZAZ_VideoPrimerOpen());
    EXPECT_EQ(17u, ChipPlatform::instance().openStcChannels());  // channel 0 and one per slot
    ZAZ_VideoPrimerClose(primers[5]);
    primers[5] = ZAZ_VideoPrimerOpen();
    EXPECT_NE(nullptr, primers[5]);
    for (ZAZ_VideoPrimerHandle primer : primers) ZAZ_VideoPrimerClose(primer);
    EXPECT_EQ(1u, ChipPlatform::instance().openStcChannels());
}

// Decoding started from a primer on another input takes that input as the video's source; the
// pictures the primer held are shown at once on its clock. The decoding keeps the primer's PID
// channel and clock when the primer is closed, and gives them back when it stops.
TEST_F(PrimerTest, StartingDecodeFromAPrimerOnAnotherInputTakesItsSource) {
    ManualClock clock;
    TestStream stream("h264-sar64x45-aac-stereo");
    ZAZ_VideoPrimerHandle primer = ZAZ_VideoPrimerOpen();
    ASSERT_NE(nullptr, primer);
    ZAZ_VideoPrimeParameters parameters = {1, stream.videoPid, 3};
    ASSERT_EQ(1, ZAZ_VideoPrimerStart(primer, &parameters));
    size_t half = stream.packets.size() / 188 / 2;
    deliver(stream.head(half), 1);
    clock.advance(0);
    EXPECT_FALSE(get_video_decode_handle()->isStarted());

    ASSERT_EQ(1, ZAZ_VideoPrimerStartDecode(primer));
    EXPECT_EQ(1u, video()->source);
    EXPECT_EQ(1u, video()->parserBand);
    EXPECT_EQ(ZAZ_VIDEO_STATE_DECODING, video()->state);
    EXPECT_TRUE(get_video_decode_handle()->isStarted());
    clock.advance(3600);
    EXPECT_EQ(1u, EventLog::instance().count(0, ZAZ_VIDEO_DECODING_STARTED));
    VideoDecoder::Status status;
    get_video_decode_handle()->getStatus(&status);
    EXPECT_TRUE(status.tsm);
    EXPECT_GT(status.picturesDecoded, 0u);

    ZAZ_VideoPrimerClose(primer);
    unsigned channels = Demux::instance().openPidChannelCount();
    EXPECT_EQ(2u, ChipPlatform::instance().openStcChannels());  // the decoding keeps the primer's clock
    deliver(Bytes(stream.packets.begin() + static_cast<std::ptrdiff_t>(half * 188), stream.packets.end()), 1);
    clock.advance(90000);
    uint64_t before = status.picturesDecoded;
    get_video_decode_handle()->getStatus(&status);
    EXPECT_GT(status.picturesDecoded, before);
    EXPECT_EQ(channels, Demux::instance().openPidChannelCount());

    ZAZ_VideoStop(video());
    EXPECT_EQ(1u, ChipPlatform::instance().openStcChannels());
    EXPECT_EQ(channels - 1, Demux::instance().openPidChannelCount());
}

TEST_F(PrimerTest, AStoppedPrimerCannotStartDecoding) {
    ZAZ_VideoPrimerHandle primer = ZAZ_VideoPrimerOpen();
    ASSERT_NE(nullptr, primer);
    ZAZ_VideoPrimeParameters parameters = {0, 0x100, 2};
    ASSERT_EQ(1, ZAZ_VideoPrimerStart(primer, &parameters));
    ASSERT_EQ(1, ZAZ_VideoPrimerStop(primer));
    EXPECT_EQ(-1, ZAZ_VideoPrimerStartDecode(primer));
    EXPECT_FALSE(get_video_decode_handle()->isStarted());
    ZAZ_VideoPrimerClose(primer);
    EXPECT_EQ(0u, Demux::instance().openPidChannelCount());
}

}  // namespace

}  // namespace stillpicturetest
