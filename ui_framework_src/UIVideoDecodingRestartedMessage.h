// UIVideoDecodingRestartedMessage: video decoding started again.
#ifndef UI_FRAMEWORK_SRC_UIVIDEODECODINGRESTARTEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIVIDEODECODINGRESTARTEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIVideoDecodingRestartedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x101A;
    UIVideoDecodingRestartedMessage() {}
    int type() const override { return MessageType; }
};

#endif
