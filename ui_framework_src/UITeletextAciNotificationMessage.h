// UITeletextAciNotificationMessage: the state of the teletext automatic channel installation.
#ifndef UI_FRAMEWORK_SRC_UITELETEXTACINOTIFICATIONMESSAGE_H
#define UI_FRAMEWORK_SRC_UITELETEXTACINOTIFICATIONMESSAGE_H

#include "ivra/publishers/PublishedTypes.h"
#include "ui_framework_src/UIAnyMessage.h"

class UITeletextAciNotificationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x101D;
    UITeletextAciNotificationMessage(const CountedPointerOfUIMessageTargetPtr& target, TeletextAciState state)
        : UIAnyMessage(target), m_state(state) {}
    int type() const override { return MessageType; }
    virtual TeletextAciState state() const { return m_state; }

private:
    TeletextAciState m_state;
};

#endif
