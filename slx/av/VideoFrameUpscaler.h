// VideoFrameUpscaler: the upscaling customiser for pictures that are fitted to the 720x576 frame
// by their aspect ratio rather than by ETR 154 (transport-stream source 7 only; for any other
// source it supplies nothing).
#ifndef SLX_AV_VIDEOFRAMEUPSCALER_H
#define SLX_AV_VIDEOFRAMEUPSCALER_H

#include "slx/av/AnyVideoScalingCustomiser.h"

class AnyZazVideoIF;
class ApplicationDisplaySettings;

class VideoFrameUpscaler : public AnyVideoScalingCustomiser {
public:
    VideoFrameUpscaler(unsigned nativeWidth = 720, unsigned nativeHeight = 576);

    bool initialise(ApplicationDisplaySettings& settings, const AnyZazVideoIF& video);

    bool getScalingWindows(VideoWindowPair& windows) override;
    void getNativeResolution(unsigned& width, unsigned& height) override;
    bool getDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) override;

    enum : unsigned { UPSCALED_SOURCE = 7 };

private:
    bool active() const;

    unsigned m_nativeWidth;
    unsigned m_nativeHeight;
    ApplicationDisplaySettings* m_settings;
    const AnyZazVideoIF* m_video;
};

#endif
