#include "slx/av/NullDvbAudioPlayer.h"

NullDvbAudioPlayer& NullDvbAudioPlayer::instance() {
    static NullDvbAudioPlayer player;
    return player;
}

AnyDvbAudioPlayer& AnyDvbAudioPlayer::nullInstance() { return NullDvbAudioPlayer::instance(); }
