#include "slx/av/NullZazAudioIF.h"

AnyZazAudioIF& AnyZazAudioIF::nullInstance() {
    static NullZazAudioIF instance;
    return instance;
}
