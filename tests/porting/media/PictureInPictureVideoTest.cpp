// The second video device: the chip's second decoder shown in the picture-in-picture windows of
// both displays, beside the main decoder and without touching it.
#include "tests/porting/media/MediaTestSupport.h"

#include "platform/chip/DisplayScreen.h"
#include "porting/media/zaz_hdmi_private.h"

#include <atomic>

namespace pipvideotest {

namespace {

using namespace mediatest;

std::atomic<unsigned> g_pipStarted(0);

void pipEvents(void*, ZAZ_VideoStatus status, uint32_t, uint32_t) {
    if (status == ZAZ_VIDEO_DECODING_STARTED) ++g_pipStarted;
}

class PictureInPictureVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(streamsFolder().empty());
        ASSERT_EQ(2u, ZAZ_VideoGetNumberOfVideoDevices());
        ASSERT_EQ(1, ZAZ_VideoInit(1, 1));
        static ZAZ_VideoHandle opened = ZAZ_VideoOpen(1, pipEvents, nullptr);
        m_pip = opened;
        ASSERT_NE(nullptr, m_pip);
        ASSERT_NE(MediaLayer::video(), m_pip);
        g_pipStarted = 0;
    }
    void TearDown() override {
        if (m_pip != nullptr) {
            ZAZ_VideoStop(m_pip);
            ZAZ_VideoHide(m_pip);
        }
    }
    static VideoWindow::Settings pipWindow(unsigned display = 0) {
        VideoWindow::Settings settings;
        get_display_handle(display)->window(1)->getSettings(&settings);
        return settings;
    }

    MediaLayer m_layer;
    ManualClock m_clock;
    ZAZ_VideoHandle m_pip = nullptr;
};

// The second decoder runs the PID given, free of the main decoder, and its pictures fill the
// picture-in-picture windows' rectangles, scaled to each display (on the HD one over the
// background, the main video being stopped); hidden, the windows show nothing.
TEST_F(PictureInPictureVideoTest, TheSecondDecoderFillsItsOwnWindow) {
    TestStream stream("mpeg2-4x3-mp2-stereo");
    // 0,0 240x192 of a 720 x 576 picture is 0,0 640x360 in the 1920 x 1080 output space.
    ZAZ_VideoRect input = {0, 0, 720, 576};
    ZAZ_VideoRect output = {0, 0, 640, 360};
    ASSERT_EQ(1, ZAZ_VideoPosition(m_pip, &input, &output));
    ASSERT_EQ(1, ZAZ_VideoShow(m_pip));
    ZAZ_VideoSelectSource(m_pip, 0);
    ASSERT_EQ(1, ZAZ_VideoStart(m_pip, stream.videoPid, stream.videoType()));
    deliver(stream.packets);
    m_clock.advance(2 * 90000);
    ChipNotifier::instance().waitIdle();

    VideoDecoder* second = ChipPlatform::instance().videoDecoderIfOpen(1);
    ASSERT_NE(nullptr, second);
    VideoDecoder::Status status;
    second->getStatus(&status);
    EXPECT_TRUE(status.started);
    EXPECT_GT(status.picturesDecoded, 0u);
    EXPECT_EQ(720u, ZAZ_DecodeWidth(m_pip));
    EXPECT_EQ(1u, g_pipStarted.load());
    VideoDecoder::Status main;
    get_video_decode_handle()->getStatus(&main);
    EXPECT_FALSE(main.started);
    EXPECT_EQ(ZAZ_VIDEO_STATE_OPENED, MediaLayer::video()->state);

    VideoWindow::Settings window = pipWindow();
    EXPECT_TRUE(window.visible);
    EXPECT_EQ((VideoRect{0, 0, 640, 360}), window.position);
    EXPECT_EQ(second, get_display_handle(0)->window(1)->input());
    VideoWindow::Settings sd = pipWindow(1);
    EXPECT_TRUE(sd.visible);
    EXPECT_EQ((VideoRect{0, 0, 240, 192}), sd.position);
    EXPECT_EQ(second, get_display_handle(1)->window(1)->input());

    // The decoder's test pattern shows where its window lies.
    VideoDecoder::setTestPattern(true);
    DisplayScreen screen;
    ASSERT_TRUE(screen.compose(0));
    VideoDecoder::setTestPattern(false);
    ASSERT_EQ(1920u, screen.width());
    // The eight bars across 640 pixels, 80 each; right of and below the window the background.
    for (unsigned bar = 0; bar < 8; ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_EQ(DisplayScreen::TEST_CARD_BARS[bar], screen.pixel(bar * 80 + 40, 180));
    }
    uint32_t background = screen.pixel(1900, 1000);
    EXPECT_EQ(background, screen.pixel(700, 180));
    EXPECT_EQ(background, screen.pixel(40, 400));

    ASSERT_EQ(1, ZAZ_VideoHide(m_pip));
    EXPECT_FALSE(pipWindow(0).visible);
    EXPECT_FALSE(pipWindow(1).visible);
    ASSERT_TRUE(screen.compose(0));
    EXPECT_EQ(background, screen.pixel(40, 180));
    ASSERT_EQ(1, ZAZ_VideoStop(m_pip));
    second->getStatus(&status);
    EXPECT_FALSE(status.started);
}

// Where HDMI shows the blue background (HDCP not established), the HD display's window stays
// hidden like the main one, while the SD display shows it; once the output is clear it shows.
TEST_F(PictureInPictureVideoTest, TheHdmiWindowIsHiddenWhileTheOutputIsMuted) {
    zaz_hdmi_enable_disable_blue_background(true);
    ASSERT_EQ(1, ZAZ_VideoShow(m_pip));
    EXPECT_FALSE(pipWindow(0).visible);
    EXPECT_TRUE(pipWindow(1).visible);
    zaz_hdmi_enable_disable_blue_background(false);
    EXPECT_TRUE(pipWindow(0).visible);
    EXPECT_TRUE(pipWindow(1).visible);
}

// Calls that belong to the main picture leave it alone when made on the second device: the SD
// display's WSS, still pictures, and the content mode of the main windows.
TEST_F(PictureInPictureVideoTest, MainPictureSettingsStayWithTheMainDevice) {
    VideoWindow::Settings mainBefore;
    get_window_handle(0)->getSettings(&mainBefore);
    EXPECT_EQ(1, ZAZ_VideoSetDisplayFormat(m_pip, 0));
    EXPECT_EQ(VideoWindow::CONTENT_FULL, pipWindow(0).contentMode);
    EXPECT_EQ(VideoWindow::CONTENT_FULL, pipWindow(1).contentMode);
    VideoWindow::Settings mainAfter;
    get_window_handle(0)->getSettings(&mainAfter);
    EXPECT_EQ(mainBefore.contentMode, mainAfter.contentMode);
    EXPECT_EQ(-1, get_display_handle(1)->lastWss());
    EXPECT_EQ(1, ZAZ_SetWSSAspectRatio(m_pip, 8));
    EXPECT_EQ(-1, get_display_handle(1)->lastWss());
    const uint8_t data[16] = {};
    EXPECT_EQ(0, ZAZ_IFrameLoad(m_pip, data, sizeof data, 2));
}

}  // namespace

}  // namespace pipvideotest
