// UIHbbtvAppContentErrorMessage: the HbbTV application reported a content error.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVAPPCONTENTERRORMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVAPPCONTENTERRORMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIHbbtvAppContentErrorMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1057;
    explicit UIHbbtvAppContentErrorMessage(int code)
        : m_code(code) {}
    int type() const override { return MessageType; }
    int getCode() const { return m_code; }

private:
    int m_code;
};

#endif
