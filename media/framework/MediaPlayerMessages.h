// Messages that data-path and decoder threads post to the engine's thread.
#ifndef MEDIA_FRAMEWORK_MEDIAPLAYERMESSAGES_H
#define MEDIA_FRAMEWORK_MEDIAPLAYERMESSAGES_H

#include "media/framework/AnyDataPathObserver.h"

namespace Media {

class AnyMediaPlayerMessage {
public:
    enum { PLAYBACK_EVENT = 0, STREAM_UPDATE = 1 };
    virtual ~AnyMediaPlayerMessage() = default;
    virtual int type() const = 0;
    // The playback the message was posted in: a stop starts the next.
    unsigned generation = 0;
};

class PlaybackEventMessage : public AnyMediaPlayerMessage {
public:
    PlaybackEventMessage(int streamType, PlaybackEvent event) : streamType(streamType), event(event) {}
    int type() const override { return PLAYBACK_EVENT; }
    int streamType;
    PlaybackEvent event;
};

class StreamUpdateMessage : public AnyMediaPlayerMessage {
public:
    StreamUpdateMessage(int streamType, DiscoveryEvent event) : streamType(streamType), event(event) {}
    int type() const override { return STREAM_UPDATE; }
    int streamType;
    DiscoveryEvent event;
};

}  // namespace Media

#endif
