// UIRunAppMessage: has the UI thread run an application (not owned by the message).
#ifndef UI_FRAMEWORK_SRC_UIRUNAPPMESSAGE_H
#define UI_FRAMEWORK_SRC_UIRUNAPPMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIApp;

class UIRunAppMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0;
    explicit UIRunAppMessage(UIApp* app) : m_app(app) {}
    int type() const override { return MessageType; }
    UIApp* appToRun() const { return m_app; }

private:
    UIApp* m_app;
};

#endif
