#include "daved/PortalUserAgentProvider.h"

#include "daved/AnyCustomerDataProvider.h"

quolt::String PortalUserAgentProvider::getUserAgent(const quolt::String&, WebBrowserAppType, bool) {
    return getCustomerDataProvider().getPortalUserAgent();
}

AnyWebBrowserUserAgentProvider* createUserAgentProvider() { return new PortalUserAgentProvider; }
