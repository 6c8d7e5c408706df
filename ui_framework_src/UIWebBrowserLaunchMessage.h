// UIWebBrowserLaunchMessage: asks the UI to open the web browser on a URL; the asking thread waits
// on the call-back, which the receiver takes and answers, or which answers failed() when the
// message ends still holding it. Its id is 0.
#ifndef UI_FRAMEWORK_SRC_UIWEBBROWSERLAUNCHMESSAGE_H
#define UI_FRAMEWORK_SRC_UIWEBBROWSERLAUNCHMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIHeldResultCallback.h"
#include "utilities/QuoltString.h"

class UIWebBrowserLaunchMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x107D;
    UIWebBrowserLaunchMessage(const char* url, AnyResultCallback* callback) : m_url(url), m_callback(callback) {}
    int type() const override { return MessageType; }
    int id() const override { return 0; }
    const quolt::String& url() const { return m_url; }
    AnyResultCallback* takeCallback() const { return m_callback.take(); }

private:
    quolt::String m_url;
    UIHeldResultCallback m_callback;
};

#endif
