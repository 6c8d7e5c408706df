// AnyVideoIFEventsObserver: an observer of a video decoder's events (the service supervisor, the
// control task). Called on the video interface's notification thread with that interface's
// mutex held: an observer only records or posts, and never calls back into the same interface.
#ifndef SLX_AV_ANYVIDEOIFEVENTSOBSERVER_H
#define SLX_AV_ANYVIDEOIFEVENTSOBSERVER_H

#include "slx/av/VideoTypes.h"

class VideoWindowPair;

class AnyVideoIFEventsObserver {
public:
    // The decoder shows its first picture of the stream's aspect ratio.
    virtual void videoDecodeStartedEvent(ZAZ_VideoAspectRatio aspectRatio) = 0;
    // The picture's placement: full screen or not, and the display scaling windows.
    virtual void videoScalingEvent(bool fullScreen, const VideoWindowPair& displayWindows) = 0;
    virtual void videoShowingEvent(bool showing) = 0;
    virtual void videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd) = 0;
    virtual void videoDecodingErrorEvent() = 0;
    virtual void videoDecodingRestartedEvent() = 0;
    virtual void videoDecodingStoppedEvent() = 0;
    virtual ~AnyVideoIFEventsObserver() {}
};

#endif
