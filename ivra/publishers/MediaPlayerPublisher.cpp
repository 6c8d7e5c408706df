#include "ivra/publishers/MediaPlayerPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/MediaPlayerPublisher", false);

}  // namespace

void MediaPlayerPublisher::mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType streamType) {
    notify(&AnyMediaPlayerListener::mediaPlayerStatusEvent, status, streamType);
}

void MediaPlayerPublisher::mediaFileDetails(MediaFileDetails& details) {
    ZidadMutexLock lock(listenerMutex());
    m_lastDetails.copyTextsAndDuration(details);
    notifyHeld(&AnyMediaPlayerListener::mediaFileDetails, details);
}

void MediaPlayerPublisher::mediaPlayerSubtitleEvent(const UString& text, unsigned int duration) {
    notify(&AnyMediaPlayerListener::mediaPlayerSubtitleEvent, text, duration);
}

MediaFileDetails MediaPlayerPublisher::lastMediaFileDetails() const {
    MediaFileDetails copy;
    ZidadMutexLock lock(listenerMutex());
    copy.copyTextsAndDuration(m_lastDetails);
    return copy;
}

void MediaPlayerPublisher::clearMediaFileDetails() {
    ZidadMutexLock lock(listenerMutex());
    m_lastDetails.clearTextsAndDuration();
}
