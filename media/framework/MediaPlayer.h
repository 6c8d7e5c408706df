// The data-path framework's player as the porting layer's media player uses it: a facade over
// the engine (MediaPlayerImpl).
#ifndef MEDIA_FRAMEWORK_MEDIAPLAYER_H
#define MEDIA_FRAMEWORK_MEDIAPLAYER_H

#include "porting/media/zaz_media_player.h"

#include <cstdint>

namespace Media {

class AnySource;
class AnyParser;
class AnyDecoder;
class AnyRenderer;
class MediaPlayerImpl;
class SubtitleListener;

class MediaPlayer {
public:
    MediaPlayer();
    ~MediaPlayer();
    // False without an engine; an engine that fails to initialise is deleted.
    bool initialise();
    bool registerSource(AnySource* source);
    bool registerParser(AnyParser* parser);
    bool registerDecoder(AnyDecoder* decoder);
    bool registerRenderer(AnyRenderer* renderer);
    // The listener to hand to the subtitle renderer; null without an engine.
    SubtitleListener* subtitleListener();
    bool selectStream(const char* filespec, int streamType, int index);
    bool play(ZAZ_MediaPlayerEventCallback events, ZAZ_MediaPlayerSubtitleCallback subtitles, void* user);
    bool stop();
    bool setSpeed(int speed);
    int getSpeed();
    bool setPosition(uint32_t seconds);
    uint32_t getPosition();
    bool setTimeCorrection(int streamType, int32_t ms);
    ZAZ_MediaPlayerFileDetails* getFileDetails(const char* filespec, bool flag);
    void releaseFileDetails(ZAZ_MediaPlayerFileDetails* details);
    MediaPlayerImpl* engine() { return m_impl; }

private:
    MediaPlayer(const MediaPlayer&) = delete;
    MediaPlayer& operator=(const MediaPlayer&) = delete;
    MediaPlayerImpl* m_impl;
};

}  // namespace Media

#endif
