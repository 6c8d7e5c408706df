#include "slx/av/NullAudioDescrambler.h"

AnyAudioDescrambler& AnyAudioDescrambler::nullInstance() {
    static NullAudioDescrambler instance;
    return instance;
}
