// UITimerMessage: a UI timer has fired; addressed to the target that set it. The handle belongs
// to the UI thread's timer list, which delivers the message only while the timer is registered.
#ifndef UI_FRAMEWORK_SRC_UITIMERMESSAGE_H
#define UI_FRAMEWORK_SRC_UITIMERMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

struct UITimerHandle;

class UITimerMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1006;
    UITimerMessage(const CountedPointerOfUIMessageTargetPtr& target, int timerId, UITimerHandle* handle)
        : UIAnyMessage(target), m_timerId(timerId), m_handle(handle) {}
    int type() const override { return MessageType; }
    int id() const override { return m_timerId; }
    UITimerHandle* timerHandle() const { return m_handle; }

private:
    int m_timerId;
    UITimerHandle* m_handle;
};

#endif
