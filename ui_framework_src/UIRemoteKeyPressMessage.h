// UIRemoteKeyPressMessage: a key of the remote key press publisher, whose thread waits on the
// result call-back until the UI says whether the key was consumed. Whoever takes the call-back
// answers it; a message destroyed while still holding it answers "not handled", so the waiting
// thread gets exactly one answer whatever happens to the message. The call-back object belongs
// to the publisher. Its id is the key.
#ifndef UI_FRAMEWORK_SRC_UIREMOTEKEYPRESSMESSAGE_H
#define UI_FRAMEWORK_SRC_UIREMOTEKEYPRESSMESSAGE_H

#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIAnyMessage.h"

class AnyRemoteKeyPressResultCallback;

class UIRemoteKeyPressMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1003;
    UIRemoteKeyPressMessage(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback* callback);
    explicit UIRemoteKeyPressMessage(ZAZ_keypressId key);
    // Answers keyPressHandled(false) on a call-back still held.
    ~UIRemoteKeyPressMessage() override;
    int type() const override { return MessageType; }
    int id() const override { return m_key; }
    ZAZ_keypressId key() const { return m_key; }
    // The held call-back (or null); the field is cleared, so a second call gives null.
    AnyRemoteKeyPressResultCallback* takeCallback();

private:
    ZAZ_keypressId m_key;
    AnyRemoteKeyPressResultCallback* m_callback;
};

#endif
