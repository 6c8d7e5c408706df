// UIIPSettingsMessage: the settings of a network device changed; its id is 1.
#ifndef UI_FRAMEWORK_SRC_UIIPSETTINGSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIIPSETTINGSMESSAGE_H

#include "ivra/IPParams.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIIPSettingsMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x103B;
    UIIPSettingsMessage(const CountedPointerOfUIMessageTargetPtr& target, const IPParams& ipSettings)
        : UIAnyMessage(target), m_ipSettings(ipSettings) {}
    int type() const override { return MessageType; }
    int id() const override { return 1; }
    const IPParams& ipSettings() const { return m_ipSettings; }

private:
    IPParams m_ipSettings;
};

#endif
