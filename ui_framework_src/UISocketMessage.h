// UISocketMessage: data received on a socket port.
#ifndef UI_FRAMEWORK_SRC_UISOCKETMESSAGE_H
#define UI_FRAMEWORK_SRC_UISOCKETMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

// Keeps a port number and its own UString member with the data. data() returns a reference into
// the message, so it must not be used after the message is gone.
class UISocketMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x107F;
    UISocketMessage(unsigned port, const UString& data)
        : m_port(port), m_data(data) {}
    int type() const override { return MessageType; }
    virtual unsigned port() const { return m_port; }
    const UString& data() const { return m_data; }

private:
    unsigned m_port;
    UString m_data;
};

#endif
