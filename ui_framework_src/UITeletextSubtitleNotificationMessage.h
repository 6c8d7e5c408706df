// UITeletextSubtitleNotificationMessage: teletext subtitles were switched on or off.
#ifndef UI_FRAMEWORK_SRC_UITELETEXTSUBTITLENOTIFICATIONMESSAGE_H
#define UI_FRAMEWORK_SRC_UITELETEXTSUBTITLENOTIFICATIONMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UITeletextSubtitleNotificationMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1017;
    UITeletextSubtitleNotificationMessage(bool enabled, unsigned subtitlePageNumber)
        : m_enabled(enabled), m_subtitlePageNumber(subtitlePageNumber) {}
    int type() const override { return MessageType; }
    bool enabled() const { return m_enabled; }
    unsigned subtitlePageNumber() const { return m_subtitlePageNumber; }

private:
    bool m_enabled;
    unsigned m_subtitlePageNumber;
};

#endif
