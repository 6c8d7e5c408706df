// AnyVideoIFEventsObserver: an observer of a video decoder's events (the service supervisor, the
// control task). Called on the video interface's notification thread with that interface's
// mutex held: an observer only records or posts, and never calls back into the same interface.
#ifndef SLX_AV_ANYVIDEOIFEVENTSOBSERVER_H
#define SLX_AV_ANYVIDEOIFEVENTSOBSERVER_H

class AnyVideoIFEventsObserver {
public:
    // The decoder shows its first picture; aspectRatio is the porting layer's aspect ratio code.
    virtual void videoDecodeStartedEvent(int aspectRatio) = 0;
    virtual void videoScalingEvent() = 0;
    virtual void videoShowingEvent() = 0;
    virtual void videoAttributeChangedEvent() = 0;
    virtual void videoDecodingErrorEvent() = 0;
    virtual void videoDecodingRestartedEvent() = 0;
    virtual void videoDecodingStoppedEvent() = 0;
    virtual ~AnyVideoIFEventsObserver() {}
};

#endif
