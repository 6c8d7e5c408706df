// UIButtonPushedNotifyMessage: a button tells its parent window, synchronously, that it was pushed; its id is the button id. Built on the widget's stack, never posted.
#ifndef UI_FRAMEWORK_SRC_UIBUTTONPUSHEDNOTIFYMESSAGE_H
#define UI_FRAMEWORK_SRC_UIBUTTONPUSHEDNOTIFYMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIButtonPushedNotifyMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1007;
    explicit UIButtonPushedNotifyMessage(int buttonId)
        : m_buttonId(buttonId) {}
    int type() const override { return MessageType; }
    int id() const override { return m_buttonId; }

private:
    int m_buttonId;
};

#endif
