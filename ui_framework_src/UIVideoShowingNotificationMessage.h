// UIVideoShowingNotificationMessage: video started or stopped showing.
#ifndef UI_FRAMEWORK_SRC_UIVIDEOSHOWINGNOTIFICATIONMESSAGE_H
#define UI_FRAMEWORK_SRC_UIVIDEOSHOWINGNOTIFICATIONMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIVideoShowingNotificationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1014;
    explicit UIVideoShowingNotificationMessage(bool showing)
        : m_showing(showing) {}
    int type() const override { return MessageType; }
    bool showing() const { return m_showing; }

private:
    bool m_showing;
};

#endif
