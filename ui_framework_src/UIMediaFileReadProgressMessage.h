// UIMediaFileReadProgressMessage: reading a media file progressed or completed.
#ifndef UI_FRAMEWORK_SRC_UIMEDIAFILEREADPROGRESSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMEDIAFILEREADPROGRESSMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

// Holds a single flag and no amount: false means that reading goes on, without saying how far it
// is. No target is handed to the base.
class UIMediaFileReadProgressMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1040;
    explicit UIMediaFileReadProgressMessage(bool completed)
        : m_completed(completed) {}
    int type() const override { return MessageType; }
    bool isCompleted() const { return m_completed; }

private:
    bool m_completed;
};

#endif
