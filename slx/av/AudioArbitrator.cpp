/*
 * Moves one active-player pointer between players, telling the outgoing player before the pointer
 * changes.
 */
#include "slx/av/AudioArbitrator.h"

void AudioArbitrator::initialise(AnyArbitratedAudioPlayer& defaultPlayer) {
    m_default = &defaultPlayer;
    m_active = &defaultPlayer;
}

void AudioArbitrator::activatePlayer(AnyArbitratedAudioPlayer& player) {
    // A player that activates itself twice is not told to stop on its own account.
    if (m_active == &player) return;
    if (m_active != nullptr) m_active->notifyDeactivate(false);
    m_active = &player;
}

void AudioArbitrator::deactivateActivePlayer(bool playbackEnded) {
    // When the default player is the active one, it is notified too and stays active.
    if (m_active != nullptr) m_active->notifyDeactivate(playbackEnded);
    m_active = m_default;
}
