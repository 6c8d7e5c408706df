/*
 * Supplies ready-made windows and signalling while the video interface reports the upscaled
 * source, and otherwise returns false from both getters. The input window is the whole decoded
 * picture; the output window is centred in a 720x576 frame according to the picture's aspect ratio
 * and the TV's. Settings and decoder values are read afresh on each call, so nothing computed is
 * kept here.
 */
#include "slx/av/VideoFrameUpscaler.h"

#include "slx/av/AnyZazVideoIF.h"
#include "slx/av/ApplicationDisplaySettings.h"

namespace {

int rounded(int64_t value, int64_t divisor) { return Ratio(static_cast<int>(value), static_cast<int>(divisor)).roundWithHalvesRoundingToZero(); }

}  // namespace

VideoFrameUpscaler::VideoFrameUpscaler(unsigned nativeWidth, unsigned nativeHeight)
    : m_nativeWidth(nativeWidth), m_nativeHeight(nativeHeight), m_settings(nullptr), m_video(nullptr) {}

bool VideoFrameUpscaler::initialise(ApplicationDisplaySettings& settings, const AnyZazVideoIF& video) {
    m_settings = &settings;
    m_video = &video;
    return true;
}

// Also false before initialise has set the two pointers, so the getters can then be called without
// reading through null.
bool VideoFrameUpscaler::active() const {
    return m_video != nullptr && m_settings != nullptr && m_video->getTransportStreamSource() == UPSCALED_SOURCE;
}

void VideoFrameUpscaler::getNativeResolution(unsigned& width, unsigned& height) {
    width = m_nativeWidth;
    height = m_nativeHeight;
}

bool VideoFrameUpscaler::getDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) {
    if (!active()) return false;
    bool wideTv = m_settings->getTVAspectRatio() == 1;
    signalling = wideTv ? VideoDecoderConversionAndSignalling(0, 7, 6) : VideoDecoderConversionAndSignalling(0, 8, 12);
    return true;
}

bool VideoFrameUpscaler::getScalingWindows(VideoWindowPair& windows) {
    if (!active()) return false;
    int w = static_cast<int>(m_video->getDecodeWidth());
    int h = static_cast<int>(m_video->getDecodeHeight());
    // Without a decoded size there is nothing to fit, and the square-pixel case below would divide
    // by zero. The default window pair still counts as an answer.
    if (w == 0 || h == 0) {
        windows = VideoWindowPair();
        return true;
    }
    ZAZ_VideoAspectRatio ratio = m_video->getVideoAspectRatio();
    TVAspectRatio tv = m_settings->getTVAspectRatio();
    ZAZ_DisplayWindow out{0, 0, 0, 0};
    bool wideTv = tv == 1;
    switch (ratio) {
    // On a wide TV a 4:3 picture takes three quarters of the width: 720 * 3 / 4 = 540, which
    // leaves 90 on each side.
    case ZAZ_VIDEO_ASPECT_4_3: out = wideTv ? ZAZ_DisplayWindow{90, 0, 540, 576} : ZAZ_DisplayWindow{0, 0, 720, 576}; break;
    // On a 4:3 TV a 16:9 picture takes three quarters of the height: 576 * 3 / 4 = 432, which
    // leaves 72 above and below.
    case ZAZ_VIDEO_ASPECT_16_9: out = wideTv ? ZAZ_DisplayWindow{0, 0, 720, 576} : ZAZ_DisplayWindow{0, 72, 720, 432}; break;
    case ZAZ_VIDEO_ASPECT_221_1: out = wideTv ? ZAZ_DisplayWindow{0, 56, 720, 463} : ZAZ_DisplayWindow{0, 114, 720, 348}; break;
    case ZAZ_VIDEO_ASPECT_SQUARE: {
        // On a 4:3 TV a 576-line picture is 540 square pixels per 576 lines wide; on 16:9, 405.
        int perHeight = wideTv ? 405 : 540;
        int perWidth = wideTv ? 1024 : 768;
        int64_t limitNumerator = wideTv ? 16 : 4, limitDenominator = wideTv ? 9 : 3;
        if (tv > 1) break;
        // Cross-multiplied to compare the shapes without division. On a wide TV 768x576 gives 6912
        // <= 9216, so the height is filled and the width is 405 * 768 / 576 = 540.
        if (static_cast<int64_t>(w) * limitDenominator <= limitNumerator * h) {
            int width = rounded(static_cast<int64_t>(perHeight) * w, h);
            out = ZAZ_DisplayWindow{(720 - width) / 2, 0, width, 576};
        } else {
            // On a wide TV 1920x800 gives 17280 > 12800, so the width is filled: 1024 * 800 / 1920
            // rounds to 427, and y is 149 / 2 = 74.
            int height = rounded(static_cast<int64_t>(perWidth) * h, w);
            out = ZAZ_DisplayWindow{0, (576 - height) / 2, 720, height};
        }
        break;
    }
    default: break;
    }
    // The fixed ratios treat a TV value above 1 like a 4:3 screen, so their window is cleared
    // here.
    if (tv > 1) out = ZAZ_DisplayWindow{0, 0, 0, 0};
    windows = VideoWindowPair(ZAZ_DisplayWindow{0, 0, w, h}, out);
    return true;
}
