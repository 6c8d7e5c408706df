// UIMediaFileReadStopCompletedMessage: reading a media file has stopped.
#ifndef UI_FRAMEWORK_SRC_UIMEDIAFILEREADSTOPCOMPLETEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMEDIAFILEREADSTOPCOMPLETEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

// Has no data of its own: the type code is the whole content, and the base is built without a
// target.
class UIMediaFileReadStopCompletedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1041;
    UIMediaFileReadStopCompletedMessage() {}
    int type() const override { return MessageType; }
};

#endif
