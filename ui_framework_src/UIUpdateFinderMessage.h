// UIUpdateFinderMessage: progress of an over-air update search.
#ifndef UI_FRAMEWORK_SRC_UIUPDATEFINDERMESSAGE_H
#define UI_FRAMEWORK_SRC_UIUPDATEFINDERMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIUpdateFinderMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1001;
    enum UpdateFinderState : int { FINDING = 0, LOADING = 1, COMPLETE = 2, AUTHENTICATION_ERROR = 3, WRITE_ERROR = 4 };
    UIUpdateFinderMessage(const CountedPointerOfUIMessageTargetPtr& target, const UpdateFinderState& state, int progressPercentage)
        : UIAnyMessage(target), m_progressPercentage(progressPercentage), m_state(state) {}
    int type() const override { return MessageType; }
    int progressPercentage() const { return m_progressPercentage; }
    UpdateFinderState state() const { return m_state; }

private:
    int m_progressPercentage;
    UpdateFinderState m_state;
};

#endif
