#include "media/framework/MediaFrameworkPlayer.h"

#include "media/framework/ContainerSubtitleParser.h"
#include "media/framework/SrtParser.h"
#include "media/framework/SubParser.h"
#include "media/framework/SubtitleRenderer.h"
#include "media/framework/TextualSubtitleDecoder.h"
#include "media/framework/ZazFsSource.h"

namespace Media {

AnyMediaFrameworkPlayer* MediaFrameworkPlayer::make() { return new MediaFrameworkPlayer(); }

bool MediaFrameworkPlayer::initialise() {
    SubtitleListener* listener = m_player.subtitleListener();
    if (listener == nullptr) return false;
    // The pools own what was registered; a refused prototype is the caller's to delete.
    AnySource* source = new ZazFsSource();
    AnyParser* srt = new SrtParser();
    AnyParser* sub = new SubParser();
    AnyParser* container = new ContainerSubtitleParser();
    AnyDecoder* decoder = new TextualSubtitleDecoder();
    AnyRenderer* renderer = new SubtitleRenderer(listener);
    bool ok = true;
    if (!m_player.registerSource(source)) {
        delete source;
        ok = false;
    }
    // The film parser first: its check is of the containers' own magic numbers, which the text
    // parsers' looser checks could take for text.
    if (!m_player.registerParser(container)) {
        delete container;
        ok = false;
    }
    if (!m_player.registerParser(srt)) {
        delete srt;
        ok = false;
    }
    if (!m_player.registerParser(sub)) {
        delete sub;
        ok = false;
    }
    if (!m_player.registerDecoder(decoder)) {
        delete decoder;
        ok = false;
    }
    if (!m_player.registerRenderer(renderer)) {
        delete renderer;
        ok = false;
    }
    return ok && m_player.initialise();
}

// The film's own events come from the platform: the engine's events here tell only of the
// subtitle file (its start, its end, a broken file) and would read as the film's, so they are not
// passed on.
bool MediaFrameworkPlayer::play(ZAZ_MediaPlayerEventCallback, ZAZ_MediaPlayerSubtitleCallback subtitles, void* caller) {
    return m_player.play(nullptr, subtitles, caller);
}

void MediaFrameworkPlayer::stop() { m_player.stop(); }

bool MediaFrameworkPlayer::selectStream(const char* name, int kind, int number) { return m_player.selectStream(name, kind, number); }

void MediaFrameworkPlayer::setPosition(uint32_t seconds) { m_player.setPosition(seconds); }

void MediaFrameworkPlayer::setSpeed(int speed) { m_player.setSpeed(speed); }

void MediaFrameworkPlayer::setTimeCorrection(int kind, int ms) { m_player.setTimeCorrection(kind, ms); }

}  // namespace Media
