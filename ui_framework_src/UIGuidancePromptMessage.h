// UIGuidancePromptMessage: the MHEG host asks the viewer to accept a guidance restriction and
// waits on the handler without a time-out. The receiver takes the handler and answers it once; a
// message that ends still holding it (refused by the queue, dropped unread, or read but not
// taken) answers "not accepted", so the MHEG host is never left waiting. The handler belongs to
// the MHEG host.
#ifndef UI_FRAMEWORK_SRC_UIGUIDANCEPROMPTMESSAGE_H
#define UI_FRAMEWORK_SRC_UIGUIDANCEPROMPTMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

class GuidanceHandler;

class UIGuidancePromptMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x103D;
    UIGuidancePromptMessage(const CountedPointerOfUIMessageTargetPtr& target, const UString& restriction, GuidanceHandler* handler)
        : UIAnyMessage(target), m_restriction(restriction), m_handler(handler) {}
    ~UIGuidancePromptMessage() override;
    int type() const override { return MessageType; }
    const UString& restriction() const { return m_restriction; }
    // The handler, still held by the message.
    GuidanceHandler* handler() const { return m_handler; }
    // The handler, which the caller now answers; a second call gives null.
    GuidanceHandler* takeHandler() const {
        GuidanceHandler* handler = m_handler;
        m_handler = nullptr;
        return handler;
    }

private:
    UString m_restriction;
    mutable GuidanceHandler* m_handler;
};

#endif
