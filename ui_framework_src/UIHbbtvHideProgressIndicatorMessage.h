// UIHbbtvHideProgressIndicatorMessage: the browser hides its progress indicator.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVHIDEPROGRESSINDICATORMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVHIDEPROGRESSINDICATORMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIHbbtvHideProgressIndicatorMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1060;
    UIHbbtvHideProgressIndicatorMessage() {}
    int type() const override { return MessageType; }
};

#endif
