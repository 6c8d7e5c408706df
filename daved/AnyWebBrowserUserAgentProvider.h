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

// The provider the browser core makes when it starts: the one of the registered maker (the
// receiver registers the UK provider, app/UKUserAgentProvider.h), else the customer's portal
// user agent for every address (PortalUserAgentProvider).
AnyWebBrowserUserAgentProvider* createUserAgentProvider();
typedef AnyWebBrowserUserAgentProvider* (*UserAgentProviderMaker)();
// Null goes back to the portal provider. Before the browser core's initialise().
void setUserAgentProviderMaker(UserAgentProviderMaker maker);

#endif
