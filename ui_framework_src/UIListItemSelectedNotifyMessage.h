// UIListItemSelectedNotifyMessage: a list or selection box tells its parent window, synchronously, which item was selected; its id is the item. Built on the widget's stack, never posted.
#ifndef UI_FRAMEWORK_SRC_UILISTITEMSELECTEDNOTIFYMESSAGE_H
#define UI_FRAMEWORK_SRC_UILISTITEMSELECTEDNOTIFYMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"

class UIListItemSelectedNotifyMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1008;
    UIListItemSelectedNotifyMessage(int selectedItem, int listBoxId)
        : m_selectedItem(selectedItem), m_listBoxId(listBoxId) {}
    int type() const override { return MessageType; }
    int id() const override { return m_selectedItem; }
    int listBoxId() const { return m_listBoxId; }

private:
    int m_selectedItem;
    int m_listBoxId;
};

#endif
