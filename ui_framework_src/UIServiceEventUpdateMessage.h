// UIServiceEventUpdateMessage: the now/next or schedule events of a service changed.
#ifndef UI_FRAMEWORK_SRC_UISERVICEEVENTUPDATEMESSAGE_H
#define UI_FRAMEWORK_SRC_UISERVICEEVENTUPDATEMESSAGE_H

#include "ivra/publishers/PublishedTypes.h"
#include "ui_framework_src/UIAnyMessage.h"

// Hands its target to the base and keeps the service handle and event type unchanged from
// construction. id() is not overridden here, so a receiver checks type() and then casts to read
// the handle from serviceHandle().
class UIServiceEventUpdateMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1012;
    UIServiceEventUpdateMessage(const CountedPointerOfUIMessageTargetPtr& target, int serviceHandle, IVRAEventType eventType)
        : UIAnyMessage(target), m_serviceHandle(serviceHandle), m_eventType(eventType) {}
    int type() const override { return MessageType; }
    int serviceHandle() const { return m_serviceHandle; }
    IVRAEventType eventType() const { return m_eventType; }

private:
    int m_serviceHandle;
    IVRAEventType m_eventType;
};

#endif
