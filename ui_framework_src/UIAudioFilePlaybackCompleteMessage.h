// UIAudioFilePlaybackCompleteMessage: an audio file finished playing.
#ifndef UI_FRAMEWORK_SRC_UIAUDIOFILEPLAYBACKCOMPLETEMESSAGE_H
#define UI_FRAMEWORK_SRC_UIAUDIOFILEPLAYBACKCOMPLETEMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIAudioFilePlaybackCompleteMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1025;
    UIAudioFilePlaybackCompleteMessage() {}
    int type() const override { return MessageType; }
};

#endif
