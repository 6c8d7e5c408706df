// UITeletextNotificationMessage: teletext was switched on or off.
#ifndef UI_FRAMEWORK_SRC_UITELETEXTNOTIFICATIONMESSAGE_H
#define UI_FRAMEWORK_SRC_UITELETEXTNOTIFICATIONMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UITeletextNotificationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x101C;
    UITeletextNotificationMessage(bool enabled, unsigned teletextPageNumber)
        : m_enabled(enabled), m_teletextPageNumber(teletextPageNumber) {}
    int type() const override { return MessageType; }
    bool enabled() const { return m_enabled; }
    unsigned teletextPageNumber() const { return m_teletextPageNumber; }

private:
    bool m_enabled;
    unsigned m_teletextPageNumber;
};

#endif
