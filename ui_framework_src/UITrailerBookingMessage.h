// UITrailerBookingMessage: one trailer booking; an own copy of the related content.
#ifndef UI_FRAMEWORK_SRC_UITRAILERBOOKINGMESSAGE_H
#define UI_FRAMEWORK_SRC_UITRAILERBOOKINGMESSAGE_H

#include "slx/tables/RelatedContent.h"
#include "ui_framework_src/UIAnyMessage.h"

class UITrailerBookingMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x106F;
    UITrailerBookingMessage(const CountedPointerOfUIMessageTargetPtr& target, const RelatedContent& relatedContent)
        : UIAnyMessage(target), m_relatedContent(relatedContent) {}
    int type() const override { return MessageType; }
    const RelatedContent& relatedContent() const { return m_relatedContent; }

private:
    RelatedContent m_relatedContent;
};

#endif
