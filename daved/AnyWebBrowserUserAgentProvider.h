// The user agent the browser sends for an address.
#ifndef DAVED_ANYWEBBROWSERUSERAGENTPROVIDER_H
#define DAVED_ANYWEBBROWSERUSERAGENTPROVIDER_H

#include "daved/WebBrowserTypes.h"
#include "utilities/QuoltString.h"

class AnyWebBrowserUserAgentProvider {
public:
    virtual quolt::String getUserAgent(const quolt::String& url, WebBrowserAppType type, bool internetBrowserOpen) = 0;
    virtual ~AnyWebBrowserUserAgentProvider() {}
};

// The provider of this build: the customer's portal user agent for every address.
AnyWebBrowserUserAgentProvider* createUserAgentProvider();

#endif
