/*
 * Builds the decoder's windows by chaining scalings with mergeScalings: upsampling, format
 * conversion, application window and, where wanted, display scaling.
 * calculateScalingWindowsAndParameters does this under m_mutex and stores the active region, the
 * full-screen flag and the display windows, which the getters later return. The private helpers
 * expect the lock to be held already, because the mutex is not recursive. initialise must come
 * first, since the video interface and the settings are used without a null check.
 */
#include "slx/av/VideoScalingPolicy.h"

#include "slx/av/AfdVideoScalingPolicy.h"
#include "slx/av/AnyMhegVideoScalingCustomiser.h"
#include "slx/av/AnyZazVideoIF.h"
#include "slx/av/ApplicationDisplaySettings.h"
#include "slx/av/VideoScalingManager.h"

namespace {

// Maps a whole screen of one resolution onto a whole screen of another; merged before or after a
// pair, it changes the units of that pair's input or output.
VideoWindowPair between(unsigned fromWidth, unsigned fromHeight, unsigned toWidth, unsigned toHeight) {
    return VideoWindowPair(fromWidth, fromHeight, toWidth, toHeight);
}

}  // namespace

// Until the first calculation the getters report the full 576 by 720 region, full screen and an
// empty display pair.
VideoScalingPolicy::VideoScalingPolicy()
    : m_video(nullptr),
      m_settings(nullptr),
      m_tvCustomiser(nullptr),
      m_mhegCustomiser(nullptr),
      m_upscalingCustomiser(nullptr),
      m_activeVideoRegion(0, 0, 576, 720),
      m_fullScreen(true),
      m_nonLinearScaling(false),
      m_zoomMode(0) {}

bool VideoScalingPolicy::initialise(AnyZazVideoIF& video, ApplicationDisplaySettings& settings) {
    m_video = &video;
    m_settings = &settings;
    return true;
}

void VideoScalingPolicy::attachTvVideoScalingCustomiser(AnyTvVideoScalingCustomiser& customiser) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tvCustomiser = &customiser;
}

void VideoScalingPolicy::detachTvVideoScalingCustomiser() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_tvCustomiser = nullptr;
}

// The customiser is borrowed and takes effect at the next calculation or query; nothing is
// recomputed here.
void VideoScalingPolicy::attachMhegVideoScalingCustomiser(AnyMhegVideoScalingCustomiser& customiser) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mhegCustomiser = &customiser;
}

// Customisers are called with the lock held, so this waits for a running calculation, and the old
// customiser is not called again after it returns.
void VideoScalingPolicy::detachMhegVideoScalingCustomiser() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mhegCustomiser = nullptr;
}

void VideoScalingPolicy::attachVideoUpscalingCustomiser(AnyVideoScalingCustomiser& customiser) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_upscalingCustomiser = &customiser;
}

void VideoScalingPolicy::detachVideoUpscalingCustomiser() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_upscalingCustomiser = nullptr;
}

bool VideoScalingPolicy::performDVBScaling(ZAZ_DeviceSource source) { return source <= 3 || source == 6 || source == 7 || source == 8; }

void VideoScalingPolicy::getDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) {
    std::lock_guard<std::mutex> lock(m_mutex);
    dfcAndSignalling(signalling);
}

// The first source that answers wins: upscaling customiser, settings when AFD is off, MHEG
// customiser, then the AFD rules. With AFD off the MHEG customiser is therefore not asked.
void VideoScalingPolicy::dfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) {
    if (m_upscalingCustomiser != nullptr && m_upscalingCustomiser->getDfcAndSignalling(signalling)) return;
    if (!m_settings->getAFDEnabled()) {
        signalling = m_settings->getVideoDecoderConversionAndSignalling();
        return;
    }
    if (m_mhegCustomiser != nullptr && m_mhegCustomiser->getDfcAndSignalling(signalling)) return;
    AfdVideoScalingPolicy::getVideoDfcAndSignalling(signalling, m_settings->getTVAspectRatio(), m_settings->getVideoConversionScheme(),
                                                    m_video->getVideoAspectRatio(), m_video->getAfd());
}

