#include "media/framework/MediaPlayer.h"

#include "media/framework/MediaPlayerImpl.h"
#include "utilities/QuoltTracer.h"

#include <new>

namespace Media {
namespace {
QuoltTracer s_tracer("MediaPlayerImpl", false);
}

MediaPlayer::MediaPlayer() : m_impl(new (std::nothrow) MediaPlayerImpl()) {}

MediaPlayer::~MediaPlayer() { delete m_impl; }

bool MediaPlayer::initialise() {
    if (m_impl == nullptr) return false;
    if (m_impl->initialise()) return true;
    delete m_impl;
    m_impl = nullptr;
    return false;
}

bool MediaPlayer::registerSource(AnySource* source) { return m_impl != nullptr && m_impl->registerSource(source); }
bool MediaPlayer::registerParser(AnyParser* parser) { return m_impl != nullptr && m_impl->registerParser(parser); }
bool MediaPlayer::registerDecoder(AnyDecoder* decoder) { return m_impl != nullptr && m_impl->registerDecoder(decoder); }
bool MediaPlayer::registerRenderer(AnyRenderer* renderer) { return m_impl != nullptr && m_impl->registerRenderer(renderer); }
SubtitleListener* MediaPlayer::subtitleListener() { return m_impl != nullptr ? m_impl->subtitleListener() : nullptr; }

bool MediaPlayer::selectStream(const char* filespec, int streamType, int index) {
    return m_impl != nullptr && m_impl->selectStream(filespec, streamType, index);
}

bool MediaPlayer::play(ZAZ_MediaPlayerEventCallback events, ZAZ_MediaPlayerSubtitleCallback subtitles, void* user) {
    return m_impl != nullptr && m_impl->play(events, subtitles, user);
}

bool MediaPlayer::stop() { return m_impl != nullptr && m_impl->stop(); }
bool MediaPlayer::setSpeed(int speed) { return m_impl != nullptr && m_impl->setSpeed(speed); }
int MediaPlayer::getSpeed() { return m_impl != nullptr ? m_impl->getSpeed() : 0; }
bool MediaPlayer::setPosition(uint32_t seconds) { return m_impl != nullptr && m_impl->setPosition(seconds); }
uint32_t MediaPlayer::getPosition() { return m_impl != nullptr ? m_impl->getPosition() : 0; }
bool MediaPlayer::setTimeCorrection(int streamType, int32_t ms) { return m_impl != nullptr && m_impl->setTimeCorrection(streamType, ms); }

ZAZ_MediaPlayerFileDetails* MediaPlayer::getFileDetails(const char* filespec, bool flag) {
    return m_impl != nullptr ? m_impl->getFileDetails(filespec, flag) : nullptr;
}

void MediaPlayer::releaseFileDetails(ZAZ_MediaPlayerFileDetails* details) {
    if (m_impl != nullptr) m_impl->releaseFileDetails(details);
}

}  // namespace Media
