// UICloseMessageLoopsMessage: pushed to the front of the UI queue to end every nested message loop.
#ifndef UI_FRAMEWORK_SRC_UICLOSEMESSAGELOOPSMESSAGE_H
#define UI_FRAMEWORK_SRC_UICLOSEMESSAGELOOPSMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UICloseMessageLoopsMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 11;
    UICloseMessageLoopsMessage() {}
    int type() const override { return MessageType; }
};

#endif
