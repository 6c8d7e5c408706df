// UITrailerBookingFinishedMessage: the trailer bookings have all been given.
#ifndef UI_FRAMEWORK_SRC_UITRAILERBOOKINGFINISHEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UITRAILERBOOKINGFINISHEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UITrailerBookingFinishedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1070;
    explicit UITrailerBookingFinishedMessage(const CountedPointerOfUIMessageTargetPtr& target)
        : UIAnyMessage(target) {}
    int type() const override { return MessageType; }
};

#endif
