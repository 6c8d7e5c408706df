// UINewModalTargetMessage: tells the application that a new modal target is on top.
#ifndef UI_FRAMEWORK_SRC_UINEWMODALTARGETMESSAGE_H
#define UI_FRAMEWORK_SRC_UINEWMODALTARGETMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UINewModalTargetMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x100D;
    explicit UINewModalTargetMessage(const CountedPointerOfUIMessageTargetPtr& target) : UIAnyMessage(target) {}
    int type() const override { return MessageType; }
};

#endif
