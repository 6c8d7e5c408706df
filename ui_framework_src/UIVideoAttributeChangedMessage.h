// UIVideoAttributeChangedMessage: the stream's aspect ratio or AFD changed.
#ifndef UI_FRAMEWORK_SRC_UIVIDEOATTRIBUTECHANGEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIVIDEOATTRIBUTECHANGEDMESSAGE_H

#include "slx/av/VideoTypes.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIVideoAttributeChangedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1018;
    UIVideoAttributeChangedMessage(ZAZ_VideoAspectRatio streamAspectRatio, ZAZ_VideoAFD streamAFD)
        : m_streamAspectRatio(streamAspectRatio), m_streamAFD(streamAFD) {}
    int type() const override { return MessageType; }
    ZAZ_VideoAspectRatio streamAspectRatio() const { return m_streamAspectRatio; }
    ZAZ_VideoAFD streamAFD() const { return m_streamAFD; }

private:
    ZAZ_VideoAspectRatio m_streamAspectRatio;
    ZAZ_VideoAFD m_streamAFD;
};

#endif
