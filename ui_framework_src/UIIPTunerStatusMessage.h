// UIIPTunerStatusMessage: the IP tuner's status. The message keeps a copy of the state; the
// status object it was built from stays its creator's.
#ifndef UI_FRAMEWORK_SRC_UIIPTUNERSTATUSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIIPTUNERSTATUSMESSAGE_H

#include "slx/acquisition/IPTunerStatusMessage.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIIPTunerStatusMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1064;
    explicit UIIPTunerStatusMessage(const IPTunerStatusMessage* status) : m_state(status != nullptr ? status->getState() : 0) {}
    int type() const override { return MessageType; }
    unsigned getState() const { return m_state; }

private:
    unsigned m_state;
};

#endif
