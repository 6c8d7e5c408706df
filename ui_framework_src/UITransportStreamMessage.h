// UITransportStreamMessage: a multiplex was locked, failed to lock or lost its lock; an own copy of the address.
#ifndef UI_FRAMEWORK_SRC_UITRANSPORTSTREAMMESSAGE_H
#define UI_FRAMEWORK_SRC_UITRANSPORTSTREAMMESSAGE_H

#include "slx/core/TransportStreamAddress.h"
#include "ui_framework_src/UIAnyMessage.h"

class UITransportStreamMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1072;
    enum Status : int { LOCKED = 0, LOCK_FAILED = 1, LOCK_LOST = 2 };
    UITransportStreamMessage(const Status& status, const TransportStreamAddress& address)
        : m_status(status), m_address(address) {}
    int type() const override { return MessageType; }
    Status status() const { return m_status; }
    TransportStreamAddress address() const { return m_address; }

private:
    Status m_status;
    TransportStreamAddress m_address;
};

#endif
