// MediaPlayerPublisher: the media player's playback status, file details and text subtitles,
// raised by the media player interface's call-backs. It keeps the texts and duration of the last
// file details it passed on, for the control API to read back.
#ifndef IVRA_PUBLISHERS_MEDIAPLAYERPUBLISHER_H
#define IVRA_PUBLISHERS_MEDIAPLAYERPUBLISHER_H

#include "ivra/publishers/AnyMediaPlayerListener.h"
#include "ivra/publishers/AnyMediaPlayerPublisher.h"
#include "ivra/publishers/MediaFileDetails.h"
#include "ivra/publishers/PublisherOf.h"

class MediaPlayerPublisher : public PublisherOf<AnyMediaPlayerPublisher, AnyMediaPlayerListener> {
public:
    void mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType streamType);
    // Under the publisher's mutex: keeps the six texts and the duration of details, then gives
    // the caller's record to every listener.
    void mediaFileDetails(MediaFileDetails& details);
    void mediaPlayerSubtitleEvent(const UString& text, unsigned int duration);

    // A copy of the kept texts and duration, taken under the mutex.
    MediaFileDetails lastMediaFileDetails() const;
    // Empties the kept texts and duration; tells nobody.
    void clearMediaFileDetails();

private:
    MediaFileDetails m_lastDetails;
};

#endif
