// UIHbbtvAppChannelChangeMessage: the HbbTV application asks for another channel: the previous,
// the next, a deselection of the service (whose asker waits on the call-back) or a service handle.
// A call-back still held when the message ends answers failed().
#ifndef UI_FRAMEWORK_SRC_UIHBBTVAPPCHANNELCHANGEMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVAPPCHANNELCHANGEMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIHeldResultCallback.h"

class UIHbbtvAppChannelChangeMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1059;
    // Any other value: the service handle of the channel asked for.
    enum TargetChannel : int { PREVIOUS_CHANNEL = -1, NEXT_CHANNEL = -2, DESELECT_SERVICE = -3 };
    UIHbbtvAppChannelChangeMessage(int targetChannel, AnyResultCallback* callback)
        : m_targetChannel(targetChannel), m_callback(callback) {}
    int type() const override { return MessageType; }
    int getTargetChannel() const { return m_targetChannel; }
    AnyResultCallback* takeCallback() const { return m_callback.take(); }

private:
    int m_targetChannel;
    UIHeldResultCallback m_callback;
};

#endif
