#include "slx/av/Mp2AudioPlayer.h"

#include "slx/av/AnyZazAudioIF.h"
#include "slx/av/AudioArbitrator.h"
#include "utilities/QuoltTracer.h"
#include "utilities/ZidadMutex.h"

#include <cstring>
#include <new>

namespace {
QuoltTracer s_tracer("slx/mp2audioplayer", false);
}

Mp2AudioPlayer::Mp2AudioPlayer(AnyZazAudioIF& audio, ZidadMutex& audioMutex, AudioArbitrator& arbitrator)
    : m_audioMutex(audioMutex), m_arbitrator(arbitrator), m_audio(audio), m_listener(nullptr), m_clipLength(0) {}

void Mp2AudioPlayer::attach(AnyAudioIFEventsObserver& observer) {
    ZidadMutexLock lock(m_audioMutex);
    m_notifier.attach(observer);
}

void Mp2AudioPlayer::detach(AnyAudioIFEventsObserver& observer) {
    ZidadMutexLock lock(m_audioMutex);
    m_notifier.detach(observer);
}

bool Mp2AudioPlayer::audioFileLoad(const unsigned char* data, long length) {
    ZidadMutexLock lock(m_audioMutex);
    if (data == nullptr || length <= 0) return false;
    std::unique_ptr<unsigned char[]> copy(new (std::nothrow) unsigned char[static_cast<size_t>(length)]);
    if (!copy) return false;
    std::memcpy(copy.get(), data, static_cast<size_t>(length));
    m_clip = std::move(copy);
    m_clipLength = length;
    return true;
}

bool Mp2AudioPlayer::audioFilePlay(int count) {
    ZidadMutexLock lock(m_audioMutex);
    // The active player (broadcast audio, or a clip still playing) loses the decoder.
    m_arbitrator.deactivateActivePlayer(true);
    if (!m_clip || m_clipLength == 0 || m_listener == nullptr || count < 0) return false;
    if (!m_audio.audioFileLoad(m_clip.get(), m_clipLength)) return false;
    if (!m_audio.audioPlaySample(static_cast<unsigned>(count), *m_listener)) return false;
    m_arbitrator.activatePlayer(*this);
    m_audio.audioPause(ZAZ_PLAY_NORMAL_SPEED);
    return true;
}

bool Mp2AudioPlayer::audioFileStop(bool playbackEnded) {
    ZidadMutexLock lock(m_audioMutex);
    if (!m_arbitrator.isActive(*this)) return false;
    if (!m_audio.audioStop()) return false;
    m_arbitrator.deactivateActivePlayer(playbackEnded);
    return true;
}

bool Mp2AudioPlayer::freezeAudio(ZAZ_FreezeMode mode) {
    ZidadMutexLock lock(m_audioMutex);
    if (!m_arbitrator.isActive(*this)) return false;
    return m_audio.audioPause(mode);
}

void Mp2AudioPlayer::notifyDeactivate(bool playbackEnded) {
    if (playbackEnded) m_notifier.notifyPlaybackComplete();
}
