// AnyMhegVideoScalingCustomiser: the customiser through which a running MHEG application places
// the video; it also hears the windows the policy computed and the decoder's aspect ratio.
#ifndef SLX_AV_ANYMHEGVIDEOSCALINGCUSTOMISER_H
#define SLX_AV_ANYMHEGVIDEOSCALINGCUSTOMISER_H

#include "slx/av/AnyVideoScalingCustomiser.h"
#include "slx/av/VideoTypes.h"

class AnyMhegVideoScalingCustomiser : public AnyVideoScalingCustomiser {
public:
    virtual void notifyApplicationAndDfcScalingWindows(const VideoWindowPair& windows) = 0;
    virtual bool allowDisplayScaling() = 0;
    virtual void notifyVideoAspectRatio(ZAZ_VideoAspectRatio ratio) = 0;
};

#endif
