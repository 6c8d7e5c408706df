// UIUsbMouseUnpluggedMessage: a USB mouse was unplugged.
#ifndef UI_FRAMEWORK_SRC_UIUSBMOUSEUNPLUGGEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIUSBMOUSEUNPLUGGEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIUsbMouseUnpluggedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x104E;
    explicit UIUsbMouseUnpluggedMessage(const CountedPointerOfUIMessageTargetPtr& target)
        : UIAnyMessage(target) {}
    int type() const override { return MessageType; }
};

#endif
