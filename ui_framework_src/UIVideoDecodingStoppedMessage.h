// UIVideoDecodingStoppedMessage: video decoding stopped.
#ifndef UI_FRAMEWORK_SRC_UIVIDEODECODINGSTOPPEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIVIDEODECODINGSTOPPEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIVideoDecodingStoppedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x101B;
    UIVideoDecodingStoppedMessage() {}
    int type() const override { return MessageType; }
};

#endif
