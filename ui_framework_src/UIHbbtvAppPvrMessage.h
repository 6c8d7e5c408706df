// UIHbbtvAppPvrMessage: the HbbTV application asks for a recording operation.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVAPPPVRMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVAPPPVRMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIHbbtvAppPvrMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1061;
    // Any other value: record now with that value.
    enum TargetOperation : int { RESUME = -2, PAUSE = -3, STOP_RECORDING = -4, STOP_TIMESHIFT = -5, SPEED_CHANGED = -6 };
    explicit UIHbbtvAppPvrMessage(const TargetOperation& targetOperation)
        : m_targetOperation(targetOperation) {}
    int type() const override { return MessageType; }
    TargetOperation getTargetOperation() const { return m_targetOperation; }

private:
    TargetOperation m_targetOperation;
};

#endif
