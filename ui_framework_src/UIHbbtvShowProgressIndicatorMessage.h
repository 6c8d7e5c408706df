// UIHbbtvShowProgressIndicatorMessage: the browser asks for its progress indicator.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVSHOWPROGRESSINDICATORMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVSHOWPROGRESSINDICATORMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIHbbtvShowProgressIndicatorMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x105F;
    explicit UIHbbtvShowProgressIndicatorMessage(int percent)
        : m_percent(percent) {}
    int type() const override { return MessageType; }
    virtual int getPercent() { return m_percent; }

private:
    int m_percent;
};

#endif
