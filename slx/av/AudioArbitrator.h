// AudioArbitrator: lets one audio player at a time drive the main audio decoder. The default
// player (the audio interface, given at initialise) is active at first; the clip player takes the
// decoder by activating itself and gives it back by deactivating. The DVB audio players only ask
// whether the audio interface is active before they start.
//
// No lock of its own: it is called with the audio mutex held.
#ifndef SLX_AV_AUDIOARBITRATOR_H
#define SLX_AV_AUDIOARBITRATOR_H

#include "slx/av/AnyArbitratedAudioPlayer.h"

class AudioArbitrator {
public:
    AudioArbitrator() : m_default(nullptr), m_active(nullptr) {}

    // The player becomes the default and the active one.
    void initialise(AnyArbitratedAudioPlayer& defaultPlayer);
    // When the player is not the active one, the active one is told notifyDeactivate(false) and
    // the player becomes active.
    void activatePlayer(AnyArbitratedAudioPlayer& player);
    // The active player is told notifyDeactivate(flag); the default player becomes active again.
    void deactivateActivePlayer(bool playbackEnded);
    bool isActive(const AnyArbitratedAudioPlayer& player) const { return m_active == &player; }

private:
    AnyArbitratedAudioPlayer* m_default;
    AnyArbitratedAudioPlayer* m_active;
};

#endif
