// The user agent of this build's browser: the customer's portal user agent for every address
// (the catch-up service's own user agent comes with the UK user-agent provider).
#ifndef DAVED_PORTALUSERAGENTPROVIDER_H
#define DAVED_PORTALUSERAGENTPROVIDER_H

#include "daved/AnyWebBrowserUserAgentProvider.h"

class PortalUserAgentProvider : public AnyWebBrowserUserAgentProvider {
public:
    quolt::String getUserAgent(const quolt::String& url, WebBrowserAppType type, bool internetBrowserOpen) override;
};

#endif
