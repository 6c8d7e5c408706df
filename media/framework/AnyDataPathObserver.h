// What a data path tells the engine: stream types found or removed and playback events.
#ifndef MEDIA_FRAMEWORK_ANYDATAPATHOBSERVER_H
#define MEDIA_FRAMEWORK_ANYDATAPATHOBSERVER_H

namespace Media {

enum DiscoveryEvent { DISCOVERY_FOUND = 0, DISCOVERY_REMOVED = 1 };
enum PlaybackEvent { PLAYBACK_STARTED = 0, PLAYBACK_STOPPED = 1, PLAYBACK_ERROR = 2, PLAYBACK_FINISHED = 3, PLAYBACK_UNDERRUN = 4,
                     PLAYBACK_ENOUGH_DATA = 5 };

class AnyDataPathObserver {
public:
    virtual ~AnyDataPathObserver() = default;
    virtual void notifyStreamUpdate(int streamType, DiscoveryEvent event) = 0;
    virtual void notifyPlaybackEvent(int streamType, PlaybackEvent event) = 0;
};

}  // namespace Media

#endif