// This is the region of the last calculation, taken from the WSS code as it was before display
// scaling could replace it.
URect VideoScalingPolicy::getActiveVideoRegion() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_activeVideoRegion;
}

bool VideoScalingPolicy::fullScreenScalingWindows() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fullScreen;
}

VideoWindowPair VideoScalingPolicy::getDisplayScalingWindows() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_displayScalingWindows;
}

void VideoScalingPolicy::setHorizontalNonLinearScaling(bool on) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_nonLinearScaling = on;
}

bool VideoScalingPolicy::getHorizontalNonLinearScaling() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_nonLinearScaling;
}

void VideoScalingPolicy::setTvZoomMode(ZAZ_VideoTVZoomMode mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_zoomMode = mode;
}

ZAZ_VideoTVZoomMode VideoScalingPolicy::getTvZoomMode() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_zoomMode;
}

// Needs no lock, as it reads only m_settings, which is set in initialise alone.
VideoDisplayFormat VideoScalingPolicy::getVideoDisplayFormat() { return m_settings->getVideoDisplayFormat(); }

bool VideoScalingPolicy::performDisplayScaling() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return displayScalingWanted();
}

// The settings must ask for display scaling first; an attached MHEG customiser can then still
// forbid it.
bool VideoScalingPolicy::displayScalingWanted() {
    if (m_settings->getDisplayScalingMode() == 0 || m_settings->getTVAspectRatio() != 1) return false;
    return m_mhegCustomiser == nullptr || m_mhegCustomiser->allowDisplayScaling();
}

void VideoScalingPolicy::upsamplingScalingWindows(const VideoWindowPair& fullScreen, VideoWindowPair& upsampling) {
    unsigned width = m_video->getDecodeWidth();
    unsigned height = m_video->getDecodeHeight();
    // Sources outside the DVB set skip the upsampling rules: the whole decoded picture is
    // stretched to the screen.
    if (!performDVBScaling(m_video->getTransportStreamSource())) {
        upsampling = VideoWindowPair(ZAZ_DisplayWindow{0, 0, static_cast<int>(width), static_cast<int>(height)}, fullScreen.outputWindow());
        return;
    }
    ZAZ_DisplayWindow frame;
    // The customiser's windows are in its own native resolution, so that resolution becomes the
    // frame; otherwise the frame comes from the ETR 154 rules.
    if (m_upscalingCustomiser != nullptr && m_upscalingCustomiser->getScalingWindows(upsampling)) {
        unsigned w = 0, h = 0;
        m_upscalingCustomiser->getNativeResolution(w, h);
        frame = ZAZ_DisplayWindow{0, 0, static_cast<int>(w), static_cast<int>(h)};
    } else {
        VideoScalingManager::getETR154Windows(width, height, &upsampling, &frame);
    }
    // Cuts off what lies outside the frame and trims the input to match. A 544-wide picture
    // enlarged to 725 columns from -2 keeps 540 input columns from column 2 and fills the 720.
    upsampling.normaliseOutputWindow(static_cast<unsigned>(frame.width), static_cast<unsigned>(frame.height));
    upsampling.mergeScalings(upsampling, VideoWindowPair(frame, fullScreen.outputWindow()));
}

void VideoScalingPolicy::applicationScalingWindows(VideoWindowPair& application, unsigned& nativeWidth, unsigned& nativeHeight) {
    bool supplied = false;
    if (m_mhegCustomiser != nullptr) {
        // The customiser hears the aspect ratio before it is asked for windows, so its answer can
        // depend on it.
        m_mhegCustomiser->notifyVideoAspectRatio(m_video->getVideoAspectRatio());
        supplied = m_mhegCustomiser->getScalingWindows(application);
        if (supplied) m_mhegCustomiser->getNativeResolution(nativeWidth, nativeHeight);
    }
    // Windows and native resolution must come from the same source, because the windows are
    // measured in that resolution.
    if (!supplied) {
        ZAZ_DisplayWindow input, output;
        m_settings->getVideoPosition(input, output);
        application = VideoWindowPair(input, output);
        m_settings->getNativeResolution(nativeWidth, nativeHeight);
    }
    const ZAZ_DisplayWindow& in = application.inputWindow();
    const ZAZ_DisplayWindow& out = application.outputWindow();
    int w = static_cast<int>(nativeWidth), h = static_cast<int>(nativeHeight);
    // Only sizes are compared, not positions; the result decides how display scaling is applied
    // later in the same calculation.
    m_fullScreen = in.width == w && in.height == h && out.width == w && out.height == h;
}

