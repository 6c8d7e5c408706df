/*
 * Passes on the duty to answer by moving the call-back pointer out of the message. The destructor
 * takes it the same way, so a call-back taken earlier, or never given, is not answered here.
 */
#include "ui_framework_src/UIRemoteKeyPressMessage.h"

#include "ivra/publishers/AnyRemoteKeyPressResultCallback.h"

UIRemoteKeyPressMessage::UIRemoteKeyPressMessage(ZAZ_keypressId key, AnyRemoteKeyPressResultCallback* callback)
    : m_key(key), m_callback(callback) {}

UIRemoteKeyPressMessage::UIRemoteKeyPressMessage(ZAZ_keypressId key) : m_key(key), m_callback(nullptr) {}

UIRemoteKeyPressMessage::~UIRemoteKeyPressMessage() {
    if (AnyRemoteKeyPressResultCallback* callback = takeCallback()) callback->keyPressHandled(false);
}

AnyRemoteKeyPressResultCallback* UIRemoteKeyPressMessage::takeCallback() {
    AnyRemoteKeyPressResultCallback* callback = m_callback;
    m_callback = nullptr;
    return callback;
}
