// UIKeyPressMessage: one key for the UI. The UI thread builds one on its stack for every key it
// handles; dialogs and widgets build them to relay a key. Its id is the key.
#ifndef UI_FRAMEWORK_SRC_UIKEYPRESSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIKEYPRESSMESSAGE_H

#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIKeyPressMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1004;
    explicit UIKeyPressMessage(ZAZ_keypressId key) : m_key(key) {}
    // Same key, same target handle as the source.
    UIKeyPressMessage(const UIKeyPressMessage& other) : UIAnyMessage(other), m_key(other.m_key) {}
    int type() const override { return MessageType; }
    int id() const override { return m_key; }
    ZAZ_keypressId key() const { return m_key; }
    void changeKey(ZAZ_keypressId key) { m_key = key; }

private:
    ZAZ_keypressId m_key;
};

#endif
