// VideoEventPublisher: video decoder and window events, raised by the control task's video
// observer on the reporting thread.
#ifndef IVRA_PUBLISHERS_VIDEOEVENTPUBLISHER_H
#define IVRA_PUBLISHERS_VIDEOEVENTPUBLISHER_H

#include "ivra/publishers/AnyVideoEventPublisher.h"
#include "ivra/publishers/AnyVideoEventListener.h"
#include "ivra/publishers/PublisherOf.h"

class VideoEventPublisher : public PublisherOf<AnyVideoEventPublisher, AnyVideoEventListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void videoScalingEvent(bool scaled);
    void videoShowingEvent(bool showing);
    void videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd);
    void videoDecodingErrorEvent();
    void videoDecodingRestartedEvent();
    void videoDecodingStoppedEvent();
};

#endif
