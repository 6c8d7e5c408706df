// UIHbbtvAppDocDoneMessage: the HbbTV application's document has loaded.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVAPPDOCDONEMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVAPPDOCDONEMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

class UIHbbtvAppDocDoneMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1058;
    explicit UIHbbtvAppDocDoneMessage(const UString& msg)
        : m_msg(msg) {}
    int type() const override { return MessageType; }
    UString getMsg() const { return m_msg; }

private:
    UString m_msg;
};

#endif
