// UIMediaFileDetailsMessage: the details of the media file being read: the six texts, the
// duration and the flag the poster gave, in an own copy.
#ifndef UI_FRAMEWORK_SRC_UIMEDIAFILEDETAILSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIMEDIAFILEDETAILSMESSAGE_H

#include "ivra/publishers/MediaFileDetails.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIMediaFileDetailsMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1042;
    UIMediaFileDetailsMessage(const CountedPointerOfUIMessageTargetPtr& target, const MediaFileDetails& details) : UIAnyMessage(target) {
        m_details.copyTextsAndDuration(details);
        m_details.setFlag(details.flag());
    }
    int type() const override { return MessageType; }
    // A new copy of the held details.
    MediaFileDetails getFileDetails() const { return m_details; }

private:
    MediaFileDetails m_details;
};

#endif
