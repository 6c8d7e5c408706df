// UIVideoScalingNotificationMessage: video went to or left full scale.
#ifndef UI_FRAMEWORK_SRC_UIVIDEOSCALINGNOTIFICATIONMESSAGE_H
#define UI_FRAMEWORK_SRC_UIVIDEOSCALINGNOTIFICATIONMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIVideoScalingNotificationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1015;
    explicit UIVideoScalingNotificationMessage(bool fullScale)
        : m_fullScale(fullScale) {}
    int type() const override { return MessageType; }
    bool full_scale() const { return m_fullScale; }

private:
    bool m_fullScale;
};

#endif
