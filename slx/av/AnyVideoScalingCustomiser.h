// AnyVideoScalingCustomiser: a party that may take over the video windows or the output
// signalling of a scaling policy (the frame upscaler, the MHEG customiser).
#ifndef SLX_AV_ANYVIDEOSCALINGCUSTOMISER_H
#define SLX_AV_ANYVIDEOSCALINGCUSTOMISER_H

#include "slx/av/VideoDecoderConversionAndSignalling.h"
#include "slx/av/VideoWindowPair.h"

class AnyVideoScalingCustomiser {
public:
    // True when it supplies the windows.
    virtual bool getScalingWindows(VideoWindowPair& windows) = 0;
    virtual void getNativeResolution(unsigned& width, unsigned& height) = 0;
    // True when it supplies the conversion and signalling.
    virtual bool getDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling) = 0;
    virtual ~AnyVideoScalingCustomiser() {}
};

// A customiser of a TV build's own scaling; nothing in this receiver attaches one.
class AnyTvVideoScalingCustomiser : public AnyVideoScalingCustomiser {};

#endif
