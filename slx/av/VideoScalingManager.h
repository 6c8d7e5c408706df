// VideoScalingManager: the fixed rules of video scaling: the ETR 154 upsampling of reduced
// resolutions to the full frame, the ratios and windows of each decoder format conversion (DFC),
// the display scaling of 4:3 signalling on 16:9 panels and the active picture of each WSS code.
#ifndef SLX_AV_VIDEOSCALINGMANAGER_H
#define SLX_AV_VIDEOSCALINGMANAGER_H

#include "slx/av/VideoDecoderConversionAndSignalling.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/av/VideoTypes.h"
#include "slx/av/VideoWindowPair.h"
#include "utilities/URect.h"

class VideoScalingManager {
public:
    // The windows that bring a width x height picture up to its frame (720x576, 1280x720 or
    // 1920x1080 by height); nothing when either pointer is missing.
    static void getETR154Windows(unsigned width, unsigned height, VideoWindowPair* pair, ZAZ_DisplayWindow* frame);
    static void getDfcScaling(Ratio& horizontal, Ratio& vertical, DecoderFormatConversion dfc);
    // DFC 0 leaves the pair; others replace it by the DFC's crop or box over its input size.
    static void getDFCWindows(DecoderFormatConversion dfc, VideoWindowPair& pair);
    // False when the mode and WSS code ask for no scaling.
    static bool getDisplayScaling(Ratio& horizontal, Ratio& vertical, const VideoDecoderConversionAndSignalling& signalling,
                                  DisplayScalingConversionMode mode);
    // Only with 4:3 SCART signalling: the pair becomes the display scaling (when there is one) and
    // the signalling 16:9 (WSS 7, SCART 6).
    static void getDisplayScalingWindowsAndSignalling(DisplayScalingConversionMode mode, VideoWindowPair& pair,
                                                      VideoDecoderConversionAndSignalling& signalling);
    // The rows of the 720x576 frame that carry picture under the WSS code.
    static URect getActiveVideoRegion(ZAZ_WSS_AspectRatioCode code);
};

#endif
