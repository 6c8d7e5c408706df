// UIHbbtvAppHostChangedMessage: the host of the HbbTV application changed.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVAPPHOSTCHANGEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVAPPHOSTCHANGEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

class UIHbbtvAppHostChangedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1056;
    explicit UIHbbtvAppHostChangedMessage(const UString& host)
        : m_host(host) {}
    int type() const override { return MessageType; }
    UString getHost() const { return m_host; }

private:
    UString m_host;
};

#endif
