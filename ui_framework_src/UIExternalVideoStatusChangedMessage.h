// UIExternalVideoStatusChangedMessage: an external video source became active or inactive; its id is 1 when active, else 0.
#ifndef UI_FRAMEWORK_SRC_UIEXTERNALVIDEOSTATUSCHANGEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIEXTERNALVIDEOSTATUSCHANGEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIExternalVideoStatusChangedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1023;
    UIExternalVideoStatusChangedMessage(bool active, unsigned source)
        : m_active(active), m_source(source) {}
    int type() const override { return MessageType; }
    int id() const override { return m_active ? 1 : 0; }
    bool active() const { return m_active; }
    unsigned source() const { return m_source; }

private:
    bool m_active;
    unsigned m_source;
};

#endif
