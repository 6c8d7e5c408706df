/*
 * Turns the clients' mute flags, one volume and the audio description offset into setVolume calls
 * on two decoders. Public methods take the mutex and leave the work to private helpers, which
 * expect it to be held. initialise must have succeeded before the others are used, since they lock
 * that mutex.
 */
#include "slx/av/AudioOutputControl.h"

// The null decoder lets every method call m_adAudio without a test. The stored volume starts at
// 100, but nothing is sent to a decoder here.
AudioOutputControl::AudioOutputControl(AnyZazAudioIF& mainAudio)
    : m_mainAudio(mainAudio), m_adAudio(&AnyZazAudioIF::nullInstance()), m_volume(MAXIMUM_VOLUME), m_adRelativeVolume(0), m_clientCount(0) {
    for (bool& muted : m_muted) muted = false;
}

bool AudioOutputControl::initialise() { return m_mutex.initialise(); }

int AudioOutputControl::registerClient() {
    ZidadMutexLock lock(m_mutex);
    // Ids run from 0 to 3 and are not given back; a fifth client gets -1, which muteOn ignores.
    if (m_clientCount >= CLIENTS) return -1;
    return m_clientCount++;
}

void AudioOutputControl::muteOn(int client) {
    ZidadMutexLock lock(m_mutex);
    if (client < 0 || client >= CLIENTS) return;
    m_muted[client] = true;
    // Only the decoder level drops to 0; m_volume is kept so that muteOff can restore it.
    m_mainAudio.setVolume(0, false);
    m_adAudio->setVolume(0, false);
}

void AudioOutputControl::muteOff(int client) {
    ZidadMutexLock lock(m_mutex);
    if (client >= 0 && client < CLIENTS) m_muted[client] = false;
    if (!isMutedInternal()) applyVolumes();
}

bool AudioOutputControl::isMuted() const {
    ZidadMutexLock lock(m_mutex);
    return isMutedInternal();
}

unsigned AudioOutputControl::getVolume() const {
    ZidadMutexLock lock(m_mutex);
    return m_volume;
}

void AudioOutputControl::setVolume(unsigned volume) {
    ZidadMutexLock lock(m_mutex);
    if (volume > MAXIMUM_VOLUME) return;
    m_volume = volume;
    if (!isMutedInternal()) applyVolumes();
}

void AudioOutputControl::refreshVolume() {
    ZidadMutexLock lock(m_mutex);
    if (isMutedInternal()) {
        m_mainAudio.setVolume(0, true);
        m_adAudio->setVolume(0, true);
    } else {
        applyVolumes();
    }
}

void AudioOutputControl::setADRelativeVolume(int offset) {
    ZidadMutexLock lock(m_mutex);
    m_adRelativeVolume = offset;
    m_adAudio->setVolume(adVolume(), isMutedInternal());
}

int AudioOutputControl::getADRelativeVolume() const {
    ZidadMutexLock lock(m_mutex);
    return m_adRelativeVolume;
}

unsigned AudioOutputControl::calculateADVolume() const {
    ZidadMutexLock lock(m_mutex);
    return adVolume();
}

bool AudioOutputControl::isMutedInternal() const {
    for (bool muted : m_muted) {
        if (muted) return true;
    }
    return false;
}

unsigned AudioOutputControl::adVolume() const {
    // The sum is signed because unsigned arithmetic would wrap below zero. Volume 20 with offset
    // -30 gives -10 and returns 0; 90 with 30 gives 120 and returns 100.
    long volume = static_cast<long>(m_volume) + m_adRelativeVolume;
    if (volume < 0) return 0;
    if (volume > MAXIMUM_VOLUME) return MAXIMUM_VOLUME;
    return static_cast<unsigned>(volume);
}

void AudioOutputControl::applyVolumes() {
    m_mainAudio.setVolume(m_volume, false);
    m_adAudio->setVolume(adVolume(), false);
}
