// UIMHEGInterruptionStatusMessage: whether the running MHEG application may be interrupted.
#ifndef UI_FRAMEWORK_SRC_UIMHEGINTERRUPTIONSTATUSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMHEGINTERRUPTIONSTATUSMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

// Carries one flag, set at construction and never changed here, from the poster to the receiver.
// It hands the base no target, so the type code alone identifies it.
class UIMHEGInterruptionStatusMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1021;
    explicit UIMHEGInterruptionStatusMessage(bool interruptible)
        : m_interruptible(interruptible) {}
    int type() const override { return MessageType; }
    bool isInterruptible() const { return m_interruptible; }

private:
    bool m_interruptible;
};

#endif
