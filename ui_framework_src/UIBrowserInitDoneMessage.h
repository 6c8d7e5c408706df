// UIBrowserInitDoneMessage: the browser has started.
#ifndef UI_FRAMEWORK_SRC_UIBROWSERINITDONEMESSAGE_H
#define UI_FRAMEWORK_SRC_UIBROWSERINITDONEMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIBrowserInitDoneMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x105A;
    UIBrowserInitDoneMessage() {}
    int type() const override { return MessageType; }
};

#endif
