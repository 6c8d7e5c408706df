// AnyVideoEventListener: what a listener of VideoEventPublisher receives. Video decoder and
// window events, raised by the control task's video observer on the reporting thread.
#ifndef IVRA_PUBLISHERS_ANYVIDEOEVENTLISTENER_H
#define IVRA_PUBLISHERS_ANYVIDEOEVENTLISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyVideoEventListener {
public:
    virtual ~AnyVideoEventListener() {}
    virtual void videoScalingEvent(bool scaled) = 0;
    virtual void videoShowingEvent(bool showing) = 0;
    virtual void videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd) = 0;
    virtual void videoDecodingErrorEvent() = 0;
    virtual void videoDecodingRestartedEvent() = 0;
    virtual void videoDecodingStoppedEvent() = 0;
};

#endif
