// The framework player that the porting layer's media player drives for external subtitle files:
// a MediaPlayer with the file source, the SRT parser (first, so that it claims SRT files), the
// SUB parser, the text subtitle decoder and the subtitle renderer on the engine's listener.
#ifndef MEDIA_FRAMEWORK_MEDIAFRAMEWORKPLAYER_H
#define MEDIA_FRAMEWORK_MEDIAFRAMEWORKPLAYER_H

#include "media/framework/MediaPlayer.h"
#include "media/framework/SubtitleListener.h"
#include "porting/media/zaz_media_framework.h"

namespace Media {

class MediaFrameworkPlayer : public AnyMediaFrameworkPlayer {
public:
    MediaFrameworkPlayer() = default;
    bool initialise() override;
    bool play(ZAZ_MediaPlayerEventCallback status, ZAZ_MediaPlayerSubtitleCallback subtitles, void* caller) override;
    void stop() override;
    bool selectStream(const char* name, int kind, int number) override;
    void setPosition(uint32_t seconds) override;
    void setSpeed(int speed) override;
    void setTimeCorrection(int kind, int ms) override;
    MediaPlayer& player() { return m_player; }
    // The factory the porting layer's media player calls at its first open.
    static AnyMediaFrameworkPlayer* make();

private:
    MediaPlayer m_player;
};

}  // namespace Media

#endif
