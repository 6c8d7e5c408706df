// UIVideoDecodingErrorMessage: the video decoder reported an error.
#ifndef UI_FRAMEWORK_SRC_UIVIDEODECODINGERRORMESSAGE_H
#define UI_FRAMEWORK_SRC_UIVIDEODECODINGERRORMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIVideoDecodingErrorMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1019;
    UIVideoDecodingErrorMessage() {}
    int type() const override { return MessageType; }
};

#endif
