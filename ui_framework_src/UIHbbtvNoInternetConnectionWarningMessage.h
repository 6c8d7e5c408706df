// UIHbbtvNoInternetConnectionWarningMessage: the browser found no internet connection; its id is the value.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVNOINTERNETCONNECTIONWARNINGMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVNOINTERNETCONNECTIONWARNINGMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIHbbtvNoInternetConnectionWarningMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1053;
    explicit UIHbbtvNoInternetConnectionWarningMessage(int value)
        : m_value(value) {}
    int type() const override { return MessageType; }
    int id() const override { return m_value; }

private:
    int m_value;
};

#endif
