// The media framework player that renders external text subtitles for the platform media player:
// a file source, the SRT and SUB parsers, a textual subtitle decoder and a subtitle renderer on
// the player's subtitle listener, all made by the media files and players subsystem, which lies
// above the porting layer and installs a factory for it at start-up. Without a factory (or when
// the player cannot be made or initialised) the media player plays without external subtitles.
#ifndef PORTING_MEDIA_ZAZ_MEDIA_FRAMEWORK_H
#define PORTING_MEDIA_ZAZ_MEDIA_FRAMEWORK_H

#include "porting/media/zaz_media_player.h"

#include <cstdint>

class AnyMediaFrameworkPlayer {
public:
    virtual ~AnyMediaFrameworkPlayer() = default;
    // True when the player is ready (its source, parsers, decoder and renderer registered).
    virtual bool initialise() = 0;
    virtual bool play(ZAZ_MediaPlayerEventCallback status, ZAZ_MediaPlayerSubtitleCallback subtitles, void* caller) = 0;
    virtual void stop() = 0;
    // kind 4: an external subtitle file.
    virtual bool selectStream(const char* name, int kind, int number) = 0;
    virtual void setPosition(uint32_t seconds) = 0;
    virtual void setSpeed(int speed) = 0;
    virtual void setTimeCorrection(int kind, int ms) = 0;
};

// Makes the framework player; null when it cannot be made. Called once, at the first open.
typedef AnyMediaFrameworkPlayer* (*ZAZ_MediaFrameworkFactory)();

// Installed by the media files and players subsystem before the first ZAZ_MediaPlayerOpen.
void zaz_media_player_set_framework_factory(ZAZ_MediaFrameworkFactory factory);

#endif
