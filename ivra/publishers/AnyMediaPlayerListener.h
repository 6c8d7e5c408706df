// AnyMediaPlayerListener: what a listener of MediaPlayerPublisher receives: playback status, the
// details of the file being played, and text subtitles.
#ifndef IVRA_PUBLISHERS_ANYMEDIAPLAYERLISTENER_H
#define IVRA_PUBLISHERS_ANYMEDIAPLAYERLISTENER_H

#include "ivra/publishers/PublishedTypes.h"
#include "utilities/UString.h"

class MediaFileDetails;

class AnyMediaPlayerListener {
public:
    virtual ~AnyMediaPlayerListener() {}
    virtual void mediaPlayerStatusEvent(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType streamType) = 0;
    virtual void mediaFileDetails(MediaFileDetails& details) = 0;
    virtual void mediaPlayerSubtitleEvent(const UString& text, unsigned int duration) = 0;
};

#endif