void VideoScalingPolicy::calculateScalingWindowsAndParameters(VideoWindowPair& result, VideoDecoderConversionAndSignalling& signalling,
                                                              unsigned width, unsigned height) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Maps the screen one to one and serves as the neutral starting point for the later steps.
    VideoWindowPair full(width, height, width, height);
    VideoWindowPair upsampling;
    upsamplingScalingWindows(full, upsampling);

    VideoWindowPair application;
    unsigned nativeWidth = 720, nativeHeight = 576;
    applicationScalingWindows(application, nativeWidth, nativeHeight);
    application.normaliseOutputWindow(nativeWidth, nativeHeight);
    // These two merges turn the application pair from native units into screen pixels on both
    // sides. With a 720x576 native size and a 1920x1080 screen, an output window of 360x288
    // becomes 960x540.
    application.mergeScalings(between(width, height, nativeWidth, nativeHeight), application);
    application.mergeScalings(application, between(nativeWidth, nativeHeight, width, height));

    dfcAndSignalling(signalling);
    // Must run before display scaling, which may overwrite the WSS code with 16:9.
    m_activeVideoRegion = VideoScalingManager::getActiveVideoRegion(signalling.wssAspectRatio);

    VideoWindowPair dfc = full;
    VideoScalingManager::getDFCWindows(signalling.dfc, dfc);
    dfc.normaliseOutputWindow(width, height);
    // The conversion acts on the full picture first, and its result is then placed in the
    // application's window.
    result.mergeScalings(dfc, application);

    if (m_mhegCustomiser != nullptr) {
        VideoWindowPair mheg;
        // The customiser gets the pair in its native units, with neither upsampling nor display
        // scaling included.
        mheg.mergeScalings(between(nativeWidth, nativeHeight, width, height), result);
        mheg.mergeScalings(mheg, between(width, height, nativeWidth, nativeHeight));
        m_mhegCustomiser->notifyApplicationAndDfcScalingWindows(mheg);
    }

    // Reset on each calculation, so the getter returns a one-to-one pair when no display scaling
    // applies.
    m_displayScalingWindows = full;
    if (displayScalingWanted()) {
        VideoScalingManager::getDisplayScalingWindowsAndSignalling(m_settings->getDisplayScalingMode(), m_displayScalingWindows, signalling);
        m_displayScalingWindows.normaliseOutputWindow(width, height);
        if (m_fullScreen) {
            result.mergeScalings(result, m_displayScalingWindows);
        } else {
            // A picture in a window (a menu's video preview) is converted within its own window:
            // the screen's conversion taken to the window's place and size. Applied to the screen
            // it would move the picture towards the screen's centre, partly behind the menu.
            const ZAZ_DisplayWindow window = result.outputWindow();
            VideoWindowPair within;
            // The window is enlarged to the screen, converted and shrunk back. For a 960x540
            // window at the origin of a 1920x1080 screen, a 4/3 vertical crop takes 405 of its
            // rows from row 67 and spreads them over all 540.
            within.mergeScalings(VideoWindowPair(window, full.outputWindow()), m_displayScalingWindows);
            within.mergeScalings(within, VideoWindowPair(full.outputWindow(), window));
            result.mergeScalings(result, within);
        }
    }
    // Upsampling goes in front last, which changes the input window from screen pixels to decoded
    // pixels. If an earlier step left the pair empty, it stays empty.
    result.mergeScalings(upsampling, result);
}
