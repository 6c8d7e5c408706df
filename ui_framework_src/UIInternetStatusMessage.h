// UIInternetStatusMessage: the internet monitor's report: its four flags and its first value (the
// second is not carried); its id is 1.
#ifndef UI_FRAMEWORK_SRC_UIINTERNETSTATUSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIINTERNETSTATUSMESSAGE_H

#include "ivra/InternetParams.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIInternetStatusMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x103C;
    UIInternetStatusMessage(const CountedPointerOfUIMessageTargetPtr& target, const InternetParams& status) : UIAnyMessage(target) {
        copyCarried(status, m_status);
    }
    int type() const override { return MessageType; }
    int id() const override { return 1; }
    // Writes the four flags and the first value; the caller's second value stays as it was.
    void getInternetParams(InternetParams& out) const { copyCarried(m_status, out); }

private:
    static void copyCarried(const InternetParams& from, InternetParams& to) {
        for (int i = 0; i < 4; ++i) to.flags[i] = from.flags[i];
        to.value1 = from.value1;
    }
    InternetParams m_status;
};

#endif
