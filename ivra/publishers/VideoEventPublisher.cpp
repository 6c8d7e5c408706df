/*
 * Turns each video decoder or window event into one notify call on the PublisherOf base, passing a
 * pointer to the matching listener method and the arguments unchanged. Nothing is stored or
 * filtered here; holding the listeners and walking over them is left to the base.
 */
#include "ivra/publishers/VideoEventPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/VideoEventPublisher", false);

}  // namespace

void VideoEventPublisher::videoScalingEvent(bool scaled) {
    notify(&AnyVideoEventListener::videoScalingEvent, scaled);
}

void VideoEventPublisher::videoShowingEvent(bool showing) {
    notify(&AnyVideoEventListener::videoShowingEvent, showing);
}

void VideoEventPublisher::videoAttributeChangedEvent(ZAZ_VideoAspectRatio aspectRatio, ZAZ_VideoAFD afd) {
    notify(&AnyVideoEventListener::videoAttributeChangedEvent, aspectRatio, afd);
}

void VideoEventPublisher::videoDecodingErrorEvent() { notify(&AnyVideoEventListener::videoDecodingErrorEvent); }

void VideoEventPublisher::videoDecodingRestartedEvent() {
    notify(&AnyVideoEventListener::videoDecodingRestartedEvent);
}

void VideoEventPublisher::videoDecodingStoppedEvent() { notify(&AnyVideoEventListener::videoDecodingStoppedEvent); }
