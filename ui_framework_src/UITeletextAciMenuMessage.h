// UITeletextAciMenuMessage: the menu of the teletext automatic channel installation; an own copy
// of every item.
#ifndef UI_FRAMEWORK_SRC_UITELETEXTACIMENUMESSAGE_H
#define UI_FRAMEWORK_SRC_UITELETEXTACIMENUMESSAGE_H

#include "ivra/publishers/VectorOfUString.h"
#include "ui_framework_src/UIAnyMessage.h"

class UITeletextAciMenuMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x101E;
    UITeletextAciMenuMessage(const CountedPointerOfUIMessageTargetPtr& target, const VectorOfUString& items, unsigned timeout)
        : UIAnyMessage(target), m_items(items), m_timeout(timeout) {}
    int type() const override { return MessageType; }
    virtual unsigned timeout() const { return m_timeout; }
    int itemCount() const { return static_cast<int>(m_items.size()); }
    // index below itemCount().
    const UString& item(int index) const { return m_items[index]; }
    const UString* items() const { return m_items.begin(); }
    const VectorOfUString& itemsVector() const { return m_items; }

private:
    VectorOfUString m_items;
    unsigned m_timeout;
};

#endif
