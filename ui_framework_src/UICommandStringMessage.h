// UICommandStringMessage: a command text received by the middleware.
#ifndef UI_FRAMEWORK_SRC_UICOMMANDSTRINGMESSAGE_H
#define UI_FRAMEWORK_SRC_UICOMMANDSTRINGMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

class UICommandStringMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1030;
    explicit UICommandStringMessage(const UString& command)
        : m_command(command) {}
    int type() const override { return MessageType; }
    const UString& command() const { return m_command; }

private:
    UString m_command;
};

#endif
