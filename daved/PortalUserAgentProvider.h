// The user agent of a browser without a registered provider: the customer's portal user agent
// for every address (the receiver registers the UK provider, which knows the catch-up service).
#ifndef DAVED_PORTALUSERAGENTPROVIDER_H
#define DAVED_PORTALUSERAGENTPROVIDER_H

#include "daved/AnyWebBrowserUserAgentProvider.h"

class PortalUserAgentProvider : public AnyWebBrowserUserAgentProvider {
public:
    quolt::String getUserAgent(const quolt::String& url, WebBrowserAppType type, bool internetBrowserOpen) override;
};

#endif
