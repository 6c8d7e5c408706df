// AnyVideoScalingPolicy: where the decoded picture of one decoder set goes on the screen and what
// the outputs signal about it.
#ifndef SLX_AV_ANYVIDEOSCALINGPOLICY_H
#define SLX_AV_ANYVIDEOSCALINGPOLICY_H

#include "slx/av/VideoDecoderConversionAndSignalling.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/av/VideoWindowPair.h"
#include "utilities/URect.h"

class AnyVideoScalingPolicy {
public:
    virtual void getDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) = 0;
    virtual URect getActiveVideoRegion() = 0;
    // windows: input in decoded pixels, output in pixels of a width x height output.
    virtual void calculateScalingWindowsAndParameters(VideoWindowPair& windows, VideoDecoderConversionAndSignalling& signalling,
                                                      unsigned width, unsigned height) = 0;
    virtual bool fullScreenScalingWindows() = 0;
    virtual VideoWindowPair getDisplayScalingWindows() = 0;
    virtual void setHorizontalNonLinearScaling(bool on) = 0;
    virtual bool getHorizontalNonLinearScaling() = 0;
    virtual void setTvZoomMode(ZAZ_VideoTVZoomMode mode) = 0;
    virtual ZAZ_VideoTVZoomMode getTvZoomMode() = 0;
    virtual bool performDisplayScaling() = 0;
    virtual VideoDisplayFormat getVideoDisplayFormat() = 0;
    virtual ~AnyVideoScalingPolicy() {}
};

#endif
