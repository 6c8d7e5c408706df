// UIWebBrowserSupportMessage: asks whether the web browser supports a MIME type; the asking thread waits
// on the call-back, which the receiver takes and answers, or which answers failed() when the
// message ends still holding it. Its id is 0.
#ifndef UI_FRAMEWORK_SRC_UIWEBBROWSERSUPPORTMESSAGE_H
#define UI_FRAMEWORK_SRC_UIWEBBROWSERSUPPORTMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIHeldResultCallback.h"
#include "utilities/QuoltString.h"

class UIWebBrowserSupportMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x107E;
    UIWebBrowserSupportMessage(const char* mimeType, AnyResultCallback* callback) : m_mimeType(mimeType), m_callback(callback) {}
    int type() const override { return MessageType; }
    int id() const override { return 0; }
    const quolt::String& mimeType() const { return m_mimeType; }
    AnyResultCallback* takeCallback() const { return m_callback.take(); }

private:
    quolt::String m_mimeType;
    UIHeldResultCallback m_callback;
};

#endif
