// VideoScalingPolicy: the scaling of one decoder set. It combines the ETR 154 upsampling of the
// decoded picture (or the upscaling customiser's windows), the application's video window (the
// display settings', or the MHEG customiser's), the decoder format conversion chosen from AFD, the
// TV's aspect ratio and the conversion scheme, and the display scaling of 4:3 signalling on a 16:9
// panel into one pair of windows for the decoder, and gives the output signalling (WSS and SCART
// codes). A small lock guards its own fields; customisers are called with it held and never call
// back.
#ifndef SLX_AV_VIDEOSCALINGPOLICY_H
#define SLX_AV_VIDEOSCALINGPOLICY_H

#include "slx/av/AnyVideoScalingPolicy.h"

#include <mutex>

class AnyMhegVideoScalingCustomiser;
class AnyTvVideoScalingCustomiser;
class AnyVideoScalingCustomiser;
class AnyZazVideoIF;
class ApplicationDisplaySettings;

class VideoScalingPolicy : public AnyVideoScalingPolicy {
public:
    VideoScalingPolicy();

    bool initialise(AnyZazVideoIF& video, ApplicationDisplaySettings& settings);
    // attach replaces, detach empties the slot.
    void attachTvVideoScalingCustomiser(AnyTvVideoScalingCustomiser& customiser);
    void detachTvVideoScalingCustomiser();
    void attachMhegVideoScalingCustomiser(AnyMhegVideoScalingCustomiser& customiser);
    void detachMhegVideoScalingCustomiser();
    void attachVideoUpscalingCustomiser(AnyVideoScalingCustomiser& customiser);
    void detachVideoUpscalingCustomiser();

    void getDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) override;
    URect getActiveVideoRegion() override;
    void calculateScalingWindowsAndParameters(VideoWindowPair& windows, VideoDecoderConversionAndSignalling& signalling, unsigned width,
                                              unsigned height) override;
    bool fullScreenScalingWindows() override;
    VideoWindowPair getDisplayScalingWindows() override;
    void setHorizontalNonLinearScaling(bool on) override;
    bool getHorizontalNonLinearScaling() override;
    void setTvZoomMode(ZAZ_VideoTVZoomMode mode) override;
    ZAZ_VideoTVZoomMode getTvZoomMode() override;
    bool performDisplayScaling() override;
    VideoDisplayFormat getVideoDisplayFormat() override;

    // Transport-stream sources whose pictures are broadcast video: 0 to 3, 6, 7 and 8.
    static bool performDVBScaling(ZAZ_DeviceSource source);

private:
    void dfcAndSignalling(VideoDecoderConversionAndSignalling& signalling);
    bool displayScalingWanted();
    void upsamplingScalingWindows(const VideoWindowPair& fullScreen, VideoWindowPair& upsampling);
    void applicationScalingWindows(VideoWindowPair& application, unsigned& nativeWidth, unsigned& nativeHeight);

    std::mutex m_mutex;
    AnyZazVideoIF* m_video;
    ApplicationDisplaySettings* m_settings;
    AnyTvVideoScalingCustomiser* m_tvCustomiser;
    AnyMhegVideoScalingCustomiser* m_mhegCustomiser;
    AnyVideoScalingCustomiser* m_upscalingCustomiser;
    URect m_activeVideoRegion;
    bool m_fullScreen;
    VideoWindowPair m_displayScalingWindows;
    bool m_nonLinearScaling;
    ZAZ_VideoTVZoomMode m_zoomMode;
};

#endif
