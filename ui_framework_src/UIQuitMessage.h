// UIQuitMessage: ends the running application's loop and every nested loop.
#ifndef UI_FRAMEWORK_SRC_UIQUITMESSAGE_H
#define UI_FRAMEWORK_SRC_UIQUITMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIQuitMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 1;
    UIQuitMessage() {}
    int type() const override { return MessageType; }
};

#endif
