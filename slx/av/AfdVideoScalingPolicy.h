// AfdVideoScalingPolicy: the decoder format conversion and output signalling chosen from the
// Active Format Description, the TV's aspect ratio, whether the video is 16:9 and, for 16:9 video
// on a 4:3 TV, the user's conversion scheme (0 to 6).
#ifndef SLX_AV_AFDVIDEOSCALINGPOLICY_H
#define SLX_AV_AFDVIDEOSCALINGPOLICY_H

#include "slx/av/VideoDecoderConversionAndSignalling.h"
#include "slx/av/VideoDisplayTypes.h"
#include "slx/av/VideoTypes.h"

class AfdVideoScalingPolicy {
public:
    // AFD -1 (none) to 15; anything else, and a conversion scheme above 6, reads as none / 0.
    static void getVideoDfcAndSignalling(VideoDecoderConversionAndSignalling& signalling, TVAspectRatio tvAspect, VideoConversion conversion,
                                         ZAZ_VideoAspectRatio videoAspect, ZAZ_VideoAFD afd);
};

#endif
