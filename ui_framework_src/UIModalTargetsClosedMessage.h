// UIModalTargetsClosedMessage: tells the application that the close-loops message has ended its loop.
#ifndef UI_FRAMEWORK_SRC_UIMODALTARGETSCLOSEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMODALTARGETSCLOSEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIModalTargetsClosedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x100C;
    explicit UIModalTargetsClosedMessage(const CountedPointerOfUIMessageTargetPtr& target) : UIAnyMessage(target) {}
    int type() const override { return MessageType; }
};

#endif
