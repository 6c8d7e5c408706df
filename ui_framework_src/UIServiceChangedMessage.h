// UIServiceChangedMessage: the main service changed; its id is the new service handle.
#ifndef UI_FRAMEWORK_SRC_UISERVICECHANGEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UISERVICECHANGEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

// Carries a handle and a flag, both fixed at construction, and passes no target to the base. Code
// that holds only a UIAnyMessage can recognise it by type() and read the handle through id()
// without a cast.
class UIServiceChangedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1009;
    UIServiceChangedMessage(int newServiceHandle, bool suppressInformation)
        : m_newServiceHandle(newServiceHandle), m_suppressInformation(suppressInformation) {}
    int type() const override { return MessageType; }
    int id() const override { return m_newServiceHandle; }
    int newServiceHandle() const { return m_newServiceHandle; }
    bool suppressInformation() const { return m_suppressInformation; }

private:
    int m_newServiceHandle;
    bool m_suppressInformation;
};

#endif
