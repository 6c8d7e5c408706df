// UIUsbMouseDetectedMessage: a USB mouse was plugged in.
#ifndef UI_FRAMEWORK_SRC_UIUSBMOUSEDETECTEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIUSBMOUSEDETECTEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIUsbMouseDetectedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x104D;
    explicit UIUsbMouseDetectedMessage(const CountedPointerOfUIMessageTargetPtr& target)
        : UIAnyMessage(target) {}
    int type() const override { return MessageType; }
};

#endif
