// UIMediaPlayerSubtitleMessage: a subtitle text of the media player, shown for a duration.
#ifndef UI_FRAMEWORK_SRC_UIMEDIAPLAYERSUBTITLEMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMEDIAPLAYERSUBTITLEMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/UString.h"

// Keeps the text as a member, so the reference from text() is valid only while the message lives;
// a receiver that needs it longer must copy it. The duration is passed on unchecked, 0 included.
class UIMediaPlayerSubtitleMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1029;
    UIMediaPlayerSubtitleMessage(const UString& text, unsigned duration)
        : m_text(text), m_duration(duration) {}
    int type() const override { return MessageType; }
    const UString& text() const { return m_text; }
    unsigned duration() const { return m_duration; }

private:
    UString m_text;
    unsigned m_duration;
};

#endif
