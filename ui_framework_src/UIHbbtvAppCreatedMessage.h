// UIHbbtvAppCreatedMessage: an HbbTV application was created.
#ifndef UI_FRAMEWORK_SRC_UIHBBTVAPPCREATEDMESSAGE_H
#define UI_FRAMEWORK_SRC_UIHBBTVAPPCREATEDMESSAGE_H

#include "ui_framework_src/UIAnyMessage.h"
#include "utilities/QuoltString.h"

class UIHbbtvAppCreatedMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1054;
    UIHbbtvAppCreatedMessage(const quolt::String& url, int appType)
        : m_url(url), m_appType(appType) {}
    int type() const override { return MessageType; }
    virtual const quolt::String& getUrl() const { return m_url; }
    int getAppType() const { return m_appType; }

private:
    quolt::String m_url;
    int m_appType;
};

#endif
