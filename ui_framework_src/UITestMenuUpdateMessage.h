// UITestMenuUpdateMessage: an action of the factory test menu, with its index and parameter when
// the action has data.
#ifndef UI_FRAMEWORK_SRC_UITESTMENUUPDATEMESSAGE_H
#define UI_FRAMEWORK_SRC_UITESTMENUUPDATEMESSAGE_H

#include "porting/system/zaz_test_menu.h"
#include "ui_framework_src/UIAnyMessage.h"

#include <cstdint>

class UITestMenuUpdateMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x106E;
    UITestMenuUpdateMessage(const CountedPointerOfUIMessageTargetPtr& target, uint32_t action, const ZAZ_TestMenuActionData* data)
        : UIAnyMessage(target),
          m_action(action),
          m_dataGiven(data != nullptr),
          m_index(data != nullptr ? data->index : 0),
          m_param(data != nullptr ? data->parameter : 0) {}
    int type() const override { return MessageType; }
    uint32_t action() const { return m_action; }
    bool dataGiven() const { return m_dataGiven; }
    int index() const { return m_index; }
    int param() const { return m_param; }

private:
    uint32_t m_action;
    bool m_dataGiven;
    int m_index;
    int m_param;
};

#endif
