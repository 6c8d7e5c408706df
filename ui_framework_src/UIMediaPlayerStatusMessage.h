// UIMediaPlayerStatusMessage: the media player's status; its id is the status.
#ifndef UI_FRAMEWORK_SRC_UIMEDIAPLAYERSTATUSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMEDIAPLAYERSTATUSMESSAGE_H

#include "ivra/publishers/PublishedTypes.h"
#include "ui_framework_src/UIAnyMessage.h"

// Pairs a player status with the stream type given for it; both are plain values set at
// construction.
class UIMediaPlayerStatusMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1028;
    UIMediaPlayerStatusMessage(MediaPlayerStatus status, ZAZ_MediaPlayerStreamType streamType)
        : m_status(status), m_streamType(streamType) {}
    int type() const override { return MessageType; }
    // Lets code that sees only the base interface tell statuses apart without a cast. Two messages
    // that differ only in stream type share one id.
    int id() const override { return static_cast<int>(m_status); }
    MediaPlayerStatus status() const { return m_status; }
    ZAZ_MediaPlayerStreamType streamType() const { return m_streamType; }

private:
    MediaPlayerStatus m_status;
    ZAZ_MediaPlayerStreamType m_streamType;
};

#endif
