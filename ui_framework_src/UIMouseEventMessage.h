// UIMouseEventMessage: one mouse event, its words copied.
#ifndef UI_FRAMEWORK_SRC_UIMOUSEEVENTMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMOUSEEVENTMESSAGE_H

#include "porting/system/zaz_mouse.h"
#include "ui_framework_src/UIAnyMessage.h"

// Addressed to one target. The event is held by value, so the poster's structure may go once the
// message is built; the reference from event() ends with the message.
class UIMouseEventMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x104F;
    UIMouseEventMessage(const CountedPointerOfUIMessageTargetPtr& target, ZAZ_MouseEventData event)
        : UIAnyMessage(target), m_event(event) {}
    int type() const override { return MessageType; }
    const ZAZ_MouseEventData& event() const { return m_event; }

private:
    ZAZ_MouseEventData m_event;
};

#endif
