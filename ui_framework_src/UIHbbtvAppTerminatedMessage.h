// UIHbbtvAppTerminatedMessage: an HbbTV application ended.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVAPPTERMINATEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVAPPTERMINATEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIHbbtvAppTerminatedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1055;
    UIHbbtvAppTerminatedMessage(bool creationError, int appType)
        : m_creationError(creationError), m_appType(appType) {}
    int type() const override { return MessageType; }
    bool terminatedDueToAppCreationError() const { return m_creationError; }
    int getAppType() const { return m_appType; }

private:
    bool m_creationError;
    int m_appType;
};

#endif
