// UKUserAgentProvider: the user agent of the receiver's browser. An address of the BBC's catch-up
// and TV-application services (the UK browser helper's isUrlBBCRelated) gets the customer's
// catch-up user agent, every other address the customer's portal user agent. The application
// type and whether the internet browser runs do not matter. Without a customer entry (an empty
// agent) the receiver's own HbbTV user agent, the one its internet check sends. registerUKUserAgentProvider() makes
// it the provider the browser core creates (before the core starts).
#ifndef APP_UKUSERAGENTPROVIDER_H
#define APP_UKUSERAGENTPROVIDER_H

#include "daved/AnyWebBrowserUserAgentProvider.h"

class AnyUKBrowserHelper;

class UKUserAgentProvider : public AnyWebBrowserUserAgentProvider {
public:
    explicit UKUserAgentProvider(AnyUKBrowserHelper& helper) : m_helper(helper) {}
    quolt::String getUserAgent(const quolt::String& url, WebBrowserAppType type, bool internetBrowserOpen) override;

private:
    AnyUKBrowserHelper& m_helper;
};

// A new provider over the program's UK browser helper.
AnyWebBrowserUserAgentProvider* createUKUserAgentProvider();
void registerUKUserAgentProvider();

#endif
